// Login on demand: the instrument answers "login required" (control 29) and the exchange logs in
// (silently with the last good login, else through the login window) and sends the request again.

#include "core/model/result_codes.h"
#include "exchange_fixture.h"

namespace {

constexpr std::uint8_t kCommand = 22;

// The login request of name "anna" and PIN 1234.
const PeerBytes kAnnaLogin = [] {
    // Zero-filling the 29 bytes pads the name: after the command byte and the two PIN bytes, 26
    // bytes remain, of which "anna" takes four.
    PeerBytes bytes(29, 0);
    bytes[0] = 54;
    // The PIN goes low byte first: 1234 is 0x04D2, so byte 1 is 0xD2 and byte 2 is 0x04.
    bytes[1] = 1234 & 0xFF;
    bytes[2] = 1234 >> 8;
    bytes[3] = 'a';
    bytes[4] = 'n';
    bytes[5] = 'n';
    bytes[6] = 'a';
    return bytes;
}();

class LoginTest : public ExchangeFixture
{
protected:
    std::uint8_t sendCommand()
    {
        TMsgData payload = PayloadOf({kCommand});
        std::uint8_t flag = 1;
        std::uint8_t answerLength = 0;
        const std::uint8_t result = exchange.ExecCommand(flag, 1, answerLength, payload);
        // ExecCommand puts the answer into the buffer that held the request, so the test can look
        // at it here after the call.
        lastAnswer = payload;
        return result;
    }

    // Puts the served device into the state in which a silent login is possible: the last login
    // succeeded, but the device is not logged in now. It overwrites whatever an earlier round left
    // in the entry.
    TLoginState& rememberAnna()
    {
        TLoginState& state = logins.obtain(exchange.servedDevId());
        state._succeeded = true;
        state._loggedIn = false;
        state._userName = QStringLiteral("anna");
        state._pin = 1234;
        return state;
    }

    TMsgData lastAnswer{};
};

// The three queued answers meet three requests in order: 29 turns the command away, 10 accepts the
// login, and {10, 5} answers the repeated command.
TEST_F(LoginTest, LogsInSilentlyWithTheLastGoodLogin)
{
    TLoginState& state = rememberAnna();
    peer.queueControl({29});
    peer.queueControl({10});
    peer.queueControl({10, 5});
    EXPECT_EQ(sendCommand(), 0);
    EXPECT_EQ(peer.requestPayloads(), (std::vector<PeerBytes>{{kCommand}, kAnnaLogin, {kCommand}}));
    EXPECT_TRUE(prompt.askedFor.empty());
    EXPECT_TRUE(state._succeeded);
    EXPECT_TRUE(state._loggedIn);
    // The 5 is in the third answer alone, so the caller must have got the answer to the repeat and
    // not that to the login.
    EXPECT_EQ(lastAnswer[1], 5);
    EXPECT_TRUE(dialogs.messages().empty());
}

// The silent login is accepted, yet the repeated command gets 29 again. The exchange may not try
// silently a second time, so the fourth request is the login made by the window and the fifth is
// the command once more.
TEST_F(LoginTest, LoginRequiredAgainAfterTheSilentLoginShowsTheWindow)
{
    rememberAnna();
    prompt.queueLogin(QStringLiteral("anna"), 1234);
    peer.queueControl({29});
    peer.queueControl({10});
    peer.queueControl({29});
    peer.queueControl({10});
    peer.queueControl({10});
    EXPECT_EQ(sendCommand(), 0);
    EXPECT_EQ(prompt.askedFor, std::vector<QString>{exchange.servedDevId()});
    EXPECT_EQ(peer.requestPayloads(),
              (std::vector<PeerBytes>{{kCommand}, kAnnaLogin, {kCommand}, kAnnaLogin, {kCommand}}));
}

TEST_F(LoginTest, FirstLoginRequestOfAnInstrumentCreatesItsLoginAndShowsTheWindow)
{
    // Constructing the session makes "dev-new" the served device; the name passed to the prompt
    // below confirms it.
    const TInstrumentSession newDevice(exchange, QStringLiteral("dev-new"));
    // find only looks an entry up, while obtain creates a missing one, so this check must not use
    // obtain.
    ASSERT_EQ(logins.find(exchange.servedDevId()), nullptr);
    prompt.queueLogin(QStringLiteral("anna"), 1234);
    peer.queueControl({29});
    peer.queueControl({10});
    peer.queueControl({10});
    EXPECT_EQ(sendCommand(), 0);
    EXPECT_EQ(prompt.askedFor, std::vector<QString>{QStringLiteral("dev-new")});
    const TLoginState* state = logins.find(QStringLiteral("dev-new"));
    ASSERT_NE(state, nullptr);
    EXPECT_TRUE(state->_loggedIn);
    // The next operation logs out and in again without asking.
    EXPECT_EQ(logins.find(QStringLiteral("dev-7")), nullptr);
}

// After the cancel neither a login nor a repeat goes out, so the command stays the single request.
TEST_F(LoginTest, CancelledLoginGives41WithoutAMessage)
{
    prompt.queueCancel();
    peer.queueControl({29});
    EXPECT_EQ(sendCommand(), 41);
    EXPECT_EQ(peer.requestPayloads(), (std::vector<PeerBytes>{{kCommand}}));
    EXPECT_TRUE(dialogs.messages().empty());
}

// SetUp has installed the scripted prompt, so it has to be taken away again to reach this path.
TEST_F(LoginTest, WithoutALoginWindowTheLoginCountsAsCancelled)
{
    logins.setPrompt(nullptr);
    peer.queueControl({29});
    EXPECT_EQ(sendCommand(), 41);
}

// A failed silent login does not end the command. The command is sent again, gets the third
// answer, 29, and because the failure has cleared _succeeded the window is asked this time. The
// scripted cancel then gives 41.
TEST_F(LoginTest, AFailedSilentLoginLeadsToTheWindowNotToAnotherSilentTry)
{
    struct Case
    {
        const char* name;
        PeerReply loginAnswer;
    };
    const std::vector<Case> cases = {
        {"login refused", PeerReply::control({30, 0})},
        {"login lost", PeerReply::control({232})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.clear();
        prompt.askedFor.clear();
        // Each round needs this anew, because the failure in the round before cleared both flags.
        TLoginState& state = rememberAnna();
        prompt.queueCancel();
        peer.queueControl({29});
        peer.queue(c.loginAnswer);
        peer.queueControl({29});
        EXPECT_EQ(sendCommand(), 41);
        EXPECT_EQ(prompt.askedFor.size(), 1u);
        EXPECT_FALSE(state._succeeded);
        EXPECT_FALSE(state._loggedIn);
        EXPECT_TRUE(dialogs.messages().empty());
    }
}

// Both tries happen within one askLogin call, hence a single entry in askedFor. The requests are
// the command, the login with 1111, the login with 1234 and the command again, so index 2 is the
// accepted login. The command is not repeated between the tries.
TEST_F(LoginTest, ARefusedLoginKeepsTheWindowOpenForAnotherTry)
{
    prompt.queueLogin(QStringLiteral("anna"), 1111);
    prompt.queueLogin(QStringLiteral("anna"), 1234);
    peer.queueControl({29});
    peer.queueControl({30, 0});
    peer.queueControl({10});
    peer.queueControl({10, 1});
    EXPECT_EQ(sendCommand(), 0);
    EXPECT_EQ(prompt.askedFor.size(), 1u);
    EXPECT_EQ(peer.requestPayloads().at(2), kAnnaLogin);
    EXPECT_EQ(lastAnswer[1], 1);
}

// An instrument that answers every request, its login included, with "login required".
TEST_F(LoginTest, LoginRequiredForTheLoginItselfEnds)
{
    // A handler answers without limit, where a queue would run dry, so the request count shows
    // whether the exchange ends by itself.
    peer.setHandler([](const PeerFrame&) { return PeerReply::control({29}); });
    // The order matters: the first round ends with _succeeded false, so the second finds no good
    // login and goes straight to the window.
    const std::vector<std::pair<const char*, bool>> cases = {{"silent login first", true},
                                                             {"window only", false}};
    for (const auto& [name, remembered] : cases) {
        SCOPED_TRACE(name);
        const std::size_t before = peer.requestCount();
        if (remembered)
            rememberAnna();
        // The user tries twice in the window, then gives up.
        prompt.queueLogin(QStringLiteral("anna"), 1234);
        prompt.queueLogin(QStringLiteral("anna"), 1234);
        prompt.queueCancel();
        EXPECT_EQ(sendCommand(), 41);
        const std::size_t sent = peer.requestCount() - before;
        // With a remembered login the requests are the command, the silent login, the command
        // again and two window logins, five in all. Without one they are the command and two
        // window logins, three in all.
        EXPECT_EQ(sent, remembered ? 5u : 3u);
        // The entry outlives the command in the registry, so a flag left set here would carry over
        // into the next command.
        EXPECT_FALSE(logins.obtain(exchange.servedDevId()).loginInProgress);
        EXPECT_FALSE(logins.obtain(exchange.servedDevId())._loggedIn);
    }
}

// The value 29 asks for a login only in a control frame. Here it is the first byte of data, so the
// answer is passed on and no login entry is created.
TEST_F(LoginTest, ADataBlockStartingWith29IsNoLoginRequest)
{
    peer.queueData({29, 1, 2});
    EXPECT_EQ(sendCommand(), 0);
    EXPECT_TRUE(prompt.askedFor.empty());
    EXPECT_EQ(logins.find(exchange.servedDevId()), nullptr);
    EXPECT_EQ(peer.requestCount(), 1u);
}

TEST_F(LoginTest, ADataRequestIsSentAgainAsData)
{
    rememberAnna();
    peer.queueControl({29});
    peer.queueControl({10});
    peer.queueControl({10});
    TMsgData payload = PayloadOf({1, 2, 3});
    std::uint8_t flag = 0;
    std::uint8_t answerLength = 0;
    EXPECT_EQ(exchange.ExecCommand(flag, 3, answerLength, payload), 0);
    const std::vector<PeerFrame> requests = peer.requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_FALSE(requests[0].control);
    EXPECT_TRUE(requests[1].control);
    EXPECT_FALSE(requests[2].control);
    // The login travels between the two data requests, so the exchange must have kept the original
    // three bytes and the data flag for the repeat.
    EXPECT_EQ(requests[2].payload, (PeerBytes{1, 2, 3}));
}

} // namespace

// Answers that the command exchange interprets itself; it shows none of its failures (the
// operation that ends reports them).

#include "core/model/result_codes.h"
#include "exchange_fixture.h"

namespace {

// Tests what the exchange decides on its own, below the commands: which answers become failure
// codes, what is left in the caller's buffer and when a logout is sent. ExecCommand uses the same
// variables for both directions, so flag and payload hold the request before the call and the
// answer after it. The logout test goes through the states of one login in order, each step
// relying on the one before.
struct AnswerCase
{
    const char* name;
    PeerReply reply;
    std::uint8_t result;
};

TEST_F(ExchangeFixture, ControlAnswersOfTheLinkBecomeResultCodesShownToNobody)
{
    // Only control answers are translated, so 240 in a data answer stays an ordinary block with
    // result 0.
    const std::vector<AnswerCase> cases = {
        {"acknowledge", PeerReply::control({10}), 0},
        {"refusal is left to the command", PeerReply::control({11, 1}), 0},
        {"231", PeerReply::control({231}), 4},
        {"232", PeerReply::control({232}), 3},
        {"240", PeerReply::control({240}), 80},
        {"240 in a data answer is a block", PeerReply::data({240}), 0},
        {"malformed frame", PeerReply::raw({0x41, 0x80, 0x7F}), 4},
        {"silence", PeerReply::silence(), 3},
    };
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The dialogs belong to the fixture and outlive a case, so they are emptied to tie a
        // message to its own row.
        dialogs.clear();
        QueueReply(peer, connection, c.reply);
        TMsgData payload = PayloadOf({22});
        std::uint8_t flag = 1;
        std::uint8_t answerLength = 0;
        EXPECT_EQ(exchange.ExecCommand(flag, 1, answerLength, payload), c.result);
        EXPECT_EQ(dialogs.messageTexts(), QStringList());
    }
}

TEST_F(ExchangeFixture, TheAnswerReplacesTheRequestInTheBuffer)
{
    peer.queueControl({10, 3});
    TMsgData payload = PayloadOf({26, 1, 2, 3});
    std::uint8_t flag = 1;
    std::uint8_t answerLength = 0;
    ASSERT_EQ(exchange.ExecCommand(flag, 4, answerLength, payload), 0);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(answerLength, 2);
    // Bytes past the answer keep what the request left there.
    EXPECT_EQ(Prefix(payload, 4), (PeerBytes{10, 3, 2, 3}));
}

TEST_F(ExchangeFixture, LogoutCurrentOnlyForAnInstrumentWithALogin)
{
    // With no stored login and no force, nothing is sent and no entry is created, yet the result
    // is a success.
    EXPECT_EQ(exchange.LogoutCurrent(false), 0);
    EXPECT_EQ(peer.requestCount(), 0u);
    EXPECT_EQ(logins.find(exchange.servedDevId()), nullptr);

    // Passing true sends the logout even without a login, and afterwards an entry for this device
    // exists.
    peer.queueControl({10});
    EXPECT_EQ(exchange.LogoutCurrent(true), 0);
    ASSERT_NE(logins.find(exchange.servedDevId()), nullptr);

    // The flag is set by hand to act as a login, so the unforced call now has something to end and
    // clears it.
    logins.find(exchange.servedDevId())->_loggedIn = true;
    peer.queueControl({10});
    EXPECT_EQ(exchange.LogoutCurrent(false), 0);
    EXPECT_FALSE(logins.find(exchange.servedDevId())->_loggedIn);
    EXPECT_EQ(peer.requestPayloads(), (std::vector<PeerBytes>{{55}, {55}}));
}

TEST(LoginStateClear, ForgetsTheStoredLogin)
{
    TLoginState state;
    EXPECT_TRUE(state.IsClear());
    state._succeeded = true;
    state._userName = QStringLiteral("anna");
    state._pin = 1234;
    EXPECT_FALSE(state.IsClear());
    state.Clear();
    EXPECT_TRUE(state.IsClear());
}

} // namespace

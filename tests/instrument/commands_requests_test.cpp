// The request bytes of the single-request commands and how their answers map to result codes.

#include "commands_blocks.h"
#include "exchange_fixture.h"
#include "instrument/instrument_commands.h"
#include "instrument/user_id.h"

namespace {

using Command = std::function<std::uint8_t(TCommandExchange&)>;

// Runs single-request commands against the scripted peer and checks two things: the exact payload
// each one sends, and the result code each answer leads to. Commands are wrapped as functions that
// take the exchange and return a code, so one loop can drive them all from a table. RequestBytes
// compares payloads, while RunMapping queues one answer per case and compares codes. The later
// tests cover commands that decode their answer or need an identification first.
struct RequestCase
{
    const char* name;
    Command command;
    PeerBytes request; // the payload sent
    bool control = true;
};

// Zeros fill the bytes up to the given size and the tail follows directly after. CreateUser uses
// it with 28 and a tail of 6, which makes 34 bytes. Input longer than the size would be cut.
PeerBytes Padded(PeerBytes bytes, std::size_t size, const PeerBytes& tail = {})
{
    bytes.resize(size, 0);
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    return bytes;
}

// The PIN goes low byte first whatever the device: 1234 is 0x04D2 and becomes 0xD2, 0x04. The name
// starts at 3 and takes at most 25 characters, so byte 28 stays zero even for the longest name.
PeerBytes LoginRequest(const char* name, std::uint16_t pin)
{
    PeerBytes bytes(29, 0);
    bytes[0] = 54;
    bytes[1] = static_cast<std::uint8_t>(pin & 0xFF);
    bytes[2] = static_cast<std::uint8_t>(pin >> 8);
    for (std::size_t i = 0; name[i] && i < 25; ++i)
        bytes[3 + i] = static_cast<std::uint8_t>(name[i]);
    return bytes;
}

// Turns a command that reports through a reference into one that returns its code. The closure
// holds its own copy of f, so the result can be stored in a table. Starting at 99, which no case
// expects, exposes a command that never sets err.
template <typename F> Command WithErr(F f)
{
    return [f](TCommandExchange& exchange) {
        std::uint8_t err = 99;
        f(exchange, err);
        return err;
    };
}

using CommandsRequestTest = ExchangeFixture;

TEST_F(CommandsRequestTest, RequestBytes)
{
    const QString longName = QStringLiteral("abcdefghijklmnopqrstuvwxyz"); // 26 characters
    // The second argument of SetRealTimeClock selects the byte order of the year: 2024 is 0x07E8,
    // sent as E8 07 with 1 and as 07 E8 with 0. RequestSensorResult and RequestComponentResult
    // share command byte 26 with RequestResultValue and send zeros for the indexes they do not
    // take.
    const std::vector<RequestCase> cases = {
        {"ReadModuleID with version", WithErr([](auto& e, auto& err) {
             TTOVR_ModuleID id;
             ReadModuleID(e, 1, id, err);
         }),
         ModuleIdRequestWithVersion()},
        {"ReadModuleID without version",
         WithErr([](auto& e, auto& err) {
             TTOVR_ModuleID id;
             ReadModuleID(e, 0, id, err);
         }),
         {12, 255, 255, 255}},
        {"StartCycle", WithErr([](auto& e, auto& err) { StartCycle(e, 3, err); }), {21, 3}},
        {"StopMeasurement", WithErr([](auto& e, auto& err) { StopMeasurement(e, err); }), {22}},
        {"ClearDataMemory", WithErr([](auto& e, auto& err) { ClearDataMemory(e, err); }), {13}},
        {"ResetMemoryCard", WithErr([](auto& e, auto& err) { ResetMemoryCard(e, err); }), {23}},
        {"SetRealTimeClock little-endian",
         WithErr([](auto& e, auto& err) { SetRealTimeClock(e, 1, 58, 59, 23, 31, 12, 2024, err); }),
         {0x10, 0x3A, 0x3B, 0x17, 0x1F, 0x0C, 0xE8, 0x07}},
        {"SetRealTimeClock big-endian",
         WithErr([](auto& e, auto& err) { SetRealTimeClock(e, 0, 58, 59, 23, 31, 12, 2024, err); }),
         {0x10, 0x3A, 0x3B, 0x17, 0x1F, 0x0C, 0x07, 0xE8}},
        {"RequestResultValue",
         WithErr([](auto& e, auto& err) { RequestResultValue(e, 5, 2, 3, err); }),
         {26, 5, 2, 3}},
        {"RequestSensorResult",
         WithErr([](auto& e, auto& err) { RequestSensorResult(e, 5, 2, err); }),
         {26, 5, 2, 0}},
        {"RequestComponentResult",
         WithErr([](auto& e, auto& err) { RequestComponentResult(e, 5, err); }),
         {26, 5, 0, 0}},
        {"UserLogin",
         WithErr([](auto& e, auto& err) { UserLogin(e, QStringLiteral("anna"), 1234, err); }),
         LoginRequest("anna", 1234)},
        {"UserLogin keeps 25 of 26 characters",
         WithErr([&](auto& e, auto& err) { UserLogin(e, longName, 9999, err); }),
         LoginRequest("abcdefghijklmnopqrstuvwxy", 9999)},
        {"UserLogout", WithErr([](auto& e, auto& err) { UserLogout(e, err); }), {55}},
        {"DeleteUser", WithErr([](auto& e, auto& err) { DeleteUser(e, 4, err); }), {57, 4}},
        {"DeleteUser switching PIN protection off",
         WithErr([](auto& e, auto& err) { DeleteUser(e, 255, err); }),
         {57, 255}},
        {"ReadUser", WithErr([](auto& e, auto& err) { ReadUser(e, 6, err); }), {58, 6}},
        {"CreateUser", WithErr([](auto& e, auto& err) {
             // After the 28 padded bytes come three two-byte numbers, low byte first: 4321 is
             // 0x10E1, so E1 10, then 3 as 03 00, and -1 as FF FF.
             CreateUser(e, 2, QStringLiteral("bo"), 4321, 3, -1, err);
         }),
         Padded({56, 2, 'b', 'o'}, 28, {0xE1, 0x10, 3, 0, 0xFF, 0xFF})},
        {"StopAfterNextValue",
         [](TCommandExchange& e) { return StopAfterNextValue(e); },
         {28, 0, 0, 0, 1, 1, 7, 218, 0, 0, 0, 1, 1, 7, 218}},
    };
    for (const RequestCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = peer.requestCount();
        // A plain acknowledge lets the command finish without waiting. Its result is ignored here,
        // as the mapping tests cover the codes.
        peer.queueControl({10});
        c.command(exchange);
        const std::vector<PeerFrame> requests = peer.requests();
        // This must stop the test on failure, since back() on an empty vector is undefined. It
        // also proves that the command sent exactly one request.
        ASSERT_EQ(requests.size(), before + 1);
        EXPECT_EQ(requests.back().payload, c.request);
        EXPECT_EQ(requests.back().control, c.control);
    }
}

struct MappingCase
{
    const char* name;
    PeerReply answer;
    std::uint8_t result;
};

// Shared by the commands that tell only the memory card refusal apart: reason 1 gives 20 and a
// different reason gives 23. The kind of answer counts before its content, so a 10 in a data
// answer is 22 and not a success.
std::vector<MappingCase> StandardRefusalCases()
{
    return {
        {"acknowledge", PeerReply::control({10}), 0},
        {"refusal, memory card", PeerReply::control({11, 1}), 20},
        {"refusal, other reason", PeerReply::control({11, 9}), 23},
        {"other control answer", PeerReply::control({24}), 5},
        {"data answer", PeerReply::data({10}), 22},
        {"exchange failure", PeerReply::control({232}), 3},
    };
}

// Each case queues one answer and runs the command once. A command that sent more than one request
// would take answers out of step with the table.
void RunMapping(TestFramePeer& peer, TCommandExchange& exchange, const Command& command,
                const std::vector<MappingCase>& cases)
{
    for (const MappingCase& c : cases) {
        SCOPED_TRACE(c.name);
        QueueReply(peer, exchange.connection(), c.answer);
        EXPECT_EQ(command(exchange), c.result);
    }
}

TEST_F(CommandsRequestTest, StandardRefusalMapping)
{
    RunMapping(peer, exchange, WithErr([](auto& e, auto& err) { ClearDataMemory(e, err); }),
               StandardRefusalCases());
    RunMapping(peer, exchange, WithErr([](auto& e, auto& err) { ResetMemoryCard(e, err); }),
               StandardRefusalCases());
}

// Reasons 5, 6 and 7 have codes of their own here, 12, 16 and 21, on top of the memory card's 20.
// A reason without its own code, such as 2, still falls back to 23.
TEST_F(CommandsRequestTest, StartCycleMapping)
{
    RunMapping(peer, exchange, WithErr([](auto& e, auto& err) { StartCycle(e, 1, err); }),
               {
                   {"acknowledge", PeerReply::control({10}), 0},
                   {"memory card", PeerReply::control({11, 1}), 20},
                   {"measurement running", PeerReply::control({11, 5}), 12},
                   {"invalid cycle", PeerReply::control({11, 6}), 16},
                   {"unassigned cycle", PeerReply::control({11, 7}), 21},
                   {"other reason", PeerReply::control({11, 2}), 23},
                   {"other control answer", PeerReply::control({21}), 5},
                   {"data answer", PeerReply::data({10}), 22},
                   {"no answer", PeerReply::silence(), 3},
               });
}

// These commands pass on the result of the exchange alone. A refusal {11, 1} or a data answer
// therefore counts as 0, and only a failure of the link, such as 240, reaches the caller as 80.
TEST_F(CommandsRequestTest, ExchangeResultOnlyCommandsIgnoreTheAnswer)
{
    const std::vector<std::pair<const char*, Command>> commands = {
        {"StopMeasurement", WithErr([](auto& e, auto& err) { StopMeasurement(e, err); })},
        {"SetRealTimeClock",
         WithErr([](auto& e, auto& err) { SetRealTimeClock(e, 1, 0, 0, 0, 1, 1, 2025, err); })},
        {"UserLogout", WithErr([](auto& e, auto& err) { UserLogout(e, err); })},
        {"DeleteUser", WithErr([](auto& e, auto& err) { DeleteUser(e, 1, err); })},
        {"CreateUser", WithErr([](auto& e, auto& err) {
             CreateUser(e, 1, QStringLiteral("x"), 1000, 1, 0, err);
         })},
    };
    for (const auto& [name, command] : commands) {
        SCOPED_TRACE(name);
        RunMapping(peer, exchange, command,
                   {{"refusal", PeerReply::control({11, 1}), 0},
                    {"data", PeerReply::data({1}), 0},
                    {"link timeout", PeerReply::control({240}), 80}});
    }
}

// Only a 30 in a control answer means a refused login. It is recognised even when the frame is
// damaged, where the exchange result alone would hide it. The same 30 in a data answer is not a
// refusal, and {11, 1} stays 0 because the command does not look at it.
TEST_F(CommandsRequestTest, UserLoginMapping)
{
    RunMapping(
        peer, exchange,
        WithErr([](auto& e, auto& err) { UserLogin(e, QStringLiteral("anna"), 1234, err); }),
        {
            {"accepted", PeerReply::control({10}), 0},
            {"refused", PeerReply::control({30, 0}), 42},
            {"refused, damaged frame", PeerReply::raw({0x42, 0x81, 0x7E, 30, 0, 0, 0, 0x45}), 42},
            {"30 in a data answer", PeerReply::data({30}), 0},
            {"other answers are the exchange result", PeerReply::control({11, 1}), 0},
            {"link timeout", PeerReply::control({240}), 80},
        });
}

TEST_F(CommandsRequestTest, ReadModuleIdMapping)
{
    TTOVR_ModuleID id;
    std::uint8_t err = 99;
    peer.queueControl({27});
    ReadModuleID(exchange, 1, id, err);
    EXPECT_EQ(err, 34);
    // The exchange itself accepts a refusal, so it is the command that turns anything but an
    // acknowledge into 5.
    peer.queueControl({11, 1});
    ReadModuleID(exchange, 1, id, err);
    EXPECT_EQ(err, 5);
    // Neither failure may write to the id, so the device type is still zero.
    EXPECT_EQ(id.DeviceType, 0u);

    for (const std::uint8_t deviceType : {2, 4}) {
        SCOPED_TRACE(deviceType);
        peer.queue(PeerReply::control(ModuleIdAnswer(deviceType, 9)));
        ReadModuleID(exchange, 1, id, err);
        EXPECT_EQ(err, 0);
        EXPECT_EQ(id.DeviceType, deviceType);
        EXPECT_EQ(id.DeviceNumber, 1234u);
        EXPECT_EQ(id.CycleCountLimit, 9u);
        // The byte order is derived from the device type in the answer, and the device number
        // reads as 1234 only if that order was used to decode it.
        EXPECT_EQ(id.ByteOrder, ByteOrderOf(deviceType));
    }
}

TEST_F(CommandsRequestTest, ReadModuleInfo)
{
    TTOVR_ModuleInfo info;
    std::uint8_t err = 99;

    // ReadModuleInfo identifies the instrument before it sends its own request {1}, so two answers
    // are queued.
    peer.queue(PeerReply::control(ModuleIdAnswer(4)));
    PeerBytes answer(128, 0);
    answer[0] = 10;
    answer[1] = 17; // bus address
    const QByteArray name("Probe 7");
    // The name starts at offset 6, and the zeros left behind it mark its end.
    std::copy(name.begin(), name.end(), answer.begin() + 6);
    peer.queue(PeerReply::control(answer));
    ReadModuleInfo(exchange, info, err);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(info.Address, 17);
    EXPECT_EQ(info.ModuleName, QStringLiteral("Probe 7"));
    EXPECT_EQ(peer.requestPayloads().back(), PeerBytes{1});

    // An unknown device generation is not asked.
    const std::size_t before = peer.requestCount();
    peer.queue(PeerReply::control(ModuleIdAnswer(9)));
    ReadModuleInfo(exchange, info, err);
    EXPECT_EQ(err, 11);
    EXPECT_EQ(peer.requestCount(), before + 1);

    peer.queue(PeerReply::control(ModuleIdAnswer(2)));
    // Type 2 is a known generation, so the command does send its own request and the refusal of
    // that one gives 5.
    peer.queueControl({11, 1});
    ReadModuleInfo(exchange, info, err);
    EXPECT_EQ(err, 5);

    // A failed identification ends it before its own request.
    peer.queueControl({27});
    ReadModuleInfo(exchange, info, err);
    EXPECT_EQ(err, 34);
}

TEST_F(CommandsRequestTest, LiveValuesAndUsersReturnTheWholeAnswer)
{
    // A data answer is handed back whole and undecoded; the caller gets its length and bytes.
    PeerBytes answer = CountingBytes(125, 3);
    peer.queue(PeerReply::data(answer));
    std::uint8_t err = 99;
    TMsgResponse response = RequestResultValue(exchange, 1, 0, 0, err);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(response.Lenght, 125);
    EXPECT_EQ(Prefix(response.Data, 125), answer);

    peer.queueControl({240});
    response = ReadUser(exchange, 3, err);
    EXPECT_EQ(err, 80);

    PeerBytes user(128, 0);
    user[0] = 10;
    // Both temporaries work on the same buffer, so name and PIN end up together in the bytes that
    // are queued. The reader further down must use the same three arguments, or it would look for
    // the fields elsewhere.
    TUserId(MutableBytes(user.data(), user.size()), 1, 0, 1).setUserName(QStringLiteral("anna"));
    TUserId(MutableBytes(user.data(), user.size()), 1, 0, 1).setPIN(-1);
    peer.queue(PeerReply::control(user));
    response = ReadUser(exchange, 3, err);
    EXPECT_EQ(err, 0);
    const TUserId read(response.Data, 1, 0, 1);
    EXPECT_EQ(read.UserName(), QStringLiteral("anna"));
    // The -1 has to come back negative, which shows that the PIN is read as a signed number.
    EXPECT_EQ(read.PIN(), -1);
}

} // namespace

// The single-command instrument actions against the instrument simulator: what is sent (from the
// simulator's journal) and what the user is shown.

#include "core/model/result_codes.h"
#include "instrument/command_exchange.h"
#include "instrument/frame_transport.h"
#include "instrument/instrument_commands.h"
#include "instrument/login_registry.h"
#include "tests/core/text/qstring_printer.h"
#include "tests/support/scripted_dialog_service.h"
#include "tests/support/simulator/simulator_process.h"
#include "ui/logic/instrument_actions.h"

#include <gtest/gtest.h>

namespace {

// Every test gets its own simulator, so its journal starts empty. exchange_ is built from
// connection_ and logins_; members are initialized in declaration order, so those two must stay
// above it.
class Instrument : public testing::Test
{
protected:
    // A failed ASSERT here keeps the test body from running. The port is asked for only after the
    // simulator has started.
    void SetUp() override
    {
        ASSERT_TRUE(simulator_.start()) << simulator_.failure().toStdString();
        ASSERT_TRUE(connection_.TcpConnect(QStringLiteral("127.0.0.1"), simulator_.port()));
    }

    // The command codes the instrument received.
    std::vector<int> commands() const
    {
        // The cast keeps codes above 127 from turning negative, so -1 can only mean an empty
        // request.
        std::vector<int> codes;
        for (const QByteArray& request : simulator_.requests())
            codes.push_back(request.isEmpty() ? -1 : std::uint8_t(request[0]));
        return codes;
    }

    SimulatorProcess simulator_{SimulatorProcess::bundledScenario("logger_type4.json")};
    TTcpIpConnection connection_;
    TLoginRegistry logins_;
    TCommandExchange exchange_{connection_, logins_};
    ScriptedDialogService dialogs_;
};

} // namespace

// No answer is queued, and the question ends as a No. The action still returns 0, so the result
// alone does not tell whether the memory was cleared; the empty journal does.
TEST_F(Instrument, NoToClearDataSendsNothing)
{
    EXPECT_EQ(ClearDataAction(exchange_), 0);
    ASSERT_EQ(dialogs_.messages().size(), 1u);
    EXPECT_EQ(dialogs_.messages()[0].text, "You really want to clear data?");
    EXPECT_EQ(dialogs_.messages()[0].caption, "Clear card memory");
    EXPECT_EQ(dialogs_.messages()[0].defaultButton, MessageButton::No);
    EXPECT_TRUE(commands().empty());
}

TEST_F(Instrument, YesClearsTheDataMemory)
{
    // The answer must be queued before the call, because the question is asked inside it.
    dialogs_.queueAnswer(MessageButton::Yes);
    EXPECT_EQ(ClearDataAction(exchange_), 0);
    EXPECT_EQ(commands(), std::vector<int>({kCmdClearDataMemory}));
    EXPECT_EQ(dialogs_.messageTexts(),
              QStringList({"You really want to clear data?", "Card memory cleared!"}));
}

TEST_F(Instrument, StartAndStopTellWhichCycle)
{
    struct Case
    {
        std::uint8_t cycle;
        std::uint8_t result;
        QString message;
    };
    const Case cases[] = {
        {0, 0, "Cycle \"Standard\" started"},
        // Cycle 1 is not valid: the instrument refuses, the code's message is shown.
        {1, kResultUnassignedCycle, ResultMessageText(kResultUnassignedCycle)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.cycle));
        dialogs_.clear();
        // StartAction leaves the sending to the callback, which reports through err and name. The
        // name is filled in after a refusal too, but the message then comes from the result code.
        const std::uint8_t result = StartAction(
            exchange_, [&](TCommandExchange& exchange, QString& name, std::uint8_t& err) {
                StartCycle(exchange, c.cycle, err);
                name = QStringLiteral("Standard");
            });
        EXPECT_EQ(result, c.result);
        // value(0) gives an empty string when nothing was shown, so a missing message fails the
        // comparison instead of indexing past the end.
        EXPECT_EQ(dialogs_.messageTexts().value(0), c.message);
    }
    dialogs_.clear();
    EXPECT_EQ(StopAction(exchange_), 0);
    EXPECT_EQ(dialogs_.messageTexts(), QStringList({"Cycle stopped"}));
    // Clearing the dialogs leaves the journal alone, so both starts are still in it, the refused
    // one included.
    EXPECT_EQ(commands(), std::vector<int>({kCmdStartCycle, kCmdStartCycle, kCmdStopMeasurement}));
}

TEST_F(Instrument, SetsTheClockAfterIdentifyingTheInstrument)
{
    // The 400 milliseconds do not show in the message, and day and month appear without leading
    // zeros.
    const TDateTime now = EncodeDateTime({2024, 3, 5, 14, 7, 9, 400});
    EXPECT_EQ(SetClockAction(exchange_, now), 0);
    EXPECT_EQ(commands(), std::vector<int>({kCmdReadModuleID, kCmdSetRealTimeClock}));
    EXPECT_EQ(dialogs_.messageTexts(), QStringList({"Clock set to: 14:07:09 5-3-24"}));
}

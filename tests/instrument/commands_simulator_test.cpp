// The commands against the instrument simulator: identification, component information with
// its configuration blocks (read, written and read back), the cycle list and a protected
// instrument that asks for a login.

#include "exchange_fixture.h"
#include "instrument/instrument_commands.h"
#include "instrument/instrument_session.h"
#include "tests/support/simulator/simulator_process.h"

#include <QJsonArray>

namespace {

// Bundles a simulator process, a TCP connection to it and the command exchange on top, so each
// test talks to its own instrument over a real socket. The constructor only prepares the scenario,
// with optional faults added. Nothing can be exchanged until open() has started the process and
// connected to its port. After that the tests call the commands and compare the results with what
// the scenario file is known to hold. The scripted prompt answers login questions, and the
// scripted dialogs show whether anything was reported to the user.
struct SimulatedInstrument
{
    explicit SimulatedInstrument(const QString& scenarioFile, const QJsonArray& faults = {})
        : simulator(withFaults(SimulatorProcess::bundledScenario(scenarioFile), faults)),
          exchange(connection, logins), session(exchange, QStringLiteral("sim-7"))
    {
        // The body runs after all members are built, so the prompt can be handed over although it
        // is declared after the registry.
        logins.setPrompt(&prompt);
    }

    static QJsonObject withFaults(QJsonObject scenario, const QJsonArray& faults)
    {
        // Without faults the scenario keeps its own "faults" entry, if it has one. A non-empty
        // array replaces that entry as a whole.
        if (!faults.isEmpty())
            scenario.insert(QStringLiteral("faults"), faults);
        return scenario;
    }

    ::testing::AssertionResult open()
    {
        // The order matters: the port is asked for only once the process has started. A failed
        // step returns its reason, which ASSERT_TRUE then prints.
        if (!simulator.start())
            return ::testing::AssertionFailure() << simulator.failure().toStdString();
        if (!connection.TcpConnect(QStringLiteral("127.0.0.1"), simulator.port()))
            return ::testing::AssertionFailure() << "cannot connect to the simulator";
        return ::testing::AssertionSuccess();
    }

    // The order of these members is part of the design. They are built from top to bottom, so
    // connection and logins exist before the exchange that is given them, and the exchange before
    // the session. Destruction runs the other way round.
    SimulatorProcess simulator;
    TTcpIpConnection connection{PatientTimeouts()};
    TLoginRegistry logins;
    TCommandExchange exchange;
    TInstrumentSession session;
    ScriptedLoginPrompt prompt;
    ScriptedDialogService dialogs;
};

// Values wrap at 256: in Ramp(300) byte 255 is 255, byte 256 is 0 again and byte 299 is 43.
PeerBytes Ramp(std::size_t count)
{
    PeerBytes bytes(count);
    for (std::size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<std::uint8_t>(i);
    return bytes;
}

PeerBytes Filled(std::size_t count, std::uint8_t value)
{
    return PeerBytes(count, value);
}

// The count must not exceed the size of the block, since the end iterator is not checked.
PeerBytes BlockStart(const TComponentConfiguration& block, std::size_t count)
{
    return PeerBytes(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(count));
}

// The block followed by the zero that shows where it ends.
PeerBytes Ended(PeerBytes bytes)
{
    bytes.push_back(0);
    return bytes;
}

// The two scenarios cover both byte orders, 1 for type 4 and 0 for type 2. A number decoded in the
// wrong order would not match.
TEST(CommandsSimulator, Identification)
{
    struct Case
    {
        const char* scenario;
        std::uint32_t deviceType;
        std::uint32_t deviceNumber;
        std::uint32_t byteOrder;
        const char* moduleName;
    };
    const std::vector<Case> cases = {
        {"logger_type4.json", 4, 1234, 1, "Cellar"},
        {"probe_type2.json", 2, 512, 0, "Probe 7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scenario);
        SimulatedInstrument instrument(QString::fromLatin1(c.scenario));
        ASSERT_TRUE(instrument.open());
        TTOVR_ModuleID id;
        std::uint8_t err = 99;
        ReadModuleID(instrument.exchange, 1, id, err);
        ASSERT_EQ(err, 0);
        EXPECT_EQ(id.DeviceType, c.deviceType);
        EXPECT_EQ(id.DeviceNumber, c.deviceNumber);
        EXPECT_EQ(id.ByteOrder, c.byteOrder);
        TTOVR_ModuleInfo info;
        ReadModuleInfo(instrument.exchange, info, err);
        ASSERT_EQ(err, 0);
        EXPECT_EQ(info.ModuleName, QString::fromLatin1(c.moduleName));
        EXPECT_TRUE(instrument.dialogs.messages().empty());
    }
}

TEST(CommandsSimulator, ComponentInformationWithItsConfigurationBlocks)
{
    struct Case
    {
        const char* scenario;
        std::uint8_t slot;
        QString name;
        PeerBytes block;
        PeerBytes extended;
    };
    const std::vector<Case> cases = {
        {"logger_type4.json", 0, QStringLiteral("AIN-1"), Ramp(300), {}},
        {"logger_type4.json", 5, QStringLiteral("CALC"), Filled(127, 5), {}},
        {"probe_type2.json", 0, QStringLiteral("RN"), Ramp(40), {}},
        {"probe_type2.json", 1, QStringLiteral("GAMMA"), Filled(24, 3), Filled(24, 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scenario) + " slot " + std::to_string(c.slot));
        SimulatedInstrument instrument(QString::fromLatin1(c.scenario));
        ASSERT_TRUE(instrument.open());
        TComponentInformation info;
        std::uint8_t err = 99;
        ReadComponentInformation(instrument.exchange, c.slot, info, err);
        ASSERT_EQ(err, 0);
        EXPECT_EQ(info.ComponentName, c.name);
        EXPECT_EQ(info.ComponentConfigurationBlockSize, c.block.size());
        // One byte more than the block is compared. For the 40-byte ramp that is byte 40, which
        // must be zero, so a copy that ran too far is noticed.
        EXPECT_EQ(BlockStart(info.ComponentConfiguration, c.block.size() + 1), Ended(c.block));
        // Only the GAMMA case has an extended block; for the others nothing is claimed about that
        // buffer.
        if (!c.extended.empty()) {
            EXPECT_EQ(BlockStart(info.ExtComponentConfiguration, c.extended.size() + 1),
                      Ended(c.extended));
        }
    }
}

TEST(CommandsSimulator, AWrittenConfigurationReadsBack)
{
    for (const char* scenario : {"logger_type4.json", "probe_type2.json"}) {
        SCOPED_TRACE(scenario);
        SimulatedInstrument instrument(QString::fromLatin1(scenario));
        ASSERT_TRUE(instrument.open());
        TTOVR_ModuleID id;
        std::uint8_t err = 99;
        // The write takes the module id as an argument, so the identification has to come first.
        ReadModuleID(instrument.exchange, 1, id, err);
        ASSERT_EQ(err, 0);
        TComponentInformation info;
        ReadComponentInformation(instrument.exchange, 0, info, err);
        ASSERT_EQ(err, 0);
        // The new pattern counts down from 255 and starts over at byte 256. Slot 0 holds a ramp
        // counting up, and 255 - i never equals i for a whole number, so every byte of the block
        // changes. Old content read back cannot pass as the new one.
        for (std::size_t i = 0; i < info.ComponentConfigurationBlockSize; ++i)
            info.ComponentConfiguration[i] = static_cast<std::uint8_t>(255 - i % 256);
        WriteComponentConfiguration(instrument.exchange, 0, id, info, err);
        ASSERT_EQ(err, 0);

        TComponentInformation again;
        ReadComponentInformation(instrument.exchange, 0, again, err);
        ASSERT_EQ(err, 0);
        // The whole buffers are compared, so the bytes behind the block must match too.
        EXPECT_EQ(again.ComponentConfiguration, info.ComponentConfiguration);
    }
}

TEST(CommandsSimulator, CycleList)
{
    SimulatedInstrument instrument(QStringLiteral("logger_type4.json"));
    ASSERT_TRUE(instrument.open());
    TTOVR_CycleInformationList list;
    std::uint8_t err = 99;
    ReadCycleInformationList(instrument.exchange, list, err);
    ASSERT_EQ(err, 0);
    // Cycle 1 is counted although its Valid is 0, because the instrument acknowledged it.
    EXPECT_EQ(list.NumberOfItems, 3);
    EXPECT_EQ(list.List[0].Name, QStringLiteral("Standard"));
    EXPECT_EQ(list.List[0].Valid, 1);
    EXPECT_EQ(list.List[0].CycleInterval, 3600);
    EXPECT_EQ(list.List[1].Valid, 0);
    EXPECT_EQ(list.List[2].Name, QStringLiteral("Fast"));
    EXPECT_EQ(list.List[2].CycleInterval, 600);
    EXPECT_EQ(list.List[2].NumberOfRepeatations, 10);
    EXPECT_EQ(list.List[2].NumberOfSteps, 2);
    EXPECT_TRUE(list.List[3].Name.isEmpty());

    // The scan went on over the cycles the instrument does not have, up to the list's 17.
    std::size_t cycleRequests = 0;
    // The first byte is looked at only if the request is not empty. The conditional applies to the
    // whole && expression, so each matching request adds 1.
    for (const QByteArray& request : instrument.simulator.requests())
        cycleRequests += !request.isEmpty() && request[0] == 6 ? 1 : 0;
    EXPECT_EQ(cycleRequests, 17u);
}

TEST(CommandsSimulator, ProtectedInstrumentAsksForALoginOnceAndThenLogsInSilently)
{
    SimulatedInstrument instrument(QStringLiteral("login_protected.json"));
    ASSERT_TRUE(instrument.open());
    instrument.prompt.queueLogin(QStringLiteral("admin"), 9999); // refused: the window stays open
    instrument.prompt.queueLogin(QStringLiteral("admin"), 1234);
    TTOVR_ModuleID id;
    std::uint8_t err = 99;
    ReadModuleID(instrument.exchange, 1, id, err);
    ASSERT_EQ(err, 0);
    EXPECT_EQ(id.DeviceNumber, 4711u);
    // Two logins were used up but the question was asked once, so the second try belongs to the
    // same prompt.
    EXPECT_EQ(instrument.prompt.askedFor.size(), 1u);

    // The end of an operation logs out; the next one logs in again without asking.
    EXPECT_EQ(instrument.exchange.LogoutCurrent(false), 0);
    // The prompt has no queued login left. This read can only succeed with the login remembered
    // from before.
    ReadModuleID(instrument.exchange, 1, id, err);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(instrument.prompt.askedFor.size(), 1u);
    EXPECT_TRUE(instrument.dialogs.messages().empty());
}

TEST(CommandsSimulator, SilenceAndBrokenFramesEndWithTheirResults)
{
    // Occurrences count the requests with command byte 12. Each ReadModuleID sends one, so the
    // first call meets silence, the second a bad sum and the third a connection closed inside the
    // frame.
    QJsonArray faults;
    faults.append(QJsonObject{{QStringLiteral("action"), QStringLiteral("silence")},
                              {QStringLiteral("command"), 12},
                              {QStringLiteral("occurrence"), 1}});
    faults.append(QJsonObject{{QStringLiteral("action"), QStringLiteral("bad_sum")},
                              {QStringLiteral("command"), 12},
                              {QStringLiteral("occurrence"), 2}});
    faults.append(QJsonObject{{QStringLiteral("action"), QStringLiteral("close_mid_frame")},
                              {QStringLiteral("command"), 12},
                              {QStringLiteral("occurrence"), 3}});
    SimulatedInstrument instrument(QStringLiteral("logger_type4.json"), faults);
    ASSERT_TRUE(instrument.open());
    TTOVR_ModuleID id;
    std::uint8_t err = 99;
    // Only the silent answer gets the short waits.
    instrument.connection.setTimeouts(ShortTimeouts());
    // The codes follow the order of the faults: 3 for silence, 4 for the bad sum, 80 for the
    // closed connection. That fault comes last because no further exchange can follow on this
    // connection.
    for (const std::uint8_t expected : {3, 4, 80}) {
        ReadModuleID(instrument.exchange, 1, id, err);
        EXPECT_EQ(err, expected);
        instrument.connection.setTimeouts(PatientTimeouts());
    }
    // The commands only return their codes; the operation that ends reports them.
    EXPECT_TRUE(instrument.dialogs.messages().empty());
}

} // namespace

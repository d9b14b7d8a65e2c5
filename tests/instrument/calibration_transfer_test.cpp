// Writing a gamma calibration into the simulated instrument: only the calibration's fields of
// the matching spectrometer change, a different instrument or a failed command writes nothing,
// and the button's messages.

#include "core/model/result_codes.h"
#include "exchange_fixture.h"
#include "instrument/calibration_transfer.h"
#include "instrument/instrument_commands.h"
#include "instrument/instrument_operations.h"
#include "operations_fake_list.h"
#include "tests/instrument/gamma_probe_fixture.h"
#include "tests/support/simulator/simulator_process.h"

#include <QJsonArray>
#include <set>

namespace {

using namespace gamma_probe;

// Turns the first size bytes of the block into hex text for the scenario; size must not exceed the
// block, since the bytes are read straight from its memory.
QString Hex(const TComponentConfiguration& block, std::size_t size)
{
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(block.data()), qsizetype(size)).toHex());
}

// Builds the simulator's entry for one spectrometer. The configuration goes through Component,
// which the byte comparison in the transfer test uses too, so both start from the same encoded
// bytes.
QJsonObject SpectrometerSlot(int slot, const TSpectrometerConfiguration& c)
{
    const TComponentInformation component = Component(c);
    return {{"slot", slot},
            {"type", int(ctSpectrometer)},
            {"name", c.SpectrometerName},
            {"revision", int(kRevision)},
            {"data_record_size", 100},
            {"configuration", Hex(component.ComponentConfiguration, kMkbSpectrometerBlockSize)},
            {"extended_configuration", Hex(component.ExtComponentConfiguration, 127)}};
}

// What the instrument holds: its own detector, alarms and dose-rate calibration.
TSpectrometerConfiguration InstrumentConfiguration(const QString& name = QStringLiteral("GAMMA"))
{
    // The detector, dose-rate and alarm 1 values set here differ from those in ToolConfiguration
    // (4 against 2, 90 against 50, 99 against 1), so a field copied by mistake shows up in the
    // comparison.
    TSpectrometerConfiguration c = Configuration(smGammaQuantifier, name);
    c.DetectorType = 4;
    c.DoseRateCal = 90;
    c.Alarm1Level = 99;
    c.Alarm2Level = 150;
    c.PeakThreshold = 7;
    return c;
}

// What the tools made of the spectrum: a new calibration and peak list, and fields that must
// not reach the instrument.
TSpectrometerConfiguration ToolConfiguration()
{
    TSpectrometerConfiguration c = Configuration();
    c.EnergyGain = 1.02f;
    c.EnergyOffset = 0.3f;
    c.ECal2 = 1e-6f;
    c.Ecal3 = -2e-9f;
    // Gives the seven constants the values 0.5 to 6.5, so a shifted or shortened copy is noticed;
    // the transfer test looks at the last one, 6.5.
    for (std::size_t i = 0; i < 7; ++i)
        c.CalibrationConstants[i] = 0.5f + float(i);
    c.CalibrationConstants[9] = 123; // beyond the calibration
    c.PeakList.Size = 3;
    c.PeakList.Mode = 1;
    c.PeakList.Peak[2] = {QStringLiteral("Co60"), 1332, 99.9f, 0};
    c.DetectorType = 2;
    c.DoseRateCal = 50;
    c.Alarm1Level = 1;
    c.CalculationMode = smGammaQuantifier;
    return c;
}

// Puts the slots, the identification and the optional faults into one scenario. The slot mask is
// derived from the components: slots 0, 1 and 2 give 1 | 2 | 4 = 7, so a test cannot announce a
// slot it does not describe.
QJsonObject Scenario(const QJsonArray& components, int firmware = int(kFirmware),
                     const QJsonArray& faults = {})
{
    // The instrument announces its slots in the bit-controlled half of its availability.
    int slots = 0;
    for (const QJsonValue& component : components)
        slots |= 1 << component.toObject().value("slot").toInt();
    QJsonObject scenario{{"device_type", int(kDeviceType)},
                         {"identification", QJsonObject{{"serial", int(kDeviceNumber)},
                                                        {"firmware_version", firmware},
                                                        {"availability_bit_control", slots}}},
                         {"components", components}};
    if (!faults.isEmpty())
        scenario.insert("faults", faults);
    return scenario;
}

// Describes a command the simulator refuses, by default at its first occurrence; other commands
// are answered as usual, which lets a test read the instrument back after a refused write.
QJsonObject Fault(int command, int occurrence = 1)
{
    return {{"action", "refuse"}, {"command", command}, {"occurrence", occurrence}, {"reason", 2}};
}

// Runs the transfer over a real TCP connection to a simulator process. The simulator is held by
// pointer because the scenario differs between tests; start must succeed before transfer, writes
// or readBack is used, as the latter two depend on the running simulator.
class TransferTest : public ::testing::Test
{
protected:
    ::testing::AssertionResult start(const QJsonObject& scenario)
    {
        // The new process replaces the previous one, so its request log starts empty. The port can
        // be asked for only after start, which is why the connection is made last.
        simulator = std::make_unique<SimulatorProcess>(scenario);
        if (!simulator->start())
            return ::testing::AssertionFailure() << simulator->failure().toStdString();
        if (!connection.TcpConnect(QStringLiteral("127.0.0.1"), simulator->port()))
            return ::testing::AssertionFailure() << "cannot connect to the simulator";
        return ::testing::AssertionSuccess();
    }

    // Sends the same tool configuration whichever unit is chosen; the error byte is dropped
    // because these tests judge the outcome alone.
    TTransferOutcome transfer(int unit = 4)
    {
        std::uint8_t err = 99;
        return TransferCalibration(exchange, Module(), ToolConfiguration(), unit, err);
    }

    // The write requests (5 and 30) by slot.
    std::vector<QByteArray> writes() const
    {
        std::vector<QByteArray> found;
        // An empty request is skipped before its first byte is looked at. In the ones kept, byte 0
        // is the command, byte 1 the slot, and the block follows from byte 2.
        for (const QByteArray& request : simulator->requests())
            if (!request.isEmpty() &&
                (request[0] == kCmdWriteConfiguration || request[0] == kCmdWriteExtConfiguration))
                found.push_back(request);
        return found;
    }

    // Reads the slot through the same exchange and decodes it. This adds read requests to the
    // simulator's log, but writes filters them out. EXPECT_EQ is used since an ASSERT cannot leave
    // a function that returns a value.
    TSpectrometerConfiguration readBack(std::uint8_t slot)
    {
        TComponentInformation info;
        std::uint8_t err = 99;
        ReadComponentInformation(exchange, slot, info, err);
        EXPECT_EQ(err, 0);
        TSpectrometerConfiguration c;
        DecodeSpectrometerConfiguration(info, c, 0, kByteOrder);
        return c;
    }

    std::unique_ptr<SimulatorProcess> simulator;
    // Members are built in the order they are declared: exchange is constructed from connection
    // and logins, and session from exchange, so moving one above what it depends on would hand
    // over an object not yet built.
    TTcpIpConnection connection{PatientTimeouts()};
    TLoginRegistry logins;
    TCommandExchange exchange{connection, logins};
    TInstrumentSession session{exchange, QStringLiteral("SIM.512")};
    ScriptedDialogService dialogs;
};

TEST_F(TransferTest, OnlyTheCalibrationFieldsOfTheMatchingSpectrometerChange)
{
    // A second mode-8 spectrometer of another name comes first: it must stay as it is.
    const TSpectrometerConfiguration other = InstrumentConfiguration(QStringLiteral("OTHER"));
    const TSpectrometerConfiguration mine = InstrumentConfiguration();
    // Slot 0 holds a component of another type and slot 1 a spectrometer with another name, so the
    // search must pass over both before it reaches slot 2.
    ASSERT_TRUE(start(Scenario({QJsonObject{{"slot", 0},
                                            {"type", 2},
                                            {"name", "RN"},
                                            {"configuration", QJsonObject{{"size", 40}}}},
                                SpectrometerSlot(1, other), SpectrometerSlot(2, mine)})));

    EXPECT_EQ(transfer(4), TTransferOutcome::Transferred);

    const std::vector<QByteArray> written = writes();
    // Two writes are expected, the block and the extended block, both to slot 2. The size check
    // further down relies on the main block being sent first.
    ASSERT_EQ(written.size(), 2u);
    for (const QByteArray& request : written)
        EXPECT_EQ(request[1], 2) << "only the spectrometer of the spectrum's name";

    // Byte by byte: the block differs from the instrument's only where the calibration lives.
    const TComponentInformation before = Component(mine);
    // Collects the offsets that may change: four values of four bytes at 22, 26, 113 and 117, the
    // unit at 35, and seven constants of four bytes from 36 to 63. That makes 16 + 1 + 28 = 45
    // bytes.
    const std::set<int> merged = [] {
        std::set<int> offsets;
        for (int at : {22, 26, 113, 117})
            for (int i = 0; i < 4; ++i)
                offsets.insert(at + i);
        offsets.insert(35); // unit
        for (int i = 36; i < 36 + 7 * 4; ++i)
            offsets.insert(i);
        return offsets;
    }();
    // Drops the command and slot bytes, so that index i of the block matches index i of the
    // encoded configuration.
    const QByteArray block = written[0].mid(2);
    ASSERT_EQ(block.size(), qsizetype(kMkbSpectrometerBlockSize));
    for (int i = 0; i < block.size(); ++i) {
        // The permitted offsets are left out here; their values are checked through the
        // configuration read back below.
        if (!merged.count(i)) {
            EXPECT_EQ(std::uint8_t(block[i]), before.ComponentConfiguration[std::size_t(i)])
                << "byte " << i;
        }
    }

    const TSpectrometerConfiguration now = readBack(2);
    // The expected value comes from MergeCalibration, which the transfer is meant to agree with.
    // The single fields after it are compared with fixed values, so a mistake inside the merge
    // itself is noticed as well.
    EXPECT_EQ(now, MergeCalibration(mine, ToolConfiguration(), 4));
    EXPECT_EQ(now.UnitScheme, 4);
    EXPECT_EQ(now.PeakList, ToolConfiguration().PeakList);
    EXPECT_EQ(now.EnergyGain, 1.02f);
    EXPECT_EQ(now.CalibrationConstants[6], 6.5f);
    // The tool's 123 at index 9 must not arrive; the instrument keeps its 0.
    EXPECT_EQ(now.CalibrationConstants[9], 0.0f);
    EXPECT_EQ(now.DetectorType, 4);
    EXPECT_EQ(now.DoseRateCal, 90);
    EXPECT_EQ(now.Alarm1Level, 99.0f);
    EXPECT_EQ(readBack(1), other);
}

TEST_F(TransferTest, WithoutASelectedUnitTheInstrumentKeepsItsOwn)
{
    ASSERT_TRUE(start(Scenario({SpectrometerSlot(0, InstrumentConfiguration())})));
    // A unit of -1 stands for no selection: the transfer still succeeds, but the unit byte keeps
    // the instrument's value.
    EXPECT_EQ(transfer(-1), TTransferOutcome::Transferred);
    EXPECT_EQ(readBack(0).UnitScheme, InstrumentConfiguration().UnitScheme);
}

TEST_F(TransferTest, NothingIsWrittenWhenTheSearchFails)
{
    struct Case
    {
        const char* name;
        QJsonArray components;
        int firmware;
        QJsonArray faults;
        TTransferOutcome outcome;
    };
    // Only the mode differs from the usual configuration. The name still matches, so the row shows
    // that a matching name alone is not enough.
    TSpectrometerConfiguration oldMode = InstrumentConfiguration();
    oldMode.CalculationMode = smNaIIdea;
    // The first three rows differ in firmware, name or mode and end in NotIdentical. The last two
    // match in full but have a read refused, which must be told apart as a CommunicationError.
    const std::vector<Case> cases = {
        {"another firmware",
         {SpectrometerSlot(0, InstrumentConfiguration())},
         4,
         {},
         TTransferOutcome::NotIdentical},
        {"no spectrometer of that name",
         {SpectrometerSlot(0, InstrumentConfiguration("GAMMA2"))},
         int(kFirmware),
         {},
         TTransferOutcome::NotIdentical},
        {"the spectrometer is in another mode",
         {SpectrometerSlot(0, oldMode)},
         int(kFirmware),
         {},
         TTransferOutcome::NotIdentical},
        {"identification refused",
         {SpectrometerSlot(0, InstrumentConfiguration())},
         int(kFirmware),
         {Fault(kCmdReadModuleID)},
         TTransferOutcome::CommunicationError},
        {"component refused",
         {SpectrometerSlot(0, InstrumentConfiguration())},
         int(kFirmware),
         {Fault(kCmdReadComponentInformation)},
         TTransferOutcome::CommunicationError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The connection object is shared by the rows, so it is closed before start replaces the
        // simulator and connects to the new port. In the first pass there is nothing to close.
        connection.TcpDisconnect();
        ASSERT_TRUE(start(Scenario(c.components, c.firmware, c.faults)));
        EXPECT_EQ(transfer(), c.outcome);
        // The log belongs to this row's simulator alone, so no write from another row can hide in
        // it or spoil it.
        EXPECT_TRUE(writes().empty());
    }
}

TEST_F(TransferTest, ARefusedWriteIsACommunicationError)
{
    ASSERT_TRUE(start(Scenario({SpectrometerSlot(0, InstrumentConfiguration())}, int(kFirmware),
                               {Fault(kCmdWriteConfiguration)})));
    EXPECT_EQ(transfer(), TTransferOutcome::CommunicationError);
    // Only the write command is set to be refused, so this read works. Comparing the whole
    // configuration shows that no part of the calibration was stored.
    EXPECT_EQ(readBack(0), InstrumentConfiguration());
}

// Presses the button's routine against one fixed simulator. No connection is opened here: the
// routine gets its instrument through the list and the operations, so the tests steer it by the
// list's state and the available flag.
class TransferButtonTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The simulator must be running before its port is entered in the list.
        ASSERT_TRUE(simulator.start()) << simulator.failure().toStdString();
        FakeInstrumentList::Device device;
        device.port = simulator.port();
        list.add(QStringLiteral("SIM.512"), device);
        access.Operations = &operations;
        access.List = &list;
        // The flag is read at the moment of the call, so a test can change available after SetUp
        // and the next press sees it.
        access.IsAvailable = [this](const QString&) { return available; };
    }

    // Returns the text the routine gives back for the window, with unit 3 as the selected one.
    QString press(const TSpectrometerConfiguration& tool)
    {
        return TransferCalibrationToInstrument(access, &sender, QStringLiteral("SIM.512"), Module(),
                                               tool, 3);
    }

    SimulatorProcess simulator{Scenario({SpectrometerSlot(0, InstrumentConfiguration())})};
    TTcpIpConnection connection{PatientTimeouts()};
    TLoginRegistry logins;
    TCommandExchange exchange{connection, logins};
    TInstrumentOperations operations{exchange};
    FakeInstrumentList list;
    TCalibrationTransferAccess access;
    bool available = true;
    QObject sender;
    ScriptedDialogService dialogs;
};

TEST_F(TransferButtonTest, EachOutcomeHasItsMessage)
{
    // The steps build on each other. The request log is never cleared, so the presses that must
    // not reach the instrument come before the one that transfers.
    available = false;
    EXPECT_EQ(press(ToolConfiguration()), QStringLiteral("Device not available"));
    available = true;
    TSpectrometerConfiguration older = ToolConfiguration();
    // The mode of the tool's own configuration decides here: with smNaIIdea the routine stops
    // although the instrument itself would match.
    older.CalculationMode = smNaIIdea;
    EXPECT_EQ(press(older), QStringLiteral("Firmware does not support this function!"));
    EXPECT_TRUE(simulator.requests().empty()) << "neither reaches the instrument";

    // The list knows the instrument in another state: the access routine serves nobody.
    list.devices[QStringLiteral("SIM.512")].state = 2;
    // The message joins a fixed beginning with the text of the result code, so both parts are
    // compared.
    EXPECT_EQ(press(ToolConfiguration()), QStringLiteral("The calibration was not transferred: ") +
                                              ResultMessageText(kResultTcpConnectionFailed));
    EXPECT_TRUE(simulator.requests().empty());

    list.devices[QStringLiteral("SIM.512")].state = kStateAvailable;
    EXPECT_EQ(press(ToolConfiguration()),
              QStringLiteral("Calibration parameters have been transferred!"));
    // One reserve and one release after four presses: the three earlier ones took no reservation,
    // and the successful one gave its own back.
    EXPECT_EQ(list.calls, QStringList({"reserve SIM.512", "release SIM.512"}));
    EXPECT_TRUE(dialogs.messages().empty()) << "the window shows the outcome once";
}

} // namespace

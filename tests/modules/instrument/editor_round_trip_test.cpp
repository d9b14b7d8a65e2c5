// Every editor against the instrument simulator, in both byte orders: read the configuration,
// edit one field through the editor's logic, write the component back, read it again. The block
// must be the expected bytes, with every byte no encoder names (0xEE in the scenario) as it was;
// a cancelled edit writes nothing; the journal shows the write requests carrying the block.
//
// To add an editor: give kRoundTrips a row per revision (the block as the scenario holds it, the
// one edit, the bytes that edit must change) and let EditorFor() create the editor's logic.

#include "config_blocks.h"
#include "instrument/command_exchange.h"
#include "instrument/configuration_transfer.h"
#include "instrument/login_registry.h"
#include "modules/analogue_input_editor.h"
#include "modules/calculator_editor.h"
#include "modules/pulser_editor.h"
#include "modules/regulator_editor.h"
#include "modules/status_input_editor.h"
#include "modules/transmitter_editor.h"
#include "tests/instrument/test_timeouts.h"
#include "tests/support/scripted_dialog_service.h"
#include "tests/support/simulator/simulator_process.h"

#include <QJsonArray>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The slot under edit. Scenario() puts its two outputs into slots 0 and 5, so this number must
// differ from both.
constexpr int kSlot = 3;
// A filler that is not zero, so an encoder that clears a byte it does not know shows up in the
// comparison just like one that writes a wrong value.
constexpr std::uint8_t kUnnamed = 0xEE;

// The generations the rows run on: device type 4 is little-endian, device type 2 big-endian.
struct Generation
{
    // The scenario passes this number alone to the simulator; the byte order is not sent.
    std::uint32_t deviceType;
    // 1 for little-endian, 0 for big-endian, as FieldWriter takes it. It has to fit deviceType,
    // because the test lays out both the scenario block and the expected bytes with it.
    std::uint8_t byteOrder;
    const char* name;
};
const Generation kGenerations[] = {{4, 1, "little-endian type 4"}, {2, 0, "big-endian type 2"}};

// Rows are initialised by position, so a new member belongs at the end with a default value, as
// the last two have. A row that needs only the last one must still spell out the one before it, as
// the calculator row does with false.
struct RoundTrip
{
    const char* name;
    std::uint32_t componentType;
    std::uint32_t revision;
    // The number of leading bytes that the scenario holds and the comparisons cover. It must reach
    // past the last field that fill and expect write: the transmitter's last byte is at offset 68,
    // hence 69.
    int blockSize;
    // The named fields of the block; every other byte is kUnnamed.
    std::function<void(FieldWriter&)> fill;
    // The one edit, as the window hands it to the logic.
    std::function<void(TComponentEditor&)> edit;
    // What the edit must change in the block.
    std::function<void(FieldWriter&)> expect;
    // Old generations have no such slot (a later regulator revision).
    bool type4Only = false;
    // The slot's hardware capability (a calculator's sources and coefficients).
    std::uint64_t capability = 0;
};

// A text with its terminating zero and no padding. "Door" takes five bytes, and the rest of its
// field stays kUnnamed. The expected blocks rely on this: an editor that padded a text field with
// zeros would fail the comparison.
Bytes Text(const char* text)
{
    Bytes bytes(text, text + std::strlen(text));
    bytes.push_back(0);
    return bytes;
}

// Acts like typing in the window. FieldChanged() receives just the control's name, so the new text
// has to be in Fields() before the call.
void Type(TComponentEditor& editor, const char* control, const char* text)
{
    const QString typed = QString::fromUtf8(text);
    editor.Fields().Edit(QString::fromLatin1(control), typed, int(typed.size()));
    editor.FieldChanged(QString::fromLatin1(control));
}

// A single takes four bytes, so the one at 43 ends at 46 and the next field starts at 47. The same
// sum checks the other fill functions when an offset changes.
void FillTransmitter(FieldWriter& block)
{
    block.raw(0, Text("Flow")).raw(17, Text("Q")).raw(34, Text("l/min"));
    block.single(43, 1.0f).byte(47, 2).single(48, -5.0f).single(52, 40.0f);
    block.byte(56, 0xFF).byte(57, 0);
    block.single(58, -2.5f).single(62, 30.0f).byte(66, 0).byte(67, 0xFF).byte(68, 1);
}

void FillRegulator0(FieldWriter& block)
{
    block.byte(0, 1).raw(1, Text("Heater")).raw(18, Text("Temp")).raw(35, Text("C"));
    block.raw(44, Text("Valve")).raw(61, Text("V"));
    block.byte(70, 0).single(71, 0.5f).single(75, 2.0f).single(79, 0.0f).single(83, 0.0f);
    block.byte(87, 1).single(88, 0.25f).single(92, 1.0f).single(96, 0.0f).single(100, 0.0f);
    block.byte(104, 1).single(105, 1.5f).single(109, 60.0f).single(113, 0.0f);
    block.single(117, 2.5f).byte(121, 1).byte(122, 4).byte(123, 0);
}

// Revision 1 has its own layout, not a shortened revision 0: a byte at 18 now precedes the second
// text, and the block ends at offset 79 instead of 123. The two fills can't be exchanged.
void FillRegulator1(FieldWriter& block)
{
    block.byte(0, 0).raw(1, Text("Pump")).byte(18, 0).raw(19, Text("Valve")).raw(36, Text("V"));
    block.byte(45, 0).single(46, 0.0f).single(50, 1.0f).single(54, 0.0f).single(58, 0.0f);
    block.byte(62, 1).single(63, 3.0f).single(67, 10.0f).single(71, 0.5f);
    block.single(75, 1.0f).byte(79, 2);
}

void FillStatusInput(FieldWriter& block)
{
    block.raw(0, Text("Door")).raw(17, Text("open")).raw(34, Text("shut")).raw(51, Text("moves"));
    block.int32(68, 30).int32(72, -1).int32(76, 5);
    block.byte(80, 0).byte(81, 0xFF).byte(82, 127).byte(83, 2);
}

// A sensor input: range, names, A0..A3, alarm levels, outputs, flags.
std::function<void(FieldWriter&)> FillSensor(std::uint8_t input, std::array<float, 4> a)
{
    return [input, a](FieldWriter& block) {
        block.byte(0, input).raw(1, Text("Probe")).raw(18, Text("Pressure")).raw(35, Text("hPa"));
        block.byte(44, 0);
        // The coefficients lie at 45, 49, 53 and 57. For the 4 ... 20mA row, A0 = -25 and A1 =
        // 6.25 give 0 at 4 mA and 100 at 20 mA. Raising the upper value to 200 makes the slope 200
        // / 16 = 12.5 and the offset -4 * 12.5 = -50, which are the two singles that row expects.
        for (int i = 0; i < 4; ++i)
            block.single(45 + 4 * i, a[std::size_t(i)]);
        block.single(61, 0.3f).single(65, 1100.0f).byte(69, 0).byte(70, 127).byte(71, 1);
    };
}

// Byte 0 gets no value here and stays kUnnamed, as does everything behind the last text up to the
// row's 120 bytes. The row thus also checks that a pulser edit leaves this long tail alone.
void FillPulser(FieldWriter& block)
{
    block.raw(1, Text("Fan")).int32(17, 500).int32(21, 100);
    block.raw(25, Text("on")).raw(41, Text("off"));
}

void FillCalculator(FieldWriter& block)
{
    block.raw(0, Text("Rn")).raw(17, Text("Potential")).raw(34, Text("kBq")).byte(43, 0);
    block.byte(44, 0).byte(45, 0).byte(46, 5).byte(47, 0);
    // The coefficients k0 to k2, four bytes apart. The row edits k1 and therefore expects its
    // change at 48 + 4 = 52.
    block.single(48, 0.1f).single(52, 2.0f).single(56, 1e-7f);
}

// The counterpart of Type() for a box: item is the position in the list. The transfer function row
// passes tfQuadratic both as this position and as the expected byte, so the order of that box has
// to follow the enumeration.
void Choose(TComponentEditor& editor, const char* control, int item)
{
    editor.Fields().Select(QString::fromLatin1(control), item);
    editor.FieldChanged(QString::fromLatin1(control));
}

// Later tests pick rows by index: 0 for the changed identities and 4, the status input, for the
// refused write, which creates a TDinEditor itself. Add new rows behind these. An emptied start-up
// voltage counts as 0 and is accepted, unlike an emptied pulser number. The two-point row starts
// with slope 1; an upper value of 65536 over 32768 steps makes it 2, while A0 stays 0. The
// calculator row may cast because EditorFor() creates a TCalculatorEditor for its type.
const RoundTrip kRoundTrips[] = {
    {"transmitter revision 1: a factor typed with a comma", kTransmitterComponentType, 1, 69,
     FillTransmitter, [](TComponentEditor& e) { Type(e, "UnitFactorEdit", "2,5"); },
     [](FieldWriter& b) { b.single(43, 2.5f); }},
    {"transmitter revision 2: STOP CYCLE as upper alert output", kTransmitterComponentType, 2, 69,
     FillTransmitter,
     [](TComponentEditor& e) {
         const QString box = QStringLiteral("AlertIndexHiComboBox");
         // The wanted entry is the last of the box, and the length of the list is known only once
         // the editor is open, so the position is worked out here. The block must then hold 127,
         // not this position.
         e.Fields().Select(box, int(e.Fields().Items(box).size()) - 1);
         e.FieldChanged(box);
     },
     [](FieldWriter& b) { b.byte(57, 127); }},
    {"regulator revision 0: an empty start-up voltage", kRegulatorComponentType, 0, 124,
     FillRegulator0, [](TComponentEditor& e) { Type(e, "ResetSetpointEdit", ""); },
     [](FieldWriter& b) { b.single(117, 0.0f); }},
    {"regulator revision 1: a tolerance of 15", kRegulatorComponentType, 1, 80, FillRegulator1,
     [](TComponentEditor& e) { Type(e, "ToleranceEdit", "15"); },
     [](FieldWriter& b) { b.byte(79, 5); }, true},
    {"status input: a longer name", kStatusInputComponentType, 0, 84, FillStatusInput,
     [](TComponentEditor& e) { Type(e, "edtName", "Back door"); },
     [](FieldWriter& b) { b.raw(0, Text("Back door")); }},
    {"analogue input type 1: the quadratic transfer function", ctAnalogue8Bit, 0, 72,
     FillSensor(2, {0.5f, 1e-7f, 0.1f, 0}),
     [](TComponentEditor& e) { Choose(e, "TransferFunctionComboBox", tfQuadratic); },
     [](FieldWriter& b) { b.byte(44, tfQuadratic); }},
    {"analogue input type 2: the upper range value of 4 ... 20mA", ctAnalogue12Bit, 0, 72,
     FillSensor(5, {-25, 6.25f, 0, 0}), [](TComponentEditor& e) { Type(e, "RangeHiEdit", "200"); },
     [](FieldWriter& b) { b.single(45, -50.0f).single(49, 12.5f); }},
    {"analogue input type 4: a lower alarm level typed with a comma", ctCounter, 0, 72,
     FillSensor(1, {0, 1, 0, 0}), [](TComponentEditor& e) { Type(e, "CmpWindowLoEdit", "1,5"); },
     [](FieldWriter& b) { b.single(61, 1.5f); }},
    {"analogue input type 10: two points over 0 ... 2^15", ctInternalSensor, 0, 72,
     FillSensor(1, {0, 1, 0, 0}), [](TComponentEditor& e) { Type(e, "RangeHiEdit", "65536"); },
     [](FieldWriter& b) { b.single(49, 2.0f); }},
    {"pulser: a new interval", ctPulser, 0, 120, FillPulser,
     [](TComponentEditor& e) { Type(e, "edtInterval", "1000"); },
     [](FieldWriter& b) { b.int32(17, 1000); }},
    {"calculator: k1 typed with a comma", ctCalculator, 0, 60, FillCalculator,
     [](TComponentEditor& e) { static_cast<TCalculatorEditor&>(e).EditCoefficient(1, "1,5", 3); },
     [](FieldWriter& b) { b.single(52, 1.5f); }, false, CalculatorCapability(2, 3)},
};

// Returns a new editor per call, so the cancelled edit leaves no state behind for the accepted
// one. The four sensor types share one editor class. An unlisted type gives a null pointer, which
// the round trip test would dereference, so a row with a new type needs its case here.
std::unique_ptr<TComponentEditor> EditorFor(std::uint32_t componentType)
{
    switch (componentType) {
    case kTransmitterComponentType:
        return std::make_unique<TTransmitterEditor>();
    case kRegulatorComponentType:
        return std::make_unique<TVregEditor>();
    case kStatusInputComponentType:
        return std::make_unique<TDinEditor>();
    case ctAnalogue8Bit:
    case ctAnalogue12Bit:
    case ctCounter:
    case ctInternalSensor:
        return std::make_unique<TAnalogueInputEditor>();
    case ctPulser:
        return std::make_unique<TPulserEditor>();
    case ctCalculator:
        return std::make_unique<TCalculatorEditor>();
    }
    return nullptr;
}

// Builds the block for the scenario and, called again with the same arguments, the reference to
// compare with. Both calls must give equal bytes, so a fill function may not depend on anything
// that changes between them.
Bytes ScenarioBlock(const RoundTrip& row, std::uint8_t byteOrder)
{
    TComponentConfiguration block;
    // Has to come before the fill function, which sets the named fields on top of the filler.
    block.fill(kUnnamed);
    FieldWriter writer(block, byteOrder);
    row.fill(writer);
    return Bytes(block.begin(), block.begin() + row.blockSize);
}

// Two digits per byte, with leading zeros kept: the bytes 0x01 0xEE become "01ee", and a block of
// 69 bytes becomes 138 digits.
QString Hex(const Bytes& bytes)
{
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())).toHex());
}

// Describes an instrument with two outputs and the component under edit. The unsigned numbers are
// cast because QJsonValue has no constructor for them and the conversion would be ambiguous.
QJsonObject Scenario(const RoundTrip& row, const Generation& generation)
{
    QJsonArray components;
    // Outputs for the boxes, before and after the edited slot.
    components.append(
        QJsonObject{{"slot", 0}, {"type", 13}, {"name", "Relay"}, {"availability", 8}});
    components.append(
        QJsonObject{{"slot", 5}, {"type", 13}, {"name", "Horn"}, {"availability", 8}});
    QJsonObject edited{{"slot", kSlot},
                       {"type", int(row.componentType)},
                       {"name", "EDIT"},
                       {"revision", int(row.revision)},
                       {"configuration", Hex(ScenarioBlock(row, generation.byteOrder))}};
    // Rows without a capability leave the key out altogether instead of sending a zero.
    if (row.capability)
        edited.insert(QStringLiteral("hardware_capability"), qint64(row.capability));
    components.append(edited);
    return QJsonObject{{"device_type", int(generation.deviceType)},
                       {"identification", QJsonObject{{"serial", 4321}, {"firmware_version", 9}}},
                       {"components", components}};
}

// One simulated instrument with its own connection. Constructing it does not connect anything;
// open() must succeed before the first read or write. As the journal covers the whole life of the
// simulator, a test that counts writes needs a fresh object.
class SimulatedConfiguration
{
public:
    explicit SimulatedConfiguration(const QJsonObject& scenario)
        : simulator(scenario), exchange(connection, logins)
    {
    }

    ::testing::AssertionResult open()
    {
        // The simulator has to run before its port can be asked for. The failure text travels in
        // the AssertionResult, so ASSERT_TRUE at the caller prints the cause.
        if (!simulator.start())
            return ::testing::AssertionFailure() << simulator.failure().toStdString();
        if (!connection.TcpConnect(QStringLiteral("127.0.0.1"), simulator.port()))
            return ::testing::AssertionFailure() << "cannot connect to the simulator";
        return ::testing::AssertionSuccess();
    }

    // Reads the whole configuration from the instrument again, so the result shows what the
    // instrument holds and not what a test has in memory. The size may not exceed the component's
    // configuration array.
    Bytes readBlock(int size)
    {
        const auto configuration = std::make_unique<TTOVR_Configuration>();
        // EXPECT and not ASSERT, because the fatal form returns without a value and does not
        // compile in a function that returns one. After a failed read the function still returns
        // bytes, and the failure is already recorded.
        EXPECT_EQ(ReadInstrumentConfiguration(exchange, *configuration), kResultOk);
        const TComponentConfiguration& block =
            configuration->TOVR_Components[kSlot].ComponentConfiguration;
        return Bytes(block.begin(), block.begin() + size);
    }

    // The blocks the write requests carried, in order: the data frames of each chunked write
    // (type 4), the bytes after slot of each single write (types 1 to 3).
    std::vector<Bytes> writtenBlocks() const
    {
        std::vector<Bytes> blocks;
        bool chunked = false;
        for (const SimulatorFrame& frame : simulator.journal()) {
            // Drops what the simulator itself sent, and empty payloads, whose first byte must not
            // be read below.
            if (frame.sent || frame.payload.isEmpty())
                continue;
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(frame.payload.constData());
            const Bytes payload(bytes, bytes + frame.payload.size());
            if (frame.control && payload[0] == 34) {
                chunked = true;
                blocks.emplace_back();
            } else if (frame.control && payload[0] == 35) {
                chunked = false;
            } else if (!frame.control && chunked) {
                // There is a last block here, because chunked becomes true only together with a
                // new entry. Data frames outside a chunked write are ignored.
                blocks.back().insert(blocks.back().end(), payload.begin(), payload.end());
            } else if (frame.control && payload[0] == 5) {
                // Skips the request code and the slot.
                blocks.emplace_back(payload.begin() + 2, payload.end());
            }
        }
        return blocks;
    }

    // The order of these members matters. The exchange is built from the connection and the
    // registry, so both come before it. Destruction runs the other way round: the exchange goes
    // first and the simulator outlives the connection to it.
    SimulatorProcess simulator;
    TTcpIpConnection connection{PatientTimeouts()};
    TLoginRegistry logins;
    TCommandExchange exchange;
    ScriptedDialogService dialogs;
};

// Runs each row on the generations that have the slot, with a new instrument each time. The steps
// build on each other: check the starting block, edit without OK, then edit with OK, write, read
// back and look into the journal.
TEST(EditorRoundTrip, EditedBlocksReachTheInstrumentAndNothingElseChanges)
{
    for (const RoundTrip& row : kRoundTrips) {
        for (const Generation& generation : kGenerations) {
            if (row.type4Only && generation.deviceType != 4)
                continue;
            SCOPED_TRACE(std::string(row.name) + ", " + generation.name);
            SimulatedConfiguration instrument(Scenario(row, generation));
            ASSERT_TRUE(instrument.open());
            const Bytes original = ScenarioBlock(row, generation.byteOrder);
            // Makes sure the instrument starts with the bytes the expectation is derived from;
            // otherwise a later difference could not be put down to the edit.
            ASSERT_EQ(instrument.readBlock(row.blockSize), original);

            const auto configuration = std::make_unique<TTOVR_Configuration>();
            ASSERT_EQ(ReadInstrumentConfiguration(instrument.exchange, *configuration), kResultOk);

            // Cancel: the editor worked on a copy that nobody writes.
            {
                const auto copy = std::make_unique<TTOVR_Configuration>(*configuration);
                const std::unique_ptr<TComponentEditor> editor = EditorFor(row.componentType);
                ASSERT_TRUE(editor->Open(*copy, kSlot)) << editor->Refusal().toStdString();
                row.edit(*editor);
                const TComponentConfiguration& block =
                    copy->TOVR_Components[kSlot].ComponentConfiguration;
                // Even the copy keeps its bytes, because an edit stays inside the editor until
                // Ok() is called.
                EXPECT_EQ(Bytes(block.begin(), block.begin() + row.blockSize), original);
            }
            // Must stand before the accepted edit: the journal keeps growing, and the count of
            // exactly one write further down relies on none having happened yet.
            EXPECT_TRUE(instrument.writtenBlocks().empty());

            const std::unique_ptr<TComponentEditor> editor = EditorFor(row.componentType);
            ASSERT_TRUE(editor->Open(*configuration, kSlot));
            row.edit(*editor);
            // Ok() returns the refused field, so no value means that the edit was taken over into
            // the configuration. The write below sends that configuration and therefore has to
            // come after it.
            ASSERT_FALSE(editor->Ok().has_value());
            const TWriteBackResult written =
                WriteBackComponent(instrument.exchange, *configuration, kSlot);
            ASSERT_EQ(written.Code, kResultOk);

            TComponentConfiguration expectedBlock;
            // Fills just the row's bytes. The rest is not compared, so the expect function has to
            // stay within blockSize.
            std::copy(original.begin(), original.end(), expectedBlock.begin());
            FieldWriter expectation(expectedBlock, generation.byteOrder);
            row.expect(expectation);
            const Bytes expected(expectedBlock.begin(), expectedBlock.begin() + row.blockSize);
            EXPECT_EQ(instrument.readBlock(row.blockSize), expected);

            const std::vector<Bytes> blocks = instrument.writtenBlocks();
            // One edit leads to one write request; a second one would show here even if it carried
            // the same bytes.
            ASSERT_EQ(blocks.size(), 1u);
            // A request may carry more than blockSize bytes, and the surplus is not compared. If
            // it carries fewer, the minimum keeps the iterator inside the block and the comparison
            // fails on the length.
            EXPECT_EQ(Bytes(blocks[0].begin(),
                            blocks[0].begin() +
                                std::min<std::ptrdiff_t>(row.blockSize,
                                                         std::ptrdiff_t(blocks[0].size()))),
                      expected);
            EXPECT_TRUE(instrument.dialogs.messages().empty());
        }
    }
}

// The configuration in memory gets another identity while the connection stays the same, as if the
// instrument had been exchanged between reading and writing.
TEST(EditorRoundTrip, AnotherInstrumentOnTheSocketReceivesNothing)
{
    const RoundTrip& row = kRoundTrips[0];
    SimulatedConfiguration instrument(Scenario(row, kGenerations[0]));
    ASSERT_TRUE(instrument.open());
    const auto configuration = std::make_unique<TTOVR_Configuration>();
    ASSERT_EQ(ReadInstrumentConfiguration(instrument.exchange, *configuration), kResultOk);

    struct Case
    {
        const char* name;
        std::function<void(TTOVR_ModuleID&)> change;
    };
    const Case cases[] = {
        {"serial number", [](TTOVR_ModuleID& id) { id.DeviceNumber += 1; }},
        {"firmware", [](TTOVR_ModuleID& id) { id.SoftwareVersion += 1; }},
        {"device type", [](TTOVR_ModuleID& id) { id.DeviceType = 3; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new copy per case, so that exactly one part of the identity differs each time.
        const auto other = std::make_unique<TTOVR_Configuration>(*configuration);
        c.change(other->TOVR_ModuleID);
        // Makes the block differ from the stored one, so a write that got through would change
        // what the final read returns.
        other->TOVR_Components[kSlot].ComponentConfiguration.fill(0);
        const TWriteBackResult written = WriteBackComponent(instrument.exchange, *other, kSlot);
        EXPECT_TRUE(written.OtherInstrument);
        EXPECT_NE(written.Code, kResultOk);
    }
    // The cases share one instrument, so this check and the next one cover them all at once.
    EXPECT_TRUE(instrument.writtenBlocks().empty());
    EXPECT_EQ(instrument.readBlock(row.blockSize), ScenarioBlock(row, kGenerations[0].byteOrder));
}

// The refusal comes from the instrument and not from the editor: Ok() succeeds, and the
// configuration in memory already holds the new name when the write fails. The final read
// therefore has to fetch the block afresh.
TEST(EditorRoundTrip, ARefusedWriteIsReportedAndTheInstrumentKeepsItsBlock)
{
    const RoundTrip& row = kRoundTrips[4];
    QJsonObject scenario = Scenario(row, kGenerations[0]);
    // Command 34 opens a chunked write, so the refusal comes before any data frame. The test needs
    // a generation that writes in chunks, here device type 4.
    scenario.insert(QStringLiteral("faults"),
                    QJsonArray{QJsonObject{{"action", "refuse"}, {"command", 34}, {"reason", 3}}});
    SimulatedConfiguration instrument(scenario);
    ASSERT_TRUE(instrument.open());
    const auto configuration = std::make_unique<TTOVR_Configuration>();
    ASSERT_EQ(ReadInstrumentConfiguration(instrument.exchange, *configuration), kResultOk);
    TDinEditor editor;
    ASSERT_TRUE(editor.Open(*configuration, kSlot));
    row.edit(editor);
    ASSERT_FALSE(editor.Ok().has_value());
    const TWriteBackResult written = WriteBackComponent(instrument.exchange, *configuration, kSlot);
    EXPECT_NE(written.Code, kResultOk);
    // Callers can tell this failure from a changed identity, which sets the flag.
    EXPECT_FALSE(written.OtherInstrument);
    EXPECT_EQ(instrument.readBlock(row.blockSize), ScenarioBlock(row, kGenerations[0].byteOrder));
}

} // namespace

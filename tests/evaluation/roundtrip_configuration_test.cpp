// Every block encoder against its decoder, in both byte orders and both character mappings:
// what is encoded decodes to the same record, encoding the decoded record again leaves the
// block byte for byte as it was, and bytes behind a text's zero byte keep their values.

#include "config_blocks.h"
#include "evaluation/calculator_configuration.h"
#include "evaluation/sensor_configuration.h"
#include "evaluation/status_input_configuration.h"
#include "evaluation/transmitter_configuration.h"
#include "evaluation/vreg_configuration.h"

#include <functional>
#include <gtest/gtest.h>
#include <tuple>

namespace {

// Not zero, so that a byte the encoder never touched differs from a zero byte it wrote.
constexpr std::uint8_t kFiller = 0xEE;

struct Instrument
{
    std::uint32_t language;
    std::uint32_t byteOrder;
};

// The one text with characters beyond ASCII: each mapping has its own.
QString nameFor(const Instrument& instrument)
{
    // Both names have exactly 8 characters, and the test expects the zero byte 8 bytes behind the
    // start of the text. A name of another length would move that byte and make each textEnd in
    // cases() wrong.
    return instrument.language == 2 ? QString::fromUtf8("Давление") : QString::fromUtf8("Druck °C");
}

// Lists the members that take part in the comparison; a member left out here can change without
// this comparison noticing. The tuple holds references, so the record must outlive it. The fields
// overloads have to stand above the row template, whose body looks them up by plain name.
auto fields(const TSensorConfiguration& c)
{
    return std::tie(c.InputConfiguration, c.SensorName, c.SensorValue, c.PhysicalUnit,
                    c.SensorCalibration.TransferFunction, c.SensorCalibration.A, c.AlarmLevelLo,
                    c.AlarmLevelHi, c.AlarmIndexLo, c.AlarmIndexHi, c.AlertFlags);
}

auto fields(const TStatusInputConfiguration& c)
{
    return std::tie(c.InputName, c.ActiveText, c.InactiveText, c.TransitionText, c.ActiveAlarm,
                    c.InactiveAlarm, c.TransitionAlarm, c.ActiveAlarmIndex, c.InactiveAlarmIndex,
                    c.TransitionAlarmIndex, c.AlertFlags);
}

auto fields(const TTransmitterConfiguration& c)
{
    return std::tie(c.SensorName, c.SensorValue, c.PhysicalUnit, c.UnitFactor, c.FormatSpecifier,
                    c.TransmitterLimits.LowerLimit, c.TransmitterLimits.UpperLimit,
                    c.LowerLimitAlarmIndex, c.UpperLimitAlarmIndex, c.TrmtWarnLimits.LowerLimit,
                    c.TrmtWarnLimits.UpperLimit, c.LowerLimitWarnIndex, c.UpperLimitWarnIndex,
                    c.AlertFlags);
}

// Returns copies because the result is nested in another tuple as a temporary, to which std::tie
// could not bind.
auto characteristic(const TSensorCharacteristic& c)
{
    return std::make_tuple(c.TransferFunction, c.Cal0, c.Cal1, c.Cal2, c.Cal3);
}

// Built by value, unlike the tied records, since characteristic() yields temporaries. Floats are
// compared exactly, which holds only if the block carries each of them without rounding.
auto fields(const TVREG_Configuration& c)
{
    return std::make_tuple(
        c.OperationMode, c.RegulatorName, c.InputValue, c.InputUnit, c.OutputValue, c.OutputUnit,
        characteristic(c.InputCharacteristic), characteristic(c.OutputCharacteristic),
        c.RegulatorCharacteristic.RegulatorType, c.RegulatorCharacteristic.KP,
        c.RegulatorCharacteristic.TI, c.RegulatorCharacteristic.TD, c.StartUpVoltage, c.LogData,
        c.Tolerance, c.OutOfRangeAlarmIndex, c.RegInputSourceIndex);
}

auto fields(const TCalculatorConfiguration& c)
{
    // Copies the index pairs into a type with its own equality. As this array is local, the tuple
    // has to own it; a tuple of references would dangle after the return.
    std::array<std::pair<int, int>, kCalcMaxSources> sources{};
    for (std::size_t i = 0; i < sources.size(); ++i)
        sources[i] = {c.DataSources[i].ComponentIndex, c.DataSources[i].ResultIndex};
    return std::make_tuple(c.CalculatorName, c.CalculatedValue, c.PhysicalUnit, c.Formula, sources,
                           c.k);
}

TSensorConfiguration sensorSample(const Instrument& instrument)
{
    TSensorConfiguration c;
    c.InputConfiguration = 4;
    c.SensorName = nameFor(instrument);
    c.SensorValue = QStringLiteral("Pressure");
    c.PhysicalUnit = QStringLiteral("hPa");
    c.SensorCalibration = {tfQuadratic, {1.5f, -2, 0.125f, 1e-3f}};
    c.AlarmLevelLo = -40;
    c.AlarmLevelHi = 1100;
    // A negative index shows a lost sign: read as an unsigned byte, -1 would come back as 255.
    c.AlarmIndexLo = -1;
    c.AlarmIndexHi = 127;
    c.AlertFlags = 3;
    return c;
}

TStatusInputConfiguration statusInputSample(const Instrument& instrument)
{
    TStatusInputConfiguration c;
    c.InputName = nameFor(instrument);
    c.ActiveText = QStringLiteral("open");
    c.InactiveText = QStringLiteral("closed");
    c.TransitionText = QString(16, QLatin1Char('t'));
    c.ActiveAlarm = 3600;
    c.InactiveAlarm = -7;
    // The largest 32-bit signed value shows a detour through float, which has 24 significant bits
    // and would give 2147483648.
    c.TransitionAlarm = 0x7FFFFFFF;
    c.ActiveAlarmIndex = -1;
    c.InactiveAlarmIndex = 127;
    c.TransitionAlarmIndex = 61;
    c.AlertFlags = 1;
    return c;
}

TTransmitterConfiguration transmitterSample(const Instrument& instrument)
{
    TTransmitterConfiguration c;
    c.SensorName = nameFor(instrument);
    c.SensorValue = QStringLiteral("Dose rate");
    c.PhysicalUnit = QStringLiteral("uSv/h");
    c.UnitFactor = 0.001f;
    c.FormatSpecifier = 2;
    c.TransmitterLimits = {-1, 10};
    c.LowerLimitAlarmIndex = -1;
    c.UpperLimitAlarmIndex = 127;
    c.TrmtWarnLimits = {0, 5};
    c.LowerLimitWarnIndex = 3;
    c.UpperLimitWarnIndex = 4;
    c.AlertFlags = 2;
    return c;
}

// One sample serves both regulator revisions and sets fields that one or the other does not carry;
// cases() names these per revision.
TVREG_Configuration vregSample(const Instrument& instrument)
{
    TVREG_Configuration c;
    c.OperationMode = 2;
    c.RegulatorName = nameFor(instrument);
    c.InputValue = QStringLiteral("Temperature");
    c.InputUnit = QStringLiteral("degC");
    c.OutputValue = QStringLiteral("Valve");
    c.OutputUnit = QStringLiteral("%");
    c.InputCharacteristic = {tfLogarithmic, 0.5f, 2, 3, 0};
    c.OutputCharacteristic = {tfExponential, 1, 2, -0.5f, 4};
    c.RegulatorCharacteristic = {1, 0.8f, 120, 2.5f};
    c.StartUpVoltage = 1.25f;
    c.LogData = 1;
    c.Tolerance = 10;
    c.OutOfRangeAlarmIndex = 12;
    c.RegInputSourceIndex = -1;
    return c;
}

TCalculatorConfiguration calculatorSample(const Instrument& instrument)
{
    TCalculatorConfiguration c;
    c.CalculatorName = nameFor(instrument);
    c.CalculatedValue = QStringLiteral("Radon potential");
    c.PhysicalUnit = QStringLiteral("kBq/m3");
    c.Formula = 13;
    // An unassigned source has to survive as kCalcSourceUnassigned among assigned ones, and only
    // {3, 1} has a result index other than 0.
    c.DataSources = {{{0, 0}, {1, 0}, {2, 0}, {3, 1}, {kCalcSourceUnassigned, 0}}};
    c.k = {1.5, 8.5, 0.0625, 1000, -2, 0};
    return c;
}

// One row of the test with the record type hidden behind std::function, so that records of
// different types fit into one vector. check has to run before reencode, which starts from the
// block that check left in the slot.
struct RoundTripCase
{
    const char* name;
    std::uint32_t type;
    std::uint32_t revision;
    std::uint64_t capability;
    // Encodes the sample into the slot, decodes it back and compares.
    std::function<void(TComponentInformation&, const Instrument&)> check;
    // Encodes what the slot's block decodes to, back into the slot.
    std::function<void(TComponentInformation&, const Instrument&)> reencode;
    // With 1 + 8 + 1 = 10 the text lies in bytes 1 to 8, its zero in byte 9, and byte 10 is the
    // first that must keep the filler.
    int textEnd; // first byte behind the zero of the first text field
};

// Binds a sample, an encoder and a decoder of one record type into a row. uncarried changes the
// expected record to what the block can hold for this revision and capability. Callers name Record
// explicitly, because it cannot be deduced from a lambda passed as a std::function.
template <typename Record>
RoundTripCase
row(const char* name, std::uint32_t type, std::uint32_t revision, std::uint64_t capability,
    Record (*sample)(const Instrument&),
    void (*encode)(const Record&, TComponentInformation&, std::uint32_t, std::uint32_t),
    void (*decode)(const TComponentInformation&, Record&, std::uint32_t, std::uint32_t),
    std::function<void(Record&)> uncarried, int textEnd)
{
    RoundTripCase c{name, type, revision, capability, {}, {}, textEnd};
    // Captures by copy, as the lambda is called after row has returned and its parameters are
    // gone.
    c.check = [=](TComponentInformation& slot, const Instrument& instrument) {
        Record original = sample(instrument);
        encode(original, slot, instrument.language, instrument.byteOrder);
        // Starts from a fresh record, so fields that the decoder skips show their initial values,
        // which uncarried has to reproduce.
        Record decoded{};
        decode(slot, decoded, instrument.language, instrument.byteOrder);
        Record expected = original;
        uncarried(expected);
        EXPECT_EQ(fields(decoded), fields(expected));
    };
    // Works without the sample: whatever the decoder leaves at its initial value must not alter
    // the block when it is encoded again.
    c.reencode = [=](TComponentInformation& slot, const Instrument& instrument) {
        Record decoded{};
        decode(slot, decoded, instrument.language, instrument.byteOrder);
        encode(decoded, slot, instrument.language, instrument.byteOrder);
    };
    return c;
}

void nothing(auto&) {}

std::vector<RoundTripCase> cases()
{
    return {
        row<TSensorConfiguration>("sensor", 2, 0, 0, sensorSample, EncodeSensorConfiguration,
                                  DecodeSensorConfiguration, nothing<TSensorConfiguration>,
                                  1 + 8 + 1),
        row<TStatusInputConfiguration>(
            "status input", 3, 0, 0, statusInputSample, EncodeStatusInputConfiguration,
            DecodeStatusInputConfiguration, nothing<TStatusInputConfiguration>, 8 + 1),
        row<TTransmitterConfiguration>(
            "transmitter", 12, 0, 0, transmitterSample, EncodeTransmitterConfiguration,
            DecodeTransmitterConfiguration, nothing<TTransmitterConfiguration>, 8 + 1),
        row<TVREG_Configuration>(
            "regulator, revision 0", 8, 0, 0, vregSample, EncodeVREGConfiguration,
            DecodeVREGConfiguration, [](TVREG_Configuration& c) { c.RegInputSourceIndex = 0; },
            1 + 8 + 1),
        row<TVREG_Configuration>(
            "regulator, revision 1", 8, 1, 0, vregSample, EncodeVREGConfiguration,
            DecodeVREGConfiguration,
            [](TVREG_Configuration& c) {
                // Revision 1 does not carry the input description, the log flag or the
                // out-of-range alarm index, so the decoded record shows their empty values
                // although the sample sets them all.
                c.InputValue.clear();
                c.InputUnit.clear();
                c.InputCharacteristic = {};
                c.LogData = 0;
                c.OutOfRangeAlarmIndex = 0;
            },
            1 + 8 + 1),
        row<TCalculatorConfiguration>("calculator", 15, 0, CalculatorCapability(5, 5),
                                      calculatorSample, EncodeCalculatorConfiguration,
                                      DecodeCalculatorConfiguration,
                                      nothing<TCalculatorConfiguration>, 8 + 1),
        row<TCalculatorConfiguration>(
            "calculator with two sources and three coefficients", 15, 0, CalculatorCapability(2, 3),
            calculatorSample, EncodeCalculatorConfiguration, DecodeCalculatorConfiguration,
            [](TCalculatorConfiguration& c) {
                // Two announced sources keep {0, 0} and {1, 0}; the other three entries, among
                // them {3, 1}, return to the initial entry.
                c.DataSources[2] = c.DataSources[3] = c.DataSources[4] = {};
                c.k[3] = c.k[4] = 0;
            },
            8 + 1),
    };
}

class BlockRoundTrip : public ::testing::TestWithParam<Instrument>
{
};

TEST_P(BlockRoundTrip, EncodedRecordsDecodeUnchanged)
{
    for (const RoundTripCase& c : cases()) {
        SCOPED_TRACE(c.name);
        auto configuration = MakeConfiguration(GetParam().byteOrder == 1 ? 4 : 2);
        AddComponent(*configuration, 0, c.type, c.capability, c.revision);
        TComponentInformation& slot = configuration->TOVR_Components[0];
        slot.ComponentConfiguration.fill(kFiller);

        c.check(slot, GetParam());
        // The first text has 8 characters; its zero byte ends it and the filler behind it stays.
        EXPECT_EQ(slot.ComponentConfiguration[static_cast<std::size_t>(c.textEnd) - 1], 0);
        EXPECT_EQ(slot.ComponentConfiguration[static_cast<std::size_t>(c.textEnd)], kFiller);

        // A copy, because reencode writes into the same block; a reference would compare the block
        // with itself.
        const TComponentConfiguration encoded = slot.ComponentConfiguration;
        c.reencode(slot, GetParam());
        EXPECT_EQ(slot.ComponentConfiguration, encoded);
    }
}

INSTANTIATE_TEST_SUITE_P(Instruments, BlockRoundTrip,
                         ::testing::Values(Instrument{0, 1}, Instrument{0, 0}, Instrument{2, 1},
                                           Instrument{2, 0}));

TEST(BlockEncoders, TextsAreCutToTheirField)
{
    auto configuration = MakeConfiguration(4);
    AddComponent(*configuration, 0, 10);
    TComponentInformation& slot = configuration->TOVR_Components[0];
    TSensorConfiguration c;
    // Twenty characters start at byte 1 and are cut after 16: the last kept one lies in byte 16
    // and the zero in byte 17.
    c.SensorName = QString(20, QLatin1Char('n'));
    c.PhysicalUnit = QStringLiteral("123456789");
    EncodeSensorConfiguration(c, slot, 0, 1);
    EXPECT_EQ(slot.ComponentConfiguration[16], 'n');
    EXPECT_EQ(slot.ComponentConfiguration[17], 0);
    // The unit is cut to 8 characters, in bytes 35 to 42; without the cut, the 9 would stand here.
    EXPECT_EQ(slot.ComponentConfiguration[43], 0);
    TSensorConfiguration decoded;
    DecodeSensorConfiguration(slot, decoded, 0, 1);
    EXPECT_EQ(decoded.SensorName, QString(16, QLatin1Char('n')));
    EXPECT_EQ(decoded.PhysicalUnit, QStringLiteral("12345678"));
}

} // namespace

/*
 * Translates a transmitter's configuration between its packed byte block and
 * TTransmitterConfiguration. Decoding and encoding share one table of offsets and handle the same
 * fields, so a change to the layout has to be made in both. The unit factor can also be read
 * alone, and the result text comes from the decoded structure without touching the block.
 */
#include "evaluation/transmitter_configuration.h"

#include "core/model/codec.h"
#include "evaluation/component_block.h"

namespace {

// The fields follow each other without gaps, so each offset is the previous one plus its size:
// name 0 + 17 = 17, value 17 + 17 = 34, unit 34 + 9 = 43, then four bytes per float and one per
// byte field. Changing one size shifts everything behind it.
constexpr int kSensorNameAt = 0;
constexpr int kSensorValueAt = 17;
constexpr int kPhysicalUnitAt = 34;
constexpr int kUnitFactorAt = 43;
constexpr int kFormatSpecifierAt = 47;
constexpr int kLowerLimitAt = 48;
constexpr int kUpperLimitAt = 52;
constexpr int kLowerLimitAlarmIndexAt = 56;
constexpr int kUpperLimitAlarmIndexAt = 57;
constexpr int kLowerWarnLimitAt = 58;
constexpr int kUpperWarnLimitAt = 62;
constexpr int kLowerLimitWarnIndexAt = 66;
constexpr int kUpperLimitWarnIndexAt = 67;
constexpr int kAlertFlagsAt = 68;
constexpr int kNameSize = 17;
constexpr int kUnitSize = 9;

} // namespace

float DecodeTransmitterUnitFactor(const TComponentInformation& component, std::uint32_t byteOrder)
{
    // The full decoder calls this function too, so both ways of reading the factor agree on its
    // place and byte order.
    return GetFrameSingle(component.ComponentConfiguration, kUnitFactorAt,
                          ByteOrderFlag(byteOrder));
}

void DecodeTransmitterConfiguration(const TComponentInformation& component,
                                    TTransmitterConfiguration& configuration,
                                    std::uint32_t language, std::uint32_t byteOrder)
{
    const ConstBytes block = component.ComponentConfiguration;
    // Only the multi-byte floats depend on the byte order; the texts and single bytes are read
    // without the flag.
    const std::uint8_t flag = ByteOrderFlag(byteOrder);
    configuration.SensorName = ReadBlockText(language, block, kSensorNameAt, kNameSize);
    configuration.SensorValue = ReadBlockText(language, block, kSensorValueAt, kNameSize);
    configuration.PhysicalUnit = ReadBlockText(language, block, kPhysicalUnitAt, kUnitSize);
    configuration.UnitFactor = DecodeTransmitterUnitFactor(component, byteOrder);
    configuration.FormatSpecifier = ReadBlockByte(block, kFormatSpecifierAt);
    configuration.TransmitterLimits.LowerLimit = GetFrameSingle(block, kLowerLimitAt, flag);
    configuration.TransmitterLimits.UpperLimit = GetFrameSingle(block, kUpperLimitAt, flag);
    configuration.LowerLimitAlarmIndex = ReadBlockInt8(block, kLowerLimitAlarmIndexAt);
    configuration.UpperLimitAlarmIndex = ReadBlockInt8(block, kUpperLimitAlarmIndexAt);
    configuration.TrmtWarnLimits.LowerLimit = GetFrameSingle(block, kLowerWarnLimitAt, flag);
    configuration.TrmtWarnLimits.UpperLimit = GetFrameSingle(block, kUpperWarnLimitAt, flag);
    configuration.LowerLimitWarnIndex = ReadBlockInt8(block, kLowerLimitWarnIndexAt);
    configuration.UpperLimitWarnIndex = ReadBlockInt8(block, kUpperLimitWarnIndexAt);
    configuration.AlertFlags = ReadBlockByte(block, kAlertFlagsAt);
}

void EncodeTransmitterConfiguration(const TTransmitterConfiguration& configuration,
                                    TComponentInformation& component, std::uint32_t language,
                                    std::uint32_t byteOrder)
{
    // This is a view of the component's own bytes, so each write below changes `component` at once
    // and nothing is copied back at the end.
    const MutableBytes block = component.ComponentConfiguration;
    const std::uint8_t flag = ByteOrderFlag(byteOrder);
    WriteBlockText(configuration.SensorName, language, block, kSensorNameAt, kNameSize);
    WriteBlockText(configuration.SensorValue, language, block, kSensorValueAt, kNameSize);
    WriteBlockText(configuration.PhysicalUnit, language, block, kPhysicalUnitAt, kUnitSize);
    PutFrameSingle(block, kUnitFactorAt, flag, configuration.UnitFactor);
    WriteBlockByte(configuration.FormatSpecifier, block, kFormatSpecifierAt);
    PutFrameSingle(block, kLowerLimitAt, flag, configuration.TransmitterLimits.LowerLimit);
    PutFrameSingle(block, kUpperLimitAt, flag, configuration.TransmitterLimits.UpperLimit);
    // The signed index is stored as its two's-complement byte: -1 is written as 255. The same
    // holds for the other three indexes.
    WriteBlockByte(static_cast<std::uint8_t>(configuration.LowerLimitAlarmIndex), block,
                   kLowerLimitAlarmIndexAt);
    WriteBlockByte(static_cast<std::uint8_t>(configuration.UpperLimitAlarmIndex), block,
                   kUpperLimitAlarmIndexAt);
    PutFrameSingle(block, kLowerWarnLimitAt, flag, configuration.TrmtWarnLimits.LowerLimit);
    PutFrameSingle(block, kUpperWarnLimitAt, flag, configuration.TrmtWarnLimits.UpperLimit);
    WriteBlockByte(static_cast<std::uint8_t>(configuration.LowerLimitWarnIndex), block,
                   kLowerLimitWarnIndexAt);
    WriteBlockByte(static_cast<std::uint8_t>(configuration.UpperLimitWarnIndex), block,
                   kUpperLimitWarnIndexAt);
    WriteBlockByte(configuration.AlertFlags, block, kAlertFlagsAt);
}

int GetTransmitterResultText(std::uint8_t index, const TTransmitterConfiguration& configuration,
                             QString& name, QString& unit)
{
    // An index other than 0 gives empty texts and no error, and the returned count does not depend
    // on the index.
    name = index == 0 ? configuration.SensorValue : QString();
    unit = index == 0 ? configuration.PhysicalUnit : QString();
    return 1;
}

/*
 * Translates between the 72-byte configuration block of a sensor component and
 * TSensorConfiguration. Decoder and encoder work from the same offsets and text sizes, and each
 * turns byteOrder into the flag that the multi-byte values need, so both have to be called with
 * the same order and language for a block to read back unchanged. The full decoder takes the input
 * configuration and the calibration from the two small decoders, which keeps a single reading of
 * those fields for the result calculation and the full configuration.
 */
#include "evaluation/sensor_configuration.h"

#include "core/model/codec.h"
#include "evaluation/component_block.h"

namespace {

// The fields lie back to back: the 17 bytes of the name from 1 end at 18, the next 17 end at 35,
// the 9 of the unit end at 44, and four 4-byte coefficients run from 45 to 61. Resizing one field
// moves all that follow.
constexpr int kInputConfigurationAt = 0;
constexpr int kSensorNameAt = 1;
constexpr int kSensorValueAt = 18;
constexpr int kPhysicalUnitAt = 35;
constexpr int kTransferFunctionAt = 44;
constexpr int kCoefficientsAt = 45;
constexpr int kAlarmLevelLoAt = 61;
constexpr int kAlarmLevelHiAt = 65;
constexpr int kAlarmIndexLoAt = 69;
constexpr int kAlarmIndexHiAt = 70;
constexpr int kAlertFlagsAt = 71;
constexpr int kNameSize = 17;
constexpr int kUnitSize = 9;

} // namespace

std::uint8_t DecodeSensorInputConfiguration(const TComponentInformation& component)
{
    return ReadBlockByte(component.ComponentConfiguration, kInputConfigurationAt);
}

TSensorCalibration DecodeSensorCalibration(const TComponentInformation& component,
                                           std::uint32_t byteOrder)
{
    const ConstBytes block = component.ComponentConfiguration;
    const std::uint8_t flag = ByteOrderFlag(byteOrder);
    TSensorCalibration calibration;
    calibration.TransferFunction = ReadBlockByte(block, kTransferFunctionAt);
    // A0 to A3 sit at 45, 49, 53 and 57.
    for (int i = 0; i < 4; ++i)
        calibration.A[static_cast<std::size_t>(i)] =
            GetFrameSingle(block, static_cast<std::uint16_t>(kCoefficientsAt + 4 * i), flag);
    return calibration;
}

void DecodeSensorConfiguration(const TComponentInformation& component,
                               TSensorConfiguration& configuration, std::uint32_t language,
                               std::uint32_t byteOrder)
{
    const ConstBytes block = component.ComponentConfiguration;
    const std::uint8_t flag = ByteOrderFlag(byteOrder);
    configuration.InputConfiguration = DecodeSensorInputConfiguration(component);
    configuration.SensorName = ReadBlockText(language, block, kSensorNameAt, kNameSize);
    configuration.SensorValue = ReadBlockText(language, block, kSensorValueAt, kNameSize);
    configuration.PhysicalUnit = ReadBlockText(language, block, kPhysicalUnitAt, kUnitSize);
    configuration.SensorCalibration = DecodeSensorCalibration(component, byteOrder);
    configuration.AlarmLevelLo = GetFrameSingle(block, kAlarmLevelLoAt, flag);
    configuration.AlarmLevelHi = GetFrameSingle(block, kAlarmLevelHiAt, flag);
    configuration.AlarmIndexLo = ReadBlockInt8(block, kAlarmIndexLoAt);
    configuration.AlarmIndexHi = ReadBlockInt8(block, kAlarmIndexHiAt);
    configuration.AlertFlags = ReadBlockByte(block, kAlertFlagsAt);
}

void EncodeSensorConfiguration(const TSensorConfiguration& configuration,
                               TComponentInformation& component, std::uint32_t language,
                               std::uint32_t byteOrder)
{
    const MutableBytes block = component.ComponentConfiguration;
    const std::uint8_t flag = ByteOrderFlag(byteOrder);
    WriteBlockByte(configuration.InputConfiguration, block, kInputConfigurationAt);
    WriteBlockText(configuration.SensorName, language, block, kSensorNameAt, kNameSize);
    WriteBlockText(configuration.SensorValue, language, block, kSensorValueAt, kNameSize);
    WriteBlockText(configuration.PhysicalUnit, language, block, kPhysicalUnitAt, kUnitSize);
    WriteBlockByte(configuration.SensorCalibration.TransferFunction, block, kTransferFunctionAt);
    for (int i = 0; i < 4; ++i)
        PutFrameSingle(block, static_cast<std::uint16_t>(kCoefficientsAt + 4 * i), flag,
                       configuration.SensorCalibration.A[static_cast<std::size_t>(i)]);
    PutFrameSingle(block, kAlarmLevelLoAt, flag, configuration.AlarmLevelLo);
    PutFrameSingle(block, kAlarmLevelHiAt, flag, configuration.AlarmLevelHi);
    // The cast keeps the bit pattern, so an index of -1 is stored as 0xFF and comes back as -1
    // through the signed read in the decoder.
    WriteBlockByte(static_cast<std::uint8_t>(configuration.AlarmIndexLo), block, kAlarmIndexLoAt);
    WriteBlockByte(static_cast<std::uint8_t>(configuration.AlarmIndexHi), block, kAlarmIndexHiAt);
    WriteBlockByte(configuration.AlertFlags, block, kAlertFlagsAt);
}

// An index other than 0 clears both texts instead of leaving the caller's old ones, and the count
// of 1 is returned either way.
int GetSensorResultText(std::uint8_t index, const TSensorConfiguration& configuration,
                        QString& name, QString& unit)
{
    name = index == 0 ? configuration.SensorValue : QString();
    unit = index == 0 ? configuration.PhysicalUnit : QString();
    return 1;
}

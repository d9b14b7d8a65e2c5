/*
 * Unpacks the configuration block of an I2C sensor component into a TI2cSensorConfiguration by
 * fixed byte offsets. DecodeI2cSensorConfiguration reads the bus settings, then both channels,
 * then both steps, and takes the channel calibrations from DecodeI2cChannelCalibration, which can
 * also be called alone. Multi-byte numbers are read with the flag derived from byteOrder, texts
 * with the language. GetI2cSensorResultText reads only the decoded structure, so decoding has to
 * come first.
 */
#include "evaluation/i2c_sensor_configuration.h"

#include "core/model/codec.h"
#include "evaluation/component_block.h"

namespace {

constexpr int kSensorNameAt = 0;
constexpr int kSensorNameSize = 16; // byte 16 is not read
constexpr int kSensorAddressAt = 17;
constexpr int kAddressTypeAt = 19;
constexpr int kClockModeAt = 20;
constexpr int kNumberOfInitBytesAt = 21;
constexpr int kInitSequenceAt = 22;
// A channel takes 57 bytes (offsets 0 to 56 below), so channel 0 fills bytes 27 to 83 and channel
// 1 starts at 84.
constexpr std::array<int, kI2cChannels> kChannelAt{27, 84};
// Channel 1 ends at byte 140. A step takes seven bytes, two counts and five write bytes: 141 to
// 147 and 148 to 154.
constexpr std::array<int, 2> kStepAt{141, 148};

// Offsets inside a channel.
constexpr int kValueNameAt = 0;
constexpr int kValueNameSize = 16;
constexpr int kUnitAt = 17;
constexpr int kUnitSize = 8;
constexpr int kTransferFunctionAt = 26;
// Four singles of four bytes, offsets 27 to 42, ending right before the lower alert limit.
constexpr int kCoefficientsAt = 27;
constexpr int kLowerAlertLimitAt = 43;
constexpr int kUpperAlertLimitAt = 47;
constexpr int kUninterpretedAt = 51;
constexpr int kResultPositionAt = 53;
constexpr int kResultSizeAt = 54;
constexpr int kResultFormatAt = 55;
constexpr int kReadResultAtStepAt = 56;

// Narrows a computed offset for GetFrameSingle; the largest one used here is 84 + 47 = 131, so
// nothing is cut off.
std::uint16_t at(int position)
{
    return static_cast<std::uint16_t>(position);
}

// Copies all five bytes whatever the matching count byte says; the count is stored separately and
// decides nothing here.
TI2cWriteSequence readSequence(ConstBytes block, int position)
{
    TI2cWriteSequence sequence{};
    for (std::size_t i = 0; i < sequence.size(); ++i)
        sequence[i] = ReadBlockByte(block, position + static_cast<int>(i));
    return sequence;
}

} // namespace

TSensorCalibration DecodeI2cChannelCalibration(const TComponentInformation& component, int channel,
                                               std::uint32_t byteOrder)
{
    const ConstBytes block = component.ComponentConfiguration;
    const std::uint8_t flag = ByteOrderFlag(byteOrder);
    // at() throws std::out_of_range for a channel other than 0 or 1; a negative one becomes a huge
    // index and is caught the same way.
    const int base = kChannelAt.at(static_cast<std::size_t>(channel));
    TSensorCalibration calibration;
    calibration.TransferFunction = ReadBlockByte(block, base + kTransferFunctionAt);
    // Coefficient i lies 4 * i bytes further on: A[2] of channel 1 is read at 84 + 27 + 8 = 119.
    for (int i = 0; i < 4; ++i)
        calibration.A[static_cast<std::size_t>(i)] =
            GetFrameSingle(block, at(base + kCoefficientsAt + 4 * i), flag);
    return calibration;
}

void DecodeI2cSensorConfiguration(const TComponentInformation& component,
                                  TI2cSensorConfiguration& configuration, std::uint32_t language,
                                  std::uint32_t byteOrder)
{
    const ConstBytes block = component.ComponentConfiguration;
    const std::uint8_t flag = ByteOrderFlag(byteOrder);
    configuration.SensorName = ReadBlockText(language, block, kSensorNameAt, kSensorNameSize);
    // The cast makes the value signed before it widens to 32 bits, so raw 0xFFFF is stored as -1.
    configuration.BusConfiguration.SensorAddress =
        static_cast<std::int16_t>(ReadFrameInt16(block, kSensorAddressAt, flag));
    configuration.BusConfiguration.AddressType = ReadBlockByte(block, kAddressTypeAt);
    configuration.BusConfiguration.ClockMode = ReadBlockByte(block, kClockModeAt);
    configuration.NumberOfInitBytes = ReadBlockByte(block, kNumberOfInitBytesAt);
    configuration.InitSequence = readSequence(block, kInitSequenceAt);

    for (int c = 0; c < kI2cChannels; ++c) {
        const int base = kChannelAt[static_cast<std::size_t>(c)];
        TI2cChannel& channel = configuration.I2cChannelarray[static_cast<std::size_t>(c)];
        channel.ValueName = ReadBlockText(language, block, base + kValueNameAt, kValueNameSize);
        channel.Unit = ReadBlockText(language, block, base + kUnitAt, kUnitSize);
        // Uses the same function as a stand-alone calibration request, so both give the same
        // coefficients.
        channel.Calibration = DecodeI2cChannelCalibration(component, c, byteOrder);
        channel.LowerAlertLimit = GetFrameSingle(block, at(base + kLowerAlertLimitAt), flag);
        channel.UpperAlertLimit = GetFrameSingle(block, at(base + kUpperAlertLimitAt), flag);
        channel.UninterpretedBytes = {ReadBlockByte(block, base + kUninterpretedAt),
                                      ReadBlockByte(block, base + kUninterpretedAt + 1)};
        channel.ResultPosition = ReadBlockByte(block, base + kResultPositionAt);
        channel.ResultSize = ReadBlockByte(block, base + kResultSizeAt);
        channel.ResultFormat = ReadBlockByte(block, base + kResultFormatAt);
        channel.ReadResultAtStep = ReadBlockByte(block, base + kReadResultAtStepAt);
    }

    for (std::size_t s = 0; s < configuration.I2cStep.size(); ++s) {
        TI2cStep& step = configuration.I2cStep[s];
        step.NumberOfWriteBytes = ReadBlockByte(block, kStepAt[s]);
        step.NumberOfReadBytes = ReadBlockByte(block, kStepAt[s] + 1);
        step.WriteSequence = readSequence(block, kStepAt[s] + 2);
    }
}

int GetI2cSensorResultText(std::uint8_t index, const TI2cSensorConfiguration& configuration,
                           QString& name, QString& unit)
{
    if (index < kI2cChannels) {
        name = configuration.I2cChannelarray[index].ValueName;
        unit = configuration.I2cChannelarray[index].Unit;
    } else {
        name.clear();
        unit.clear();
    }
    // The count is returned for an index out of range too.
    return kI2cChannels;
}

/*
 * Converts a sensor configuration to and from a byte image of fixed layout, and loads and saves
 * that image. Encoding and decoding use the same offset constants, so moving a field means
 * changing one number, but adding one means touching both directions. Channels are handled by a
 * helper pair that gets the channel's start and adds offsets within it. Neither direction compares
 * the values with the limits of the dialog; they pass through as they are.
 */
#include "modules/i2c_file.h"

#include <algorithm>

namespace {

// The sensor name fills bytes 0 to 255: its length byte and room for 255 characters. The address
// takes the four bytes from here to 259.
constexpr int kAddressAt = 256;
constexpr int kAddressTypeAt = 260;
constexpr int kClockModeAt = 261;
constexpr int kInitCountAt = 264;
constexpr int kInitSequenceAt = 265;
// The init sequence ends at 269, and bytes 270 and 271 are padding.
constexpr int kChannelsAt = 272;
// 272 + 2 * 548 = 1368, which is exactly where the steps begin. A third channel would overwrite
// them unless kStepsAt and the file size moved as well.
constexpr int kChannelSize = 548;
constexpr int kStepsAt = 1368;
// Two count bytes and a sequence of five. Two steps end at 1382, leaving two padding bytes up to
// the file size.
constexpr int kStepSize = 7;

// Offsets inside a channel.
constexpr int kUnitAt = 256;
constexpr int kTransferFunctionAt = 512;
// Bytes 513 to 515 are skipped, so the floats start at a multiple of four. The four coefficients
// lie at 516, 520, 524 and 528, directly before the lower alert limit.
constexpr int kCoefficientsAt = 516;
constexpr int kLowerAlertAt = 532;
constexpr int kUpperAlertAt = 536;
constexpr int kUninterpretedAt = 540;
constexpr int kResultPositionAt = 542;
constexpr int kResultSizeAt = 543;
constexpr int kResultFormatAt = 544;
constexpr int kReadStepAt = 545;

// Stores the whole array whatever the count beside it says, so bytes behind the used ones survive
// a save and a load. The copy itself checks no bounds, hence the range test first.
void putSequence(MutableBytes out, int at, const TI2cWriteSequence& sequence)
{
    RequireRange(out.size(), at, int(sequence.size()));
    std::copy(sequence.begin(), sequence.end(), out.begin() + at);
}

TI2cWriteSequence getSequence(ConstBytes in, int at)
{
    TI2cWriteSequence sequence{};
    RequireRange(in.size(), at, int(sequence.size()));
    std::copy_n(in.begin() + at, sequence.size(), sequence.begin());
    return sequence;
}

void putSingle(MutableBytes out, int at, float value)
{
    // The offset is narrowed to 16 bits, so this works only up to 65535; the highest one used here
    // is 820 + 536 = 1356.
    PutFrameSingle(out, std::uint16_t(at), kLittleEndian, value);
}

// Without the plausibility check: a file keeps whatever bits it was given.
float getSingle(ConstBytes in, int at)
{
    return GetFrameSingle(in, std::uint16_t(at), kLittleEndian);
}

// `at` is the channel's start in the file: 272 for the first and 820 for the second, whose unit
// therefore lies at 820 + 256 = 1076.
void encodeChannel(const TI2cChannel& channel, MutableBytes out, int at)
{
    PutShortString(out, at, channel.ValueName);
    PutShortString(out, at + kUnitAt, channel.Unit);
    PutRecordByte(out, at + kTransferFunctionAt, channel.Calibration.TransferFunction);
    for (std::size_t i = 0; i < channel.Calibration.A.size(); ++i)
        putSingle(out, at + kCoefficientsAt + 4 * int(i), channel.Calibration.A[i]);
    putSingle(out, at + kLowerAlertAt, channel.LowerAlertLimit);
    putSingle(out, at + kUpperAlertAt, channel.UpperAlertLimit);
    PutRecordByte(out, at + kUninterpretedAt, channel.UninterpretedBytes[0]);
    PutRecordByte(out, at + kUninterpretedAt + 1, channel.UninterpretedBytes[1]);
    PutRecordByte(out, at + kResultPositionAt, channel.ResultPosition);
    PutRecordByte(out, at + kResultSizeAt, channel.ResultSize);
    PutRecordByte(out, at + kResultFormatAt, channel.ResultFormat);
    PutRecordByte(out, at + kReadStepAt, channel.ReadResultAtStep);
}

TI2cChannel decodeChannel(ConstBytes in, int at)
{
    TI2cChannel channel;
    channel.ValueName = GetShortString(in, at);
    channel.Unit = GetShortString(in, at + kUnitAt);
    channel.Calibration.TransferFunction = GetRecordByte(in, at + kTransferFunctionAt);
    for (std::size_t i = 0; i < channel.Calibration.A.size(); ++i)
        channel.Calibration.A[i] = getSingle(in, at + kCoefficientsAt + 4 * int(i));
    channel.LowerAlertLimit = getSingle(in, at + kLowerAlertAt);
    channel.UpperAlertLimit = getSingle(in, at + kUpperAlertAt);
    channel.UninterpretedBytes = {GetRecordByte(in, at + kUninterpretedAt),
                                  GetRecordByte(in, at + kUninterpretedAt + 1)};
    channel.ResultPosition = GetRecordByte(in, at + kResultPositionAt);
    channel.ResultSize = GetRecordByte(in, at + kResultSizeAt);
    channel.ResultFormat = GetRecordByte(in, at + kResultFormatAt);
    channel.ReadResultAtStep = GetRecordByte(in, at + kReadStepAt);
    return channel;
}

} // namespace

QByteArray EncodeI2cFile(const TI2cSensorConfiguration& configuration)
{
    // The zero fill must come first: gaps such as bytes 262 and 263 are not written by any line
    // below. `out` refers to this array, so it must not be resized before the return.
    QByteArray bytes(kI2cFileSize, '\0');
    const MutableBytes out = BytesOf(bytes);
    PutShortString(out, 0, configuration.SensorName);
    WriteFrameInt32(std::uint32_t(configuration.BusConfiguration.SensorAddress), out, kAddressAt,
                    kLittleEndian);
    PutRecordByte(out, kAddressTypeAt, configuration.BusConfiguration.AddressType);
    PutRecordByte(out, kClockModeAt, configuration.BusConfiguration.ClockMode);
    PutRecordByte(out, kInitCountAt, configuration.NumberOfInitBytes);
    putSequence(out, kInitSequenceAt, configuration.InitSequence);
    for (int k = 0; k < kI2cChannels; ++k)
        encodeChannel(configuration.I2cChannelarray[std::size_t(k)], out,
                      kChannelsAt + k * kChannelSize);
    for (std::size_t s = 0; s < configuration.I2cStep.size(); ++s) {
        const TI2cStep& step = configuration.I2cStep[s];
        const int at = kStepsAt + int(s) * kStepSize;
        PutRecordByte(out, at, step.NumberOfWriteBytes);
        PutRecordByte(out, at + 1, step.NumberOfReadBytes);
        putSequence(out, at + 2, step.WriteSequence);
    }
    return bytes;
}

// The length test covers every fixed offset below, the last of which ends at 1382. A longer input
// is accepted and what follows byte 1383 is ignored.
std::optional<TI2cSensorConfiguration> DecodeI2cFile(const QByteArray& bytes)
{
    if (bytes.size() < kI2cFileSize)
        return std::nullopt;
    const ConstBytes in = BytesOf(bytes);
    TI2cSensorConfiguration configuration;
    configuration.SensorName = GetShortString(in, 0);
    // The address travels as an unsigned number and is cast back here, so the -1 that the dialog
    // stores for an unreadable address returns as -1.
    configuration.BusConfiguration.SensorAddress =
        static_cast<std::int32_t>(ReadFrameInt32(in, kAddressAt, kLittleEndian));
    configuration.BusConfiguration.AddressType = GetRecordByte(in, kAddressTypeAt);
    configuration.BusConfiguration.ClockMode = GetRecordByte(in, kClockModeAt);
    configuration.NumberOfInitBytes = GetRecordByte(in, kInitCountAt);
    configuration.InitSequence = getSequence(in, kInitSequenceAt);
    for (int k = 0; k < kI2cChannels; ++k)
        configuration.I2cChannelarray[std::size_t(k)] =
            decodeChannel(in, kChannelsAt + k * kChannelSize);
    for (std::size_t s = 0; s < configuration.I2cStep.size(); ++s) {
        TI2cStep& step = configuration.I2cStep[s];
        const int at = kStepsAt + int(s) * kStepSize;
        step.NumberOfWriteBytes = GetRecordByte(in, at);
        step.NumberOfReadBytes = GetRecordByte(in, at + 1);
        step.WriteSequence = getSequence(in, at + 2);
    }
    return configuration;
}

TRecordFileError LoadI2cFile(const QString& path, TI2cSensorConfiguration& configuration)
{
    return LoadRecordFile(path, kI2cFileSize, DecodeI2cFile, configuration);
}

// The image is complete before SaveRecordFile is called, so an exception while encoding leaves
// before the file is reached.
TRecordFileError SaveI2cFile(const QString& path, const TI2cSensorConfiguration& configuration)
{
    return SaveRecordFile(path, EncodeI2cFile(configuration));
}

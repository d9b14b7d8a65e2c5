/*
 * Converts a calculator configuration to and from a byte image with fixed positions, and loads or
 * saves that image as a file. Encoder and decoder use the same offsets and have to change
 * together. The generic record file functions do the file access, with the size and the decoder
 * handed to them.
 */
#include "modules/calculator_file.h"

#include <bit>

namespace {

// Each text slot spans 256 bytes, a length byte plus 255 characters, so the formula byte lands at
// 3 * 256 = 768.
constexpr int kValueAt = 256;
constexpr int kUnitAt = 512;
constexpr int kFormulaAt = 768;
constexpr int kSourcesAt = 769;
// Five sources of two bytes end at 769 + 10 = 779, and the gap up to 784 stays zero. Six
// coefficients of 8 bytes then end exactly at 832.
constexpr int kCoefficientsAt = 784;

} // namespace

QByteArray EncodeCalculatorFile(const TCalculatorConfiguration& configuration)
{
    // Starting from zeros settles every byte that no field below writes.
    QByteArray bytes(kCalculatorFileSize, '\0');
    const MutableBytes out = BytesOf(bytes);
    PutShortString(out, 0, configuration.CalculatorName);
    PutShortString(out, kValueAt, configuration.CalculatedValue);
    PutShortString(out, kUnitAt, configuration.PhysicalUnit);
    PutRecordByte(out, kFormulaAt, configuration.Formula);
    for (int i = 0; i < kCalcMaxSources; ++i) {
        const TCalcDataSource& source = configuration.DataSources[std::size_t(i)];
        // Component first, then result: X1 occupies bytes 771 and 772.
        PutRecordByte(out, kSourcesAt + 2 * i, source.ComponentIndex);
        PutRecordByte(out, kSourcesAt + 2 * i + 1, source.ResultIndex);
    }
    // The bit pattern is written as an integer, so NaN and negative zero come back unchanged.
    for (std::size_t i = 0; i < configuration.k.size(); ++i)
        WriteFrameInt64(std::bit_cast<std::uint64_t>(configuration.k[i]), out,
                        kCoefficientsAt + 8 * int(i), kLittleEndian);
    return bytes;
}

std::optional<TCalculatorConfiguration> DecodeCalculatorFile(const QByteArray& bytes)
{
    // Longer input is accepted; the offsets below stay within the first 832 bytes and the rest is
    // ignored.
    if (bytes.size() < kCalculatorFileSize)
        return std::nullopt;
    const ConstBytes in = BytesOf(bytes);
    TCalculatorConfiguration configuration;
    configuration.CalculatorName = GetShortString(in, 0);
    configuration.CalculatedValue = GetShortString(in, kValueAt);
    configuration.PhysicalUnit = GetShortString(in, kUnitAt);
    configuration.Formula = GetRecordByte(in, kFormulaAt);
    for (int i = 0; i < kCalcMaxSources; ++i)
        configuration.DataSources[std::size_t(i)] = {GetRecordByte(in, kSourcesAt + 2 * i),
                                                     GetRecordByte(in, kSourcesAt + 2 * i + 1)};
    for (std::size_t i = 0; i < configuration.k.size(); ++i)
        configuration.k[i] =
            std::bit_cast<double>(ReadFrameInt64(in, kCoefficientsAt + 8 * int(i), kLittleEndian));
    return configuration;
}

TRecordFileError LoadCalculatorFile(const QString& path, TCalculatorConfiguration& configuration)
{
    return LoadRecordFile(path, kCalculatorFileSize, DecodeCalculatorFile, configuration);
}

TRecordFileError SaveCalculatorFile(const QString& path,
                                    const TCalculatorConfiguration& configuration)
{
    return SaveRecordFile(path, EncodeCalculatorFile(configuration));
}

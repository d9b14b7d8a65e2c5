// The files that keep one editor record each ("*.i2c", "*.calc"): every codec reads back what it
// wrote, places its fields at the documented offsets, writes zeros where nothing is carried, and
// reports files it cannot open, read or write without touching what the caller holds.

#include "modules/calculator_file.h"
#include "modules/i2c_file.h"
#include "tests/core/text/qstring_printer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <bit>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <tuple>

namespace {

// Fills the record with values that expose encoding slips: a negative address, texts outside
// ASCII, fractions without an exact binary form, and array bytes beyond the counts that go with
// them. NumberOfInitBytes is 3, yet 4 and 5 follow in the sequence, and the layout expects them in
// the file as well.
TI2cSensorConfiguration i2cSample()
{
    TI2cSensorConfiguration c;
    c.SensorName = QString::fromUtf8("Feuchte °C €");
    // The euro sign is 0x80 in Windows-1252 and has no place in Latin-1, so a codec using Latin-1
    // would lose it.
    c.BusConfiguration = {-2, 1, 2};
    c.NumberOfInitBytes = 3;
    c.InitSequence = {1, 2, 255, 4, 5};
    c.I2cChannelarray[0] = {QStringLiteral("Temperature"),
                            QString::fromUtf8("°C"),
                            {tfQuadratic, {1.5f, -2, 0.1f, 1e-7f}},
                            -40,
                            85,
                            {{0xAB, 0xCD}},
                            1,
                            2,
                            3,
                            0};
    c.I2cChannelarray[1] = {QStringLiteral("Humidity"),
                            QStringLiteral("%"),
                            {tfLinear, {0, 1, 0, 0}},
                            0,
                            100,
                            {{7, 8}},
                            3,
                            2,
                            1,
                            1};
    c.I2cStep[0] = {2, 4, {0x24, 0x0B, 0, 0, 0}};
    // One byte to write, but five are given: the four 9s behind it must survive too.
    c.I2cStep[1] = {1, 8, {0xE0, 9, 9, 9, 9}};
    return c;
}

// The overloads named fields flatten a record into a tuple, which brings the equality that the
// tests need. A member left out of the tuple is not compared, so a new record member has to be
// added here as well.
auto fields(const TI2cChannel& c)
{
    return std::make_tuple(c.ValueName, c.Unit, c.Calibration.TransferFunction, c.Calibration.A,
                           c.LowerAlertLimit, c.UpperAlertLimit, c.UninterpretedBytes,
                           c.ResultPosition, c.ResultSize, c.ResultFormat, c.ReadResultAtStep);
}

auto fields(const TI2cStep& s)
{
    return std::make_tuple(s.NumberOfWriteBytes, s.NumberOfReadBytes, s.WriteSequence);
}

// This overload calls the channel and step overloads, whose return type is auto, so both must be
// defined above it.
auto fields(const TI2cSensorConfiguration& c)
{
    return std::make_tuple(c.SensorName, c.BusConfiguration.SensorAddress,
                           c.BusConfiguration.AddressType, c.BusConfiguration.ClockMode,
                           c.NumberOfInitBytes, c.InitSequence, fields(c.I2cChannelarray[0]),
                           fields(c.I2cChannelarray[1]), fields(c.I2cStep[0]),
                           fields(c.I2cStep[1]));
}

TCalculatorConfiguration calculatorSample()
{
    TCalculatorConfiguration c;
    c.CalculatorName = QString::fromUtf8("Rn-Potenzial €");
    c.CalculatedValue = QStringLiteral("Radon potential");
    c.PhysicalUnit = QStringLiteral("kBq/m3");
    c.Formula = 13;
    // One source is left unassigned and one has index 61, which appears as 0x3D in the expected
    // bytes; the unassigned one appears as 0xFF followed by 0.
    c.DataSources = {{{0, 0}, {1, 2}, {61, 0}, {3, 1}, {kCalcSourceUnassigned, 0}}};
    // -2e-300 is far below what a float can hold and would become zero if a codec narrowed the
    // factors to single precision; 0.1 would lose digits.
    c.k = {1.5, 0.1, -2e-300, 1000, -2, 7};
    return c;
}

// The sources are copied into pairs of int, since pairs compare member by member without the
// source type needing an operator of its own.
auto fields(const TCalculatorConfiguration& c)
{
    std::array<std::pair<int, int>, kCalcMaxSources> sources{};
    for (std::size_t i = 0; i < sources.size(); ++i)
        sources[i] = {c.DataSources[i].ComponentIndex, c.DataSources[i].ResultIndex};
    return std::make_tuple(c.CalculatorName, c.CalculatedValue, c.PhysicalUnit, c.Formula, sources,
                           c.k);
}

// A byte range that must hold exactly these bytes.
struct Expected
{
    int at;
    QByteArray bytes;
};

QByteArray zeros(int n)
{
    return QByteArray(n, '\0');
}

// Hides the record type behind std::function, so that one parameterised suite can run the same
// tests on records of unrelated types.
struct FileCase
{
    const char* name;
    int size;
    std::function<QByteArray()> encodeSample;
    // Decodes the bytes and compares with the sample; false when nothing was decoded.
    std::function<bool(const QByteArray&)> decodesToSample;
    std::function<TRecordFileError(const QString&)> save;
    // Loads into a record holding a marker and tells whether the marker is still there.
    std::function<std::pair<TRecordFileError, bool>(const QString&)> loadKeeps;
    // Only the ranges listed here are compared with literal bytes; padding is checked where an
    // entry spells out its zeros.
    std::vector<Expected> layout;
};

// Builds a case from the free functions of one codec. The lambdas capture the function pointers by
// value, so they stay valid after this call returns.
template <typename Record>
FileCase
fileCase(const char* name, int size, Record (*sample)(), QByteArray (*encode)(const Record&),
         std::optional<Record> (*decode)(const QByteArray&),
         TRecordFileError (*load)(const QString&, Record&),
         TRecordFileError (*save)(const QString&, const Record&), std::vector<Expected> layout)
{
    FileCase c{name, size, {}, {}, {}, {}, std::move(layout)};
    c.encodeSample = [=] { return encode(sample()); };
    // A difference from the sample is reported by EXPECT_EQ inside, while the return value tells
    // only whether decoding succeeded. The test with the short file relies on that distinction.
    c.decodesToSample = [=](const QByteArray& bytes) {
        const std::optional<Record> decoded = decode(bytes);
        if (decoded) {
            EXPECT_EQ(fields(*decoded), fields(sample()));
        }
        return decoded.has_value();
    };
    c.save = [=](const QString& path) { return save(path, sample()); };
    // The record starts out equal to the sample. The flag is therefore true when a failed load
    // leaves it alone, and also when a successful load puts the same values in.
    c.loadKeeps = [=](const QString& path) {
        Record record = sample();
        const TRecordFileError error = load(path, record);
        return std::make_pair(error, fields(record) == fields(sample()));
    };
    return c;
}

// Shifts the low byte out first, independent of the host's byte order: 0x42C80000, which is 100 as
// a float, gives 00 00 C8 42.
QByteArray le32(std::uint32_t v)
{
    QByteArray b;
    for (int i = 0; i < 4; ++i)
        b.append(char((v >> (8 * i)) & 0xFF));
    return b;
}

// Takes the bit pattern of the double, low word first: 1.5 is 0x3FF8000000000000 and gives six
// zero bytes, then F8 3F.
QByteArray le64(double d)
{
    const auto v = std::bit_cast<std::uint64_t>(d);
    return le32(std::uint32_t(v)) + le32(std::uint32_t(v >> 32));
}

// A length byte, the text, then zeros up to the field size. "%" gives 01 25 and 254 zeros, 256
// bytes in all. The text may have at most field - 1 bytes, or the count of zeros turns negative.
QByteArray shortString(const QByteArray& cp1252, int field = 256)
{
    return char(cp1252.size()) + cp1252 + zeros(field - 1 - int(cp1252.size()));
}

std::vector<FileCase> cases()
{
    // Start of the second channel: 256 bytes of name, 16 of bus and init data, and 548 for the
    // first channel. A channel is two 256-byte strings, 4 bytes for the transfer function, 16 for
    // the coefficients, 8 for the limits, 6 single bytes and 2 of padding. The steps follow at 820
    // + 548 = 1368.
    const int ch1 = 820;
    // Literals containing \x00 are passed with an explicit length, because QByteArray would
    // otherwise stop at the first zero byte. In the calculator file three 256-byte strings end at
    // 768; 11 bytes and 5 zeros bring the factors to 784, so the sixth double lies at 784 + 5 * 8
    // = 824.
    return {
        fileCase<TI2cSensorConfiguration>(
            "i2c", kI2cFileSize, i2cSample, EncodeI2cFile, DecodeI2cFile, LoadI2cFile, SaveI2cFile,
            {{0, shortString("Feuchte \xB0"
                             "C \x80")},
             {256,
              le32(0xFFFFFFFE) + "\x01\x02" + zeros(2) + "\x03\x01\x02\xFF\x04\x05" + zeros(2)},
             {ch1, shortString("Humidity") + shortString("%")},
             {ch1 + 512, QByteArray("\x00", 1) + zeros(3) + le32(0) + le32(0x3F800000)},
             {ch1 + 532, le32(0) + le32(0x42C80000) + "\x07\x08\x03\x02\x01\x01" + zeros(2)},
             {1368, QByteArray("\x02\x04\x24\x0B\x00\x00\x00\x01\x08\xE0\x09\x09\x09\x09", 14) +
                        zeros(2)}}),
        fileCase<TCalculatorConfiguration>(
            "calc", kCalculatorFileSize, calculatorSample, EncodeCalculatorFile,
            DecodeCalculatorFile, LoadCalculatorFile, SaveCalculatorFile,
            {{0, shortString("Rn-Potenzial \x80")},
             {512, shortString("kBq/m3")},
             {768, QByteArray("\x0D\x00\x00\x01\x02\x3D\x00\x03\x01\xFF\x00", 11) + zeros(5) +
                       le64(1.5) + le64(0.1)},
             {824, le64(7)}}),
    };
}

// Each test gets a temporary folder of its own, so fixed names such as "record" cannot collide
// between cases.
class RecordFiles : public ::testing::TestWithParam<FileCase>
{
protected:
    QTemporaryDir dir;
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
};

TEST_P(RecordFiles, ReadsBackWhatItWroteWithFieldsAtTheirOffsetsAndZerosElsewhere)
{
    const FileCase& c = GetParam();
    const QByteArray bytes = c.encodeSample();
    ASSERT_EQ(bytes.size(), c.size);
    EXPECT_TRUE(c.decodesToSample(bytes));
    // Hex text makes a mismatch readable. If a range ran past the end, mid would return fewer
    // bytes and the comparison would fail.
    for (const Expected& e : c.layout)
        EXPECT_EQ(bytes.mid(e.at, e.bytes.size()).toHex(' '), e.bytes.toHex(' ')) << "at " << e.at;
}

TEST_P(RecordFiles, SavesAndLoadsThroughTheFile)
{
    const FileCase& c = GetParam();
    ASSERT_EQ(c.save(path("record")), TRecordFileError::None);
    QFile file(path("record"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Compares the whole file, so anything added before or after the record would be noticed.
    EXPECT_EQ(file.readAll(), c.encodeSample());
    // Bytes after the record are ignored.
    QFile longer(path("longer"));
    ASSERT_TRUE(longer.open(QIODevice::WriteOnly));
    longer.write(c.encodeSample() + "tail");
    // Closing flushes the buffered bytes; without it the load could see an incomplete file.
    longer.close();
    EXPECT_EQ(c.loadKeeps(path("longer")), std::make_pair(TRecordFileError::None, true));
}

TEST_P(RecordFiles, ReportsFilesItCannotUseAndKeepsTheRecord)
{
    const FileCase& c = GetParam();
    QFile shortFile(path("short"));
    ASSERT_TRUE(shortFile.open(QIODevice::WriteOnly));
    // One byte less than the record is the tightest case of a file that must be refused.
    shortFile.write(c.encodeSample().left(c.size - 1));
    shortFile.close();
    EXPECT_FALSE(c.decodesToSample(c.encodeSample().left(c.size - 1)));
    EXPECT_EQ(c.loadKeeps(path("short")), std::make_pair(TRecordFileError::TooShort, true));
    EXPECT_EQ(c.loadKeeps(path("missing")), std::make_pair(TRecordFileError::CannotOpen, true));

    // A folder stands where the file should go: nothing can be written, and nothing is lost.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("taken")));
    EXPECT_EQ(c.save(path("taken")), TRecordFileError::CannotWrite);
    // Saving does not create missing parent folders; it reports the same error as for a blocked
    // target.
    EXPECT_EQ(c.save(path("no/such/folder/file")), TRecordFileError::CannotWrite);
    EXPECT_TRUE(QDir(path("taken")).exists());
}

// The name becomes part of the test's name, where GoogleTest takes only letters, digits and
// underscores and wants no duplicates.
INSTANTIATE_TEST_SUITE_P(Codecs, RecordFiles, ::testing::ValuesIn(cases()),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(RecordFileMessages, NameWhatFailed)
{
    // No error gives an empty text.
    EXPECT_EQ(RecordFileErrorText(TRecordFileError::None), QString());
    EXPECT_EQ(RecordFileErrorText(TRecordFileError::CannotOpen),
              QStringLiteral("I/O Error, file could not be opened"));
    EXPECT_EQ(RecordFileErrorText(TRecordFileError::CannotWrite),
              QStringLiteral("I/O Error, file could not be saved"));
}

} // namespace

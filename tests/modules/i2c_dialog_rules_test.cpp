// The I2C dialog's checks: byte sequences, the order of the messages, the reading of numbers
// in the grids, and the result-position check that must not run on a read count that failed.

#include "core/text/format_settings.h"
#include "modules/i2c_dialog_rules.h"
#include "tests/core/text/qstring_printer.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// Checks the I2C dialog's rules from the single byte sequence up to the whole set of fields. A
// valid record is turned into field texts, a case spoils one or more of them, and reading the
// fields back gives one message, or an empty one on success. When several entries are wrong, the
// last failed check decides the message, so the order of the checks is part of the tested
// behaviour. Further tests cover the round trip, the decimal separators, and values that the
// fields have to cut or replace.
const QString kTooFew =
    QStringLiteral("Too few write bytes entered or no separator (;) after each byte");
const QString kNoByte =
    QStringLiteral("Entered number has no byte format (0..255) or spaces in input line");
const QString kTooLong =
    QStringLiteral("Sequence longer than specified or no separator (;) after last number");

struct SequenceCase
{
    int count;
    const char* text;
    QString error;
    // What the array holds afterwards, also after an error: bytes read before the fault stay in
    // it, and the rest are zero.
    TI2cWriteSequence bytes;
};

class ByteSequences : public ::testing::TestWithParam<SequenceCase>
{
};

TEST_P(ByteSequences, ParseAsTheExamplesSay)
{
    const SequenceCase& c = GetParam();
    // Zeroed first, because positions the parser leaves alone are compared with the zeros of the
    // expected array.
    TI2cWriteSequence bytes{};
    EXPECT_EQ(ParseByteSequence(c.count, QString::fromLatin1(c.text), bytes), c.error);
    EXPECT_EQ(bytes, c.bytes);
}

// A byte counts only once its separator is seen, so "10;20" stores 10 and drops 20. A count of
// zero accepts only empty text. Spaces, a minus sign and 256 are all reported as not being a byte.
INSTANTIATE_TEST_SUITE_P(
    Table, ByteSequences,
    ::testing::Values(SequenceCase{2, "10;20;", {}, {10, 20}},
                      // A missing last separator is the fault, not a sequence too long.
                      SequenceCase{2, "10;20", kTooFew, {10}},
                      SequenceCase{2, "10;20;30;", kTooLong, {10, 20}}, SequenceCase{0, "", {}, {}},
                      SequenceCase{0, "1;", kTooLong, {}},
                      SequenceCase{3, "1;256;3;", kNoByte, {1}},
                      SequenceCase{2, "1; 2 ;", kNoByte, {1}},
                      SequenceCase{2, "-1;2;", kNoByte, {}},
                      // Never more than five bytes, whatever the count says.
                      SequenceCase{7, "1;2;3;4;5;", {}, {1, 2, 3, 4, 5}},
                      SequenceCase{7, "1;2;3;4;5;6;", kTooLong, {1, 2, 3, 4, 5}}));

TEST(ByteSequenceText, ShowsTheCountedBytesEachWithASeparator)
{
    EXPECT_EQ(FormatByteSequence(3, {1, 2, 3, 4, 5}), QStringLiteral("1;2;3;"));
    EXPECT_EQ(FormatByteSequence(0, {1, 2, 3, 4, 5}), QString());
    // The count is capped at the five bytes a sequence can hold, so 200 reads nothing past the
    // array.
    EXPECT_EQ(FormatByteSequence(200, {1, 2, 3, 4, 255}), QStringLiteral("1;2;3;4;255;"));
}

// The baseline has to pass every check, since each case changes only a few fields and expects the
// message for those alone. Keep the results inside their steps: channel 0 needs 2 of the 4 bytes
// read in step 0, and channel 1 ends at 2 + 2 = 4 of the 6 bytes read in step 1.
TI2cSensorConfiguration validConfiguration()
{
    TI2cSensorConfiguration c;
    c.SensorName = QStringLiteral("SHT");
    c.BusConfiguration = {68, 0, 1};
    c.NumberOfInitBytes = 2;
    c.InitSequence = {10, 20, 0, 0, 0};
    c.I2cChannelarray[0] = {QStringLiteral("T"),
                            QStringLiteral("C"),
                            {0, {-45, 0.00267033f, 0, 0}},
                            -10,
                            60,
                            {},
                            0,
                            2,
                            0,
                            0};
    c.I2cChannelarray[1] = {QStringLiteral("RH"),
                            QStringLiteral("%"),
                            {0, {0, 0.0015259f, 0, 0}},
                            0,
                            100,
                            {},
                            2,
                            2,
                            0,
                            1};
    // Two bytes to write, four to read, then the bytes to write; the write count must match the
    // sequence.
    c.I2cStep[0] = {2, 4, {0x24, 0x00}};
    c.I2cStep[1] = {1, 6, {0xE0}};
    return c;
}

struct CheckCase
{
    // Also used as the suffix of the test's name, so it must be unique and hold only letters,
    // digits or underscores.
    const char* name;
    std::function<void(TI2cDialogFields&)> edit;
    QString message;
};

class I2cChecks : public ::testing::TestWithParam<CheckCase>
{
};

TEST_P(I2cChecks, ReportTheLastFailedEntry)
{
    TI2cDialogFields fields = FillI2cConfigurationFields(validConfiguration());
    GetParam().edit(fields);
    // Starts as the valid record instead of an empty one, so that the step's earlier read count is
    // present and a check wrongly using it would show.
    TI2cSensorConfiguration read = validConfiguration();
    EXPECT_EQ(ReadI2cConfigurationFields(fields, read), GetParam().message);
}

// Builds an edit that puts one text into one grid cell. The closure runs later and keeps only the
// pointer to the text, so pass string literals or other text that lives as long as the tests.
auto cell(int channel, TI2cChannelRow row, const char* text)
{
    return [=](TI2cDialogFields& f) {
        f.Channels[std::size_t(channel)][row] = QString::fromUtf8(text);
    };
}

auto stepCell(int step, TI2cStepRow row, const char* text)
{
    return [=](TI2cDialogFields& f) { f.Steps[std::size_t(step)][row] = QString::fromUtf8(text); };
}

const QString kPosition0 =
    QStringLiteral("Result position + result size <= number of read bytes: Channel 0, Step 0");

// Single faults come first, then pairs that fix the order of the checks. Unlike a field during
// typing, the grid refuses an unfinished "1e" and an empty float. "1e39" is refused because it
// exceeds the largest single-precision value, about 3.4e38, although a double could hold it.
INSTANTIATE_TEST_SUITE_P(
    Table, I2cChecks,
    ::testing::Values(
        CheckCase{"valid", [](TI2cDialogFields&) {}, {}},
        CheckCase{"address", [](TI2cDialogFields& f) { f.Address = QStringLiteral("0x4G"); },
                  QStringLiteral("Invalid I2C address")},
        CheckCase{"initTooFew",
                  [](TI2cDialogFields& f) { f.InitSequence = QStringLiteral("10;20"); },
                  QStringLiteral("Erroneous init sequence: ") + kTooFew},
        CheckCase{"initTooLong",
                  [](TI2cDialogFields& f) { f.InitSequence = QStringLiteral("10;20;30;"); },
                  QStringLiteral("Erroneous init sequence: ") + kTooLong},
        CheckCase{"float", cell(0, i2cCalA0, "abc"), QStringLiteral("Wrong float format: Cal. A0")},
        CheckCase{"floatEmpty", cell(1, i2cUpperAlert, ""),
                  QStringLiteral("Wrong float format: Upper alert limit")},
        CheckCase{"floatPartial", cell(1, i2cCalA3, "1e"),
                  QStringLiteral("Wrong float format: Cal. A3")},
        CheckCase{"floatBeyondSingle", cell(0, i2cLowerAlert, "1e39"),
                  QStringLiteral("Wrong float format: Lower alert limit")},
        CheckCase{"integer", cell(1, i2cResultFormat, "256"),
                  QStringLiteral("Wrong integer format (0...255): Result format")},
        CheckCase{"readStep", cell(0, i2cReadStep, "3"),
                  QStringLiteral("Read result at step must be between 0 and 1")},
        CheckCase{
            "writeCount", stepCell(1, i2cWriteCount, "x"),
            QStringLiteral("Wrong integer format (0...255): Number of write bytes in step 1")},
        CheckCase{"readCountTooMany", stepCell(0, i2cReadCount, "9"),
                  QStringLiteral("Maximum number of read bytes is 8 in step 0")},
        CheckCase{"writeSequence", stepCell(1, i2cWriteSequence, "224"),
                  QStringLiteral("Erroneous write sequence in step 1: ") + kTooFew},
        CheckCase{"resultPosition",
                  [](TI2cDialogFields& f) {
                      f.Steps[0][i2cReadCount] = QStringLiteral("4");
                      // Position 2 plus size 4 ends at 6, past the 4 bytes that step 0 reads.
                      f.Channels[0][i2cResultPosition] = QStringLiteral("2");
                      f.Channels[0][i2cResultSize] = QStringLiteral("4");
                  },
                  kPosition0},
        // A read count that does not parse is reported as such; the position check does not
        // run against the count the step had before.
        CheckCase{"readCountUnparsed",
                  [](TI2cDialogFields& f) {
                      f.Steps[0][i2cReadCount] = QStringLiteral("four");
                      // Size 8 would break the position rule against the old count of 4, and that
                      // later message would hide the real fault, the word "four".
                      f.Channels[0][i2cResultSize] = QStringLiteral("8");
                  },
                  QStringLiteral("Wrong integer format (0...255): Number of read bytes in step 0")},
        // The later check's message wins over the earlier one.
        CheckCase{"lastWins",
                  [](TI2cDialogFields& f) {
                      // Both entries are faulty; the address is checked first, so its message is
                      // overwritten by the one for the channel.
                      f.Address = QStringLiteral("?");
                      f.Channels[1][i2cCalA1] = QStringLiteral("?");
                  },
                  QStringLiteral("Wrong float format: Cal. A1")},
        // Within a channel the integer rows are checked before the float rows, whatever their
        // places in the grid: a float fault above a faulty integer row is the one named.
        CheckCase{"floatAfterIntegersOfItsChannel",
                  [](TI2cDialogFields& f) {
                      f.Channels[0][i2cCalA0] = QStringLiteral("?");
                      f.Channels[0][i2cResultFormat] = QStringLiteral("?");
                  },
                  QStringLiteral("Wrong float format: Cal. A0")},
        // The read step comes last of all in its channel.
        CheckCase{"readStepAfterFloatsOfItsChannel",
                  [](TI2cDialogFields& f) {
                      f.Channels[1][i2cReadStep] = QStringLiteral("2");
                      // This fault is found first although it is set second: the order of the
                      // checks counts, not that of the edits.
                      f.Channels[1][i2cUpperAlert] = QStringLiteral("?");
                  },
                  QStringLiteral("Read result at step must be between 0 and 1")}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(I2cFields, ShowTheRecordAndReadBackUnchanged)
{
    const TI2cSensorConfiguration original = validConfiguration();
    const TI2cDialogFields fields = FillI2cConfigurationFields(original);
    EXPECT_EQ(fields.Address, QStringLiteral("68"));
    EXPECT_EQ(fields.InitSequence, QStringLiteral("10;20;"));
    // The shown digits have to be enough to rebuild the same float, which the exact comparison of
    // the coefficients below relies on.
    EXPECT_EQ(fields.Channels[0][i2cCalA1], QStringLiteral("0.00267033"));
    EXPECT_EQ(fields.Channels[1][i2cReadStep], QStringLiteral("1"));
    // Bytes are shown in decimal, so 0x24 becomes 36, and only as many as the write count says.
    EXPECT_EQ(fields.Steps[0][i2cWriteSequence], QStringLiteral("36;0;"));
    TI2cSensorConfiguration read;
    // Stops the test on a message, as comparing a record that was not fully read would only add
    // misleading failures.
    ASSERT_EQ(ReadI2cConfigurationFields(fields, read), QString());
    for (std::size_t k = 0; k < 2; ++k) {
        EXPECT_EQ(read.I2cChannelarray[k].Calibration.A, original.I2cChannelarray[k].Calibration.A);
        EXPECT_EQ(read.I2cChannelarray[k].ResultPosition,
                  original.I2cChannelarray[k].ResultPosition);
    }
    EXPECT_EQ(read.I2cStep[1].WriteSequence, original.I2cStep[1].WriteSequence);
}

TEST(I2cFields, ReadOneCommaNumberWhateverTheRegionalSeparator)
{
    // Showing follows the region while reading does not: each pass expects its own separator in
    // the text, then types one number with a comma and one with a point.
    for (const QChar separator : {QLatin1Char('.'), QLatin1Char(',')}) {
        TFormatSettings settings;
        settings.DecimalSeparator = separator;
        SetRegionalFormatSettings(settings);
        TI2cDialogFields fields = FillI2cConfigurationFields(validConfiguration());
        EXPECT_EQ(fields.Channels[0][i2cCalA1],
                  QStringLiteral("0") + separator + QStringLiteral("00267033"));
        fields.Channels[0][i2cCalA2] = QStringLiteral("1,5");
        fields.Channels[0][i2cCalA3] = QStringLiteral("2.5");
        TI2cSensorConfiguration read = validConfiguration();
        EXPECT_EQ(ReadI2cConfigurationFields(fields, read), QString());
        // Exact comparison is fine here because 1.5 and 2.5 have exact binary forms.
        EXPECT_EQ(read.I2cChannelarray[0].Calibration.A[2], 1.5f);
        EXPECT_EQ(read.I2cChannelarray[0].Calibration.A[3], 2.5f);
    }
    // The settings are process-wide; with the comma left in place, tests that expect "0.00267033"
    // would depend on the order in which they run.
    SetRegionalFormatSettings(DefaultFormatSettings());
}

TEST(I2cFields, CutNamesAndPickFirstItemsForUnknownModes)
{
    TI2cSensorConfiguration c = validConfiguration();
    // This value and the two below have no item in their lists, so each box falls back to item 0
    // instead of staying without a selection.
    c.BusConfiguration.AddressType = 2;
    c.BusConfiguration.ClockMode = 3;
    c.NumberOfInitBytes = 6;
    TI2cDialogFields fields = FillI2cConfigurationFields(c);
    EXPECT_EQ(std::make_tuple(fields.AddressMode, fields.ClockMode, fields.InitCount),
              std::make_tuple(0, 0, 0));
    // Names that are too long are cut without a message: 20 characters become 16, and a unit of 9
    // becomes 8.
    fields.SensorName = QString(20, QLatin1Char('n'));
    fields.Channels[0][i2cUnit] = QStringLiteral("123456789");
    // The init count has fallen back to zero, and a count of zero accepts only an empty sequence;
    // bytes left here would be reported as too long.
    fields.InitSequence.clear();
    TI2cSensorConfiguration read;
    EXPECT_EQ(ReadI2cConfigurationFields(fields, read), QString());
    EXPECT_EQ(read.SensorName.size(), 16);
    EXPECT_EQ(read.I2cChannelarray[0].Unit, QStringLiteral("12345678"));
}

} // namespace

// Spectrum text, compared byte for byte with checked-in files. After a deliberate change of the
// format, look at the new files and write them with:
//   MKESTRA_UPDATE_GOLDEN=1 build/test/bin/test_exports --gtest_filter='SpectrumText*'

#include "core/text/cp1252.h"
#include "exports/spectrum_export_guard.h"
#include "tests/exports/fixture/export_fixture.h"
#include "tests/exports/fixture/spectrum_fixture.h"
#include "tests/support/mkb/mkb_builder.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace export_test;

namespace {

QByteArray spectrumText(const TSpectrometerSet& set, TDateTime start, TDateTime end,
                        const TExportFormats& formats, TResultCode expected = kResultOk)
{
    return Written([&](QIODevice& device) {
        EXPECT_EQ(ExportSpectrumText(set.input(start, end), formats, device), expected);
    });
}

// The bytes have to be decoded as Windows-1252 before they are split; characters such as µ are
// single bytes there and would be damaged as UTF-8.
QStringList lines(const QByteArray& bytes)
{
    return Lines(Cp1252ToString(bytes));
}

// Lines are numbered from 1 as a reader of the file counts them.
const QString& line(const QStringList& lines, int number)
{
    return lines.at(number - 1);
}

} // namespace

TEST(SpectrumTextGolden, MatchesCheckedInFiles)
{
    const TSpectrometerSet set;
    const struct
    {
        const char* file;
        TFormatSettings settings;
    } cases[] = {{"spectra.txt", EnglishSettings()}, {"spectra_de.txt", GermanSettings()}};
    for (const auto& c : cases)
        ExpectGolden([&] { return spectrumText(set, At(10, 0), At(24, 0), Formats(c.settings)); },
                     QString::fromLatin1(c.file));
}

// The checks go by fixed line numbers, so a line added to or taken from the head fails here. With
// 22 lines ahead of the records, three records make 25.
TEST(SpectrumText, NaIModeLayoutAsTheCalibrationToolReadsIt)
{
    const QStringList l =
        lines(spectrumText(TSpectrometerSet(), At(10, 0), At(24, 0), Formats(EnglishSettings())));
    EXPECT_EQ(line(l, 3), QStringLiteral("NaI 3x3: Dose rate [µSv/h]"));
    EXPECT_EQ(line(l, 9).left(4), QStringLiteral("A0:\t"));
    EXPECT_EQ(line(l, 16), QStringLiteral("Unit scheme:\tSI conform (Bq etc.)"));
    // NaI modes have no constants: one line stands in for them.
    EXPECT_EQ(line(l, 17), line(l, 16) + QStringLiteral(" []: \t"));
    EXPECT_EQ(line(l, 18), QString());
    EXPECT_TRUE(line(l, 19).startsWith(QStringLiteral("Pulse height [mV]\t")));
    EXPECT_TRUE(line(l, 20).startsWith(QStringLiteral("Channel\t")));
    EXPECT_TRUE(line(l, 21).startsWith(QStringLiteral("Energy [keV]\t")));
    EXPECT_EQ(line(l, 22), QString());
    EXPECT_TRUE(line(l, 23).startsWith(QStringLiteral("05/03/2024 10:00:00\t601\t")));
    // 10:00, 10:10 and midnight, where the end lies: three records.
    EXPECT_EQ(l.size(), 25);
}

// Start and end are equal, which selects exactly the spectrum at 10:00.
TEST(SpectrumText, ChannelColumnsAndCompensationCounts)
{
    const QStringList l =
        lines(spectrumText(TSpectrometerSet(), At(10, 0), At(10, 0), Formats(EnglishSettings())));
    const QStringList pulse = line(l, 19).split(u'\t');
    const QStringList channel = line(l, 20).split(u'\t');
    const QStringList energy = line(l, 21).split(u'\t');
    const QStringList record = line(l, 23).split(u'\t');
    // All further cells are addressed relative to this column, since the number of columns ahead
    // of it depends on the head.
    const qsizetype spectrumColumn = channel.indexOf(QStringLiteral("SPECTRUM"));
    // Stops if the column is missing (-1) or first, because the cell before it is read below.
    ASSERT_GT(spectrumColumn, 0);
    // 256 ADC channels, 192 stored.
    EXPECT_EQ(channel.size() - spectrumColumn - 1, kStoredChannels);
    // Equal cell counts in the three head lines and the record keep each count below its channel,
    // pulse height and energy.
    EXPECT_EQ(pulse.size(), channel.size());
    EXPECT_EQ(energy.size(), channel.size());
    EXPECT_EQ(record.size(), channel.size());
    EXPECT_EQ(channel[spectrumColumn + 1], QStringLiteral("16")); // the window offset
    EXPECT_EQ(energy[spectrumColumn], QStringLiteral("[counts]"));
    EXPECT_EQ(record[spectrumColumn + 1], QStringLiteral("10"));
    // The counts rise by one from channel to channel, beginning at 10, so the last of 192 channels
    // holds 10 + 192 - 1 = 201. A shifted or shortened spectrum would end on another number.
    EXPECT_EQ(record.last(), QString::number(10 + kStoredChannels - 1));
    // Detector type 4: the compensation counts precede the empty cell.
    EXPECT_EQ(pulse[spectrumColumn - 1], QStringLiteral("Comp. Det."));
    EXPECT_EQ(record[spectrumColumn - 1], QStringLiteral("4001"));
    // The fixed position of 10:00, in degrees with six decimals.
    EXPECT_EQ(record[2], QStringLiteral("47.261700"));
    EXPECT_EQ(record[3], QStringLiteral("-11.392100"));
}

// With no spectrum to write, the file stays completely empty: not even the head is written. The
// first case lies strictly between the spectra at 10:00 and 10:10.
TEST(SpectrumText, RangeWithoutSpectrumWritesNothingAndGives19)
{
    const struct
    {
        const char* name;
        TDateTime start, end;
    } cases[] = {
        {"between two spectra", At(10, 1), At(10, 9)},
        {"end before the first value", At(9, 51), At(9, 55)},
        {"after the last", At(25, 0), At(26, 0)},
    };
    const TSpectrometerSet set;
    for (const auto& c : cases)
        EXPECT_TRUE(
            spectrumText(set, c.start, c.end, Formats(EnglishSettings()), kResultFileSaveError)
                .isEmpty())
            << c.name;

    TSpectrometerSet withoutRawData;
    // The spectra are kept in the raw data of the values. With this flag off there is nothing to
    // export, although the range does contain values.
    withoutRawData.track().BasicData = false;
    EXPECT_TRUE(spectrumText(withoutRawData, At(10, 0), At(24, 0), Formats(EnglishSettings()),
                             kResultFileSaveError)
                    .isEmpty());
}

// The guard looks at the component before anything is exported, so a counter gives its own result
// code and leaves the device untouched.
TEST(SpectrumText, GuardRefusesOtherComponents)
{
    TSpectrometerSet set;
    EXPECT_TRUE(IsSpectrometerComponent(set.module(), set.component()));
    // component() hands out a reference, so the change is seen by the later calls on the same set.
    set.component().ComponentType = ctCounter;
    EXPECT_FALSE(IsSpectrometerComponent(set.module(), set.component()));
    const QByteArray bytes = Written([&](QIODevice& device) {
        EXPECT_EQ(ExportSpectrumGuard(set.input(At(10, 0), At(24, 0)), Formats(EnglishSettings()),
                                      device),
                  kResultBackgroundExportNotSupported);
    });
    EXPECT_TRUE(bytes.isEmpty());
}

TEST(SpectrumText, SpectrumThatDoesNotFitKeepsItsLineWithEmptyCells)
{
    TSpectrometerSet set;
    // 40 bytes are too few to hold a spectrum of this set.
    const std::vector<std::uint8_t> cut(40, 1);
    set.track().Values[2].BasicData = MakeBasicData(cut);
    const QStringList l =
        lines(spectrumText(set, At(10, 0), At(10, 10), Formats(EnglishSettings())));
    const QStringList good = line(l, 23).split(u'\t');
    const QStringList broken = line(l, 24).split(u'\t');
    // The line keeps the full number of cells, so the table stays rectangular; split() keeps empty
    // cells and thus counts them.
    ASSERT_EQ(broken.size(), good.size());
    EXPECT_EQ(broken[0], QStringLiteral("05/03/2024 10:10:00"));
    // Begins at 1 because the first cell still carries the time of the record.
    for (qsizetype i = 1; i < broken.size(); ++i)
        EXPECT_EQ(broken[i], QString()) << i;
}

// The first calibration line depends on the calibration type: type 0 begins with the gain, type 1
// with the square term. Both also write the offset.
TEST(SpectrumText, EarlyRevisionsWriteTheirCalibrationTerms)
{
    const struct
    {
        std::uint8_t calibrationType;
        const char* firstTerm;
    } cases[] = {{0, "Energy gain [keV/mV]:\t"}, {1, "Energy square [keV/mV²]:\t"}};
    for (const auto& c : cases) {
        TSpectrometerSet set(5, 5);
        TComponentInformation& slot = set.component();
        TSpectrometerConfiguration configuration;
        // The configuration is stored packed in the component. It is decoded, changed in one field
        // and encoded again with the module's byte order, so the export reads the new type from
        // where it normally finds it.
        DecodeSpectrometerConfiguration(slot, configuration, 0, set.module().ByteOrder);
        configuration.CalibrationType = c.calibrationType;
        EncodeSpectrometerConfiguration(configuration, slot, 0, set.module().ByteOrder);
        const QStringList l =
            lines(spectrumText(set, At(10, 0), At(10, 0), Formats(EnglishSettings())));
        // The expected text contains ², which takes two bytes in the source string and needs
        // fromUtf8.
        EXPECT_TRUE(line(l, 9).startsWith(QString::fromUtf8(c.firstTerm)))
            << line(l, 9).toStdString();
        EXPECT_TRUE(l.contains(QStringLiteral("Energy offset [keV]:\t5")));
    }
}

// Ω does not exist in Windows-1252 and becomes a question mark; µ does and becomes the single byte
// B5.
TEST(SpectrumText, TextsGoOutInWindows1252)
{
    TSpectrometerSet set;
    set.track().TrackOrigin = QStringLiteral("Probe Ω µ");
    const QByteArray bytes = spectrumText(set, At(10, 0), At(10, 0), Formats(EnglishSettings()));
    EXPECT_TRUE(bytes.startsWith("Probe ? \xB5\r\n"));
    EXPECT_TRUE(bytes.contains("Time to peak [\xB5s]:\t2\r\n"));
}

TEST(SpectrumText, ConstantValues)
{
    TCalibrationConstants c{};
    // Multiples of 0.125 are exact in binary, so the text of the first one is 0.125 without
    // rounding.
    for (std::size_t i = 0; i < c.size(); ++i)
        c[i] = 0.125f * float(i + 1);
    // The function returns how many constants a mode has. For a mode without constants, including
    // the unknown 255, it returns 0 and leaves the text as it was.
    const struct
    {
        std::uint8_t mode;
        int count;
    } counts[] = {{0, 9},  {1, 8}, {2, 9}, {3, 16}, {4, 10},  {5, 0},  {6, 0},
                  {7, 16}, {8, 7}, {9, 4}, {10, 6}, {11, 10}, {12, 0}, {255, 0}};
    for (const auto& row : counts) {
        QString text = QStringLiteral("unchanged");
        EXPECT_EQ(GetCalibrationConstantValue(c, row.mode, 0, 0, text, EnglishSettings()),
                  row.count)
            << int(row.mode);
        EXPECT_EQ(text, row.count > 0 ? QStringLiteral("0.125") : QStringLiteral("unchanged"))
            << int(row.mode);
        // The text still holds the English result here, so the German call has to overwrite it
        // where the mode has constants.
        GetCalibrationConstantValue(c, row.mode, 0, 0, text, GermanSettings());
        EXPECT_EQ(text, row.count > 0 ? QStringLiteral("0,125") : QStringLiteral("unchanged"))
            << int(row.mode);
    }

    // Mode 3 keeps names and packed peak windows in its constants.
    TCalibrationConstants packed{};
    packed[0] = 0.0125f;
    const auto doseUnit = MkbPackedName(QStringLiteral("nSv/h"));
    // A name fills two constants, whose bits hold characters instead of a number.
    packed[1] = doseUnit[0];
    packed[2] = doseUnit[1];
    const auto peakName = MkbPackedName(QStringLiteral("Cs-137"));
    packed[6] = peakName[0];
    packed[7] = peakName[1];
    // One constant holds all three numbers of a peak window, which are read back as three separate
    // items.
    packed[8] = MkbPackedPeak(662, 80, 150);
    packed[14] = MkbPackedPeak(1461, 60, 120);
    // Items are not counted like constants: a name in two constants is one item, a peak window in
    // one constant is three. So constants 6 and 7 give item 4, constant 8 gives items 5 to 7, and
    // constant 14 gives items 13 to 15. Item 16 lies past the end and changes nothing, though the
    // count of 16 is still returned.
    const struct
    {
        int item;
        const char* text;
    } items[] = {{0, "0.0125"}, {1, "nSv/h"}, {4, "Cs-137"}, {5, "662"},  {6, "80"},
                 {7, "150"},    {13, "1461"}, {14, "60"},    {15, "120"}, {16, "unchanged"}};
    for (const auto& row : items) {
        QString text = QStringLiteral("unchanged");
        EXPECT_EQ(GetCalibrationConstantValue(packed, smNetPeakArea, 0, row.item, text,
                                              EnglishSettings()),
                  16);
        EXPECT_EQ(text, QString::fromLatin1(row.text)) << row.item;
    }
}

TEST(SpectrumText, ProgressCountsSpectraAndCancelGives15)
{
    const TSpectrometerSet set;
    RecordingProgress progress;
    Written([&](QIODevice& device) {
        EXPECT_EQ(ExportSpectrumText(set.input(At(10, 0), At(24, 0)), Formats(EnglishSettings()),
                                     device, &progress),
                  kResultOk);
    });
    // The total counts the spectra in the range (10:00, 10:10 and midnight), not all values of the
    // track, and the last report reaches it.
    EXPECT_EQ(progress.total, 3);
    EXPECT_EQ(progress.done.back(), 3);

    RecordingProgress cancelling;
    // Cancels at the first report, so the export has to react to the answer of a report and not
    // only check at the end.
    cancelling.cancelAtReport = 1;
    Written([&](QIODevice& device) {
        EXPECT_EQ(ExportSpectrumText(set.input(At(10, 0), At(24, 0)), Formats(EnglishSettings()),
                                     device, &cancelling),
                  kResultCancelled);
    });
}

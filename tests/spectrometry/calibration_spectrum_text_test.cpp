// The spectrum text files of the energy calibration tool: the three formats, the header of the
// own export found by its title, files longer than the spectrum can hold, and files that must
// not replace the spectrum shown.

#include "core/text/cp1252.h"
#include "spectrometry/calibration_spectrum_text.h"
#include "tests/core/text/qstring_printer.h"
#include "tests/spectrometry/calibration_fixture/synthetic_spectrum.h"

#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>
#include <numeric>

using namespace calibration_test;

namespace {

// Rising counts make a shift or a wrong sum visible: channel i holds first + i.
std::vector<std::int32_t> Ramp(int count, std::int32_t first = 1)
{
    std::vector<std::int32_t> counts(std::size_t(count), 0);
    std::iota(counts.begin(), counts.end(), first);
    return counts;
}

// A spectrum some earlier file left.
TCalSpectrum Previous()
{
    TCalSpectrum s;
    s.Size = 3;
    s.Offset = 7;
    s.AdcResolution = 512;
    s.RefVoltage = 1250;
    s.LifeTime = 77;
    s.Channels[0] = 5;
    // Lies beyond Size, so a test can tell whether a read touched the array past the channels in
    // use.
    s.Channels[100] = 9;
    return s;
}

// Adds no line end after the last line, unlike the fixture's writers. A list split from such a
// text already ends in an empty string, so joining it again restores the final line end.
QByteArray Text(const QStringList& lines)
{
    return StringToCp1252(lines.join(QStringLiteral("\r\n")));
}

} // namespace

// The result is the zero-based index of the field after the title, where the counts start: a title
// in field 0 gives 1. The search gives -1 once the title stands in the 30th field, or when nothing
// follows it.
TEST(FindSpectrumColumn, TitleAmongTheFirst29FieldsFollowedByATab)
{
    const auto header = [](int position, bool last) {
        QStringList fields;
        for (int i = 0; i < position; ++i)
            fields << QStringLiteral("x");
        fields << QStringLiteral("SPECTRUM");
        // Without a further field the join puts no tab after the title.
        if (!last)
            fields << QStringLiteral("0");
        return fields.join(u'\t');
    };
    const struct
    {
        const char* name;
        QString line;
        int column;
    } cases[] = {
        {"first field", header(0, false), 1},
        {"as the export writes it", header(7, false), 8},
        {"29th field", header(28, false), 29},
        {"30th field", header(29, false), -1},
        {"last field, no tab after it", header(3, true), -1},
        {"only part of a field", QStringLiteral("a\tSPECTRUMS\t1"), -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindSpectrumColumn(c.line), c.column) << c.name;
}

TEST(ReadSpectrumText, OwnExportFindsItsHeaderWhateverTheConstantLines)
{
    // A NaI mode writes one constant line, mode 8 seven: the header moves down six lines.
    for (const int constantLines : {1, 7, 16}) {
        // Starts again from the older spectrum, so no round can pass on values the round before
        // left behind.
        TCalSpectrum s = Previous();
        const TSpectrumTextRead read = ReadSpectrumText(
            OwnExportText(Ramp(192, 10), 16, 256, constantLines, 601), DefaultFormatSettings(), s);
        ASSERT_TRUE(read.loaded()) << constantLines << " " << read.Error.toStdString();
        EXPECT_EQ(read.Format, stfOwnExport);
        EXPECT_EQ(s.Size, 192);
        EXPECT_EQ(s.Offset, 16);
        EXPECT_EQ(s.AdcResolution, 256);
        EXPECT_EQ(s.RefVoltage, 2000);
        EXPECT_EQ(s.LifeTime, 601);
        EXPECT_EQ(s.Channels[0], 10);
        // The ramp starts at 10, so channel 191 holds 10 + 191 = 201.
        EXPECT_EQ(s.Channels[191], 201);
        EXPECT_EQ(s.Channels[192], 0); // nothing of the previous spectrum stays
    }
}

// Crosses two number settings with two ways of writing the same value. All four combinations must
// give 2047.5; in particular, the German thousand separator must not turn "2047.5" into 20475.
TEST(ReadSpectrumText, DecimalsOfEitherSeparatorReadInEitherLocale)
{
    TFormatSettings german;
    german.DecimalSeparator = u',';
    german.ThousandSeparator = u'.';
    QStringList lines =
        Cp1252ToString(OwnExportText(Ramp(4), 0, 64, 1, 5)).split(QStringLiteral("\r\n"));
    for (const TFormatSettings& numbers : {DefaultFormatSettings(), german}) {
        for (const QString& written : {QStringLiteral("2047.5"), QStringLiteral("2047,5")}) {
            SCOPED_TRACE(written.toStdString() + " read with " +
                         QString(numbers.DecimalSeparator).toStdString());
            lines[4] = QStringLiteral("ADC Ref.-Voltage [mV]:\t") + written;
            // The same number with an exponent, in the A1 line. Nothing checks its value here; the
            // file merely has to load with it.
            lines[9] = QStringLiteral("A1:\t") + written + QStringLiteral("E-003");
            TCalSpectrum s = Previous();
            const TSpectrumTextRead read = ReadSpectrumText(Text(lines), numbers, s);
            ASSERT_TRUE(read.loaded()) << read.Error.toStdString();
            EXPECT_EQ(s.RefVoltage, 2047.5);
        }
    }
}

TEST(ReadSpectrumText, OwnExportWithoutTitleReadsTheFixedPlaces)
{
    // An older export: no "SPECTRUM" title; line 20 is the header, the counts begin in column 13
    // of line 23.
    QStringList lines =
        Cp1252ToString(OwnExportText(Ramp(4), 0, 64, 1, 5)).split(QStringLiteral("\r\n"));
    lines[19].replace(QStringLiteral("SPECTRUM"), QStringLiteral("Counts"));
    QStringList record;
    // Thirteen fields before the counts: field 1 is the live time 300, and the 99s would show up
    // as counts if reading began too early, for instance at index 8.
    for (int i = 0; i < 13; ++i)
        record << QString::number(i == 1 ? 300 : 99);
    lines[22] =
        (record << QStringLiteral("4") << QStringLiteral("x") << QStringLiteral("6")).join(u'\t');
    TCalSpectrum s = Previous();
    ASSERT_TRUE(ReadSpectrumText(Text(lines), DefaultFormatSettings(), s).loaded());
    // The size follows the fields of the record, 16 - 13 = 3, and not the four channels of the
    // header rows.
    EXPECT_EQ(s.Size, 3);
    EXPECT_EQ(s.LifeTime, 300);
    EXPECT_EQ(s.Channels[0], 4);
    EXPECT_EQ(s.Channels[1], 0); // a count that is no number counts 0
    EXPECT_EQ(s.Channels[2], 6);
}

// Both files hold more than the 4097 channels of the spectrum. The read still succeeds, but cut()
// reports the loss and ChannelsInFile keeps the number the file had.
TEST(ReadSpectrumText, ChannelsBeyondTheSpectrumAreCutNeverStored)
{
    const struct
    {
        const char* name;
        QByteArray bytes;
        std::int64_t inFile;
        std::int32_t last; // count of channel 4096
    } cases[] = {
        {"own export of 8192 channels", OwnExportText(Ramp(8192), 0, 8192, 1, 60), 8192, 4097},
        {"ADR count 5000", AdrText(Ramp(5000), 60, false), 5000, 4097},
    };
    for (const auto& c : cases) {
        TCalSpectrum s = Previous();
        const TSpectrumTextRead read = ReadSpectrumText(c.bytes, DefaultFormatSettings(), s);
        ASSERT_TRUE(read.loaded()) << c.name;
        EXPECT_TRUE(read.cut()) << c.name;
        EXPECT_EQ(read.ChannelsInFile, c.inFile) << c.name;
        EXPECT_EQ(s.Size, kCalSpectrumChannels) << c.name;
        // The last channel, 4096, holds 4097 of the ramp 1, 2, 3, ..., which also shows that an
        // ADR file of 5000 channels is cut and not summed.
        EXPECT_EQ(s.Channels[kCalSpectrumChannels - 1], c.last) << c.name;
    }
}

// This format has a fixed size, so a file of any length gives 256 channels, and surplus lines do
// not count as cut. Resolution and reference voltage are set by the format; the written file has
// no live time, so the 77 of the earlier spectrum stays.
TEST(ReadSpectrumText, LumivantFileIs256ChannelsAndKeepsTheLiveTime)
{
    const struct
    {
        const char* name;
        int counts;
        std::int32_t channel255;
    } cases[] = {{"exactly 256", 256, 256},
                 {"short: the rest is 0", 10, 0},
                 {"5000 lines: only 256 are channels", 5000, 256}};
    for (const auto& c : cases) {
        TCalSpectrum s = Previous();
        const TSpectrumTextRead read =
            ReadSpectrumText(LumivantText(Ramp(c.counts)), DefaultFormatSettings(), s);
        ASSERT_TRUE(read.loaded()) << c.name;
        EXPECT_FALSE(read.cut()) << c.name;
        EXPECT_EQ(read.Format, stfLumivant);
        EXPECT_EQ(s.Size, 256);
        EXPECT_EQ(s.Offset, 0);
        EXPECT_EQ(s.AdcResolution, 256);
        EXPECT_EQ(s.RefVoltage, 2500);
        EXPECT_EQ(s.LifeTime, 77) << c.name;
        EXPECT_EQ(s.Channels[0], 1) << c.name;
        EXPECT_EQ(s.Channels[255], c.channel255) << c.name;
        // The first channel past the size: with 5000 lines, a reader that ran on would store 257
        // here.
        EXPECT_EQ(s.Channels[256], 0) << c.name;
    }
}

// Files of 2048 and 4096 channels both end as 1024, by adding neighbours. Counts are added, not
// averaged: the first pair of the ramp gives 3, the first four give 10, and the next groups 7 and
// 26.
TEST(ReadSpectrumText, AdrFilesSum2048And4096ChannelsInto1024)
{
    const struct
    {
        const char* name;
        int channels;
        bool info;
        std::int32_t size;
        std::int32_t channel0; // of the ramp 1, 2, 3, ...
        std::int32_t channel1;
    } cases[] = {
        {"300 channels", 300, false, 300, 1, 2},
        {"2048 in pairs", 2048, false, 1024, 1 + 2, 3 + 4},
        {"4096 in fours, after [INFO]", 4096, true, 1024, 1 + 2 + 3 + 4, 5 + 6 + 7 + 8},
    };
    for (const auto& c : cases) {
        TCalSpectrum s = Previous();
        const TSpectrumTextRead read =
            ReadSpectrumText(AdrText(Ramp(c.channels), 321, c.info), DefaultFormatSettings(), s);
        ASSERT_TRUE(read.loaded()) << c.name << " " << read.Error.toStdString();
        EXPECT_EQ(read.Format, stfAdr);
        EXPECT_EQ(s.Size, c.size) << c.name;
        // The resolution keeps the channel number of the file, so after summing it is larger than
        // Size: 2048 against 1024.
        EXPECT_EQ(s.AdcResolution, c.channels) << c.name;
        EXPECT_EQ(s.Offset, 0);
        EXPECT_EQ(s.RefVoltage, 4096);
        EXPECT_EQ(s.LifeTime, 321);
        EXPECT_EQ(s.Channels[0], c.channel0) << c.name;
        EXPECT_EQ(s.Channels[1], c.channel1) << c.name;
    }
}

// A failed read must leave the caller's spectrum whole, even when the fault lies deep in the file,
// after good header lines.
TEST(ReadSpectrumText, FilesThatDoNotReadKeepThePreviousSpectrum)
{
    QStringList badVoltage =
        Cp1252ToString(OwnExportText(Ramp(8), 0, 64, 1, 5)).split(QStringLiteral("\r\n"));
    badVoltage[4] =
        QStringLiteral("ADC Ref.-Voltage [mV]:\t2,000.5"); // no decimal separator reads it
    // Index 20 is the energy row, the last line kept. The blank line and the record at index 22
    // are gone.
    QStringList noRecord = Cp1252ToString(OwnExportText(Ramp(8), 0, 64, 1, 5))
                               .split(QStringLiteral("\r\n"))
                               .mid(0, 21);
    QStringList adrNoLifeTime =
        Cp1252ToString(AdrText(Ramp(8), 1, false)).split(QStringLiteral("\r\n"));
    // Index 8 is the LifeTime line, thanks to the padding in AdrText.
    adrNoLifeTime[8] = QStringLiteral("LifeTime\tlong");
    // In the row without channels the title is the last field of its line, with no tab after it,
    // so the title search does not find it either.
    const struct
    {
        const char* name;
        QByteArray bytes;
        TSpectrumTextFormat format;
    } cases[] = {
        {"unknown first line", Text({QStringLiteral("Spectrum"), QStringLiteral("1")}), stfUnknown},
        {"empty file", QByteArray(), stfUnknown},
        {"[INFO] of another device", Text({QStringLiteral("[INFO]"), QStringLiteral("x\tOther")}),
         stfUnknown},
        {"header number that does not convert", Text(badVoltage), stfOwnExport},
        {"export cut before its record", Text(noRecord), stfOwnExport},
        {"record without channels", OwnExportText({}, 0, 64, 1, 5), stfOwnExport},
        {"[INFO] without [CHANNELDATA]",
         Text({QStringLiteral("[INFO]"), QStringLiteral("Lumivant")}), stfLumivant},
        {"ADR live time no number", Text(adrNoLifeTime), stfAdr},
        {"ADR count 0", AdrText({}, 1, false), stfAdr},
    };
    for (const auto& c : cases) {
        TCalSpectrum s = Previous();
        const TSpectrumTextRead read = ReadSpectrumText(c.bytes, DefaultFormatSettings(), s);
        EXPECT_FALSE(read.loaded()) << c.name;
        EXPECT_EQ(read.Format, c.format) << c.name;
        // Checked as an equality, so it holds in both directions: an unrecognised file carries no
        // error text, while a recognised one that fails must carry one. Callers can tell the two
        // kinds of failure apart by Format.
        EXPECT_EQ(read.Format == stfUnknown, read.Error.isEmpty()) << c.name;
        EXPECT_EQ(s.Size, 3) << c.name;
        EXPECT_EQ(s.Offset, 7) << c.name;
        EXPECT_EQ(s.LifeTime, 77) << c.name;
        // A channel beyond Size 3: it would be 0 if the read had cleared the array before it
        // failed.
        EXPECT_EQ(s.Channels[100], 9) << c.name;
    }
}

// A negative count must be turned down before it is used as a size. Four real counts follow it, so
// the refusal comes from the number in the Channels line and not from an empty data part.
TEST(ReadSpectrumText, AdrChannelCountBelowZeroLoadsNothing)
{
    QStringList lines = Cp1252ToString(AdrText(Ramp(4), 1, false)).split(QStringLiteral("\r\n"));
    lines[9] = QStringLiteral("Channels\t-4");
    TCalSpectrum s = Previous();
    EXPECT_FALSE(ReadSpectrumText(Text(lines), DefaultFormatSettings(), s).loaded());
    EXPECT_EQ(s.Size, 3);
}

// Reads files from the source tree instead of generated text. The last row is a library file and
// no spectrum, so its expected numbers are those of Previous(); the Lumivant row likewise expects
// the old live time 77.
TEST(ReadSpectrumText, SmallFilesOfEachFormat)
{
    const struct
    {
        const char* file;
        TSpectrumTextFormat format;
        std::int32_t size, offset, adc, lifeTime;
        std::int32_t channel0, channel1;
    } cases[] = {
        {"own_export_nai.txt", stfOwnExport, 4, 16, 256, 600, 5, 120},
        // Seven constant lines: at the fixed lines 20 and 23 it would read constants.
        {"own_export_mode8.txt", stfOwnExport, 4, 16, 256, 600, 5, 120},
        {"lumivant.txt", stfLumivant, 256, 0, 256, 77, 0, 1},
        {"adr_2048_info.txt", stfAdr, 1024, 0, 2048, 600, 0 + 1, 2 + 3},
        {"NaI_Library.txt", stfUnknown, 3, 7, 512, 77, 5, 0},
    };
    // Built from the source directory given at compile time, so the test does not depend on the
    // working directory.
    const QString folder = QString::fromUtf8(MKESTRA_BUILD_SOURCE_DIR) +
                           QStringLiteral("/tests/spectrometry/data/calibration_spectra/");
    for (const auto& c : cases) {
        QFile file(folder + QString::fromLatin1(c.file));
        // ASSERT ends the whole test at the first file that does not open, so the rows after it
        // are not tried.
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.file;
        TCalSpectrum s = Previous();
        EXPECT_EQ(ReadSpectrumText(file.readAll(), DefaultFormatSettings(), s).Format, c.format)
            << c.file;
        EXPECT_EQ(s.Size, c.size) << c.file;
        EXPECT_EQ(s.Offset, c.offset) << c.file;
        EXPECT_EQ(s.AdcResolution, c.adc) << c.file;
        EXPECT_EQ(s.LifeTime, c.lifeTime) << c.file;
        EXPECT_EQ(s.Channels[0], c.channel0) << c.file;
        EXPECT_EQ(s.Channels[1], c.channel1) << c.file;
    }
}

// The track table, compared byte for byte with checked-in files. After a deliberate change of
// the format, look at the new files and write them with:
//   MKESTRA_UPDATE_GOLDEN=1 build/test/bin/test_exports --gtest_filter='TrackTable*'

#include "exports/track_table_export.h"
#include "tests/exports/fixture/export_fixture.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace export_test;

namespace {

// Runs the track table export into memory and checks the result as raw bytes, lines or single
// cells. table() exports one set and expects kResultOk; lines() then drops the mark and splits the
// text, so that indexes 0 to 6 are the headers and the values start at 7. Tests that need another
// range, a progress object or a device of their own call TextExportTracks directly. Most change a
// fresh TMidnightSet first, so no state passes from one test to the next.
QByteArray table(const TMidnightSet& set, bool withGps, const TExportFormats& formats)
{
    return Written([&](QIODevice& device) {
        EXPECT_EQ(TextExportTracks(set.range(), set.configuration.get(), withGps, formats, device),
                  kResultOk);
    });
}

// Without the byte-order mark.
QStringList lines(const QByteArray& bytes)
{
    return Lines(QString::fromUtf8(bytes.mid(3)));
}

// The tracks of the Radon/Flow example alone.
TMidnightSet radonAndFlow()
{
    TMidnightSet set;
    // Drops the tracks from the third on; the configuration stays whole, so the remaining tracks
    // still find their components.
    set.tracks.resize(2);
    return set;
}

} // namespace

TEST(TrackTableGolden, MatchesCheckedInFiles)
{
    const TMidnightSet set;
    const struct
    {
        const char* file;
        bool withGps;
        TFormatSettings settings;
    } cases[] = {
        {"table.txt", false, EnglishSettings()},
        {"table_gps.txt", true, EnglishSettings()},
        {"table_gps_de.txt", true, GermanSettings()},
    };
    for (const auto& c : cases)
        ExpectGolden([&] { return table(set, c.withGps, Formats(c.settings)); },
                     QString::fromLatin1(c.file));
}

TEST(TrackTable, FileIsUtf8WithByteOrderMarkAndCrLf)
{
    const QByteArray bytes = table(TMidnightSet(), true, Formats(EnglishSettings()));
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    // Each "\r\n" contains one "\n", so equal counts mean that no line feed stands alone:
    // "a\r\nb\n" would give 2 against 1.
    EXPECT_EQ(bytes.count("\n"), bytes.count("\r\n"));
    // The degree sign takes two bytes in UTF-8. Written as a single Latin-1 byte it would not
    // decode to this character.
    EXPECT_TRUE(QString::fromUtf8(bytes).contains(QStringLiteral(")90°")));
}

TEST(TrackTable, HeadersOfTheRadonAndFlowExample)
{
    const QStringList l = lines(table(radonAndFlow(), false, Formats(EnglishSettings())));
    EXPECT_EQ(l[0], QStringLiteral("Created at 06/03/2024 08:30:15"));
    EXPECT_EQ(l[1], QStringLiteral("Data from 05/03/2024 23:50:00 to 06/03/2024 00:10:00"));
    EXPECT_EQ(l[2], QString());
    // Flow fills two columns, AVG and ERROR. The component name stands above the first only and
    // the second cell is empty, while the track name in the next line is repeated.
    EXPECT_EQ(l[3], QStringLiteral("\tSensor 1\tPump\t"));
    EXPECT_EQ(l[4], QStringLiteral("Time stamp\tRadon\tFlow\tFlow"));
    EXPECT_EQ(l[5], QStringLiteral("\tAVG\tAVG\tERROR"));
    EXPECT_EQ(l[6], QStringLiteral("\tBq/m3\tl/min\t%"));
}

TEST(TrackTable, LineStyleGivesColumns)
{
    // The line style of a track decides how many columns it gets: one for lines and marks, two
    // with error bars, three with minimum and maximum.
    const struct
    {
        std::uint8_t style;
        const char* kinds;
    } cases[] = {
        {kLineStyleLine, "\tAVG"},
        {kLineStyleMarks, "\tAVG"},
        {kLineStyleErrorBars, "\tAVG\tERROR"},
        {kLineStyleMinMax, "\tAVG\tMIN\tMAX"},
    };
    for (const auto& c : cases) {
        TMidnightSet set;
        // With one track left, the line of kinds holds nothing but the columns of the style under
        // test.
        set.tracks.resize(1);
        set.tracks[0]->Style.LineStyle = c.style;
        // The leading tab in the expected text is the empty cell below "Time stamp". The style is
        // cast to int because a std::uint8_t would be printed as a character.
        EXPECT_EQ(lines(table(set, false, Formats(EnglishSettings())))[5],
                  QString::fromLatin1(c.kinds))
            << int(c.style);
    }
}

TEST(TrackTable, RowsMergeEqualTimesAndLeaveOthersEmpty)
{
    const QStringList l = lines(table(radonAndFlow(), false, Formats(EnglishSettings())));
    const QStringList rows = l.mid(7);
    // Radon and Flow have four values each in the range and share three times (23:50, 00:00,
    // 00:10), so 4 + 4 - 3 = 5 rows. The assertion also guards the indexes below.
    ASSERT_EQ(rows.size(), 5);
    EXPECT_EQ(rows[0], QStringLiteral("05/03/2024 23:50:00\t123.45679\t1.25\t10"));
    // A track without a value at this time leaves all its columns empty, here both of Flow's, so
    // later cells keep their place.
    EXPECT_EQ(rows[1], QStringLiteral("05/03/2024 23:55:00\t<12.5\t\t"));
    // Midnight: the date alone.
    EXPECT_EQ(rows[2], QStringLiteral("06/03/2024\t1000000\t1.5\t0"));
    EXPECT_EQ(rows[3], QStringLiteral("06/03/2024 00:05:00\t\t<1.75\t-1"));
    // Values exactly at the end belong to the range, for every track.
    EXPECT_EQ(rows[4], QStringLiteral("06/03/2024 00:10:00\t>1.2345E-6\t2\t2.5"));
}

TEST(TrackTable, ErrorColumnIsPercentOnEveryScale)
{
    // Fractions are multiplied by 100 (0.035 becomes 3.5), and a deviation already in percent is
    // written as it is. For a spectrometer the mode decides which of the two applies.
    const struct
    {
        const char* name;
        std::uint32_t componentType;
        std::uint8_t mode;
        double deviation;
        const char* cell;
    } cases[] = {
        {"counter fraction", ctCounter, 0, 0.1, "10"},
        {"alpha mode fraction", ctSpectrometer, 0, 0.035, "3.5"},
        {"gamma mode percent", ctSpectrometer, 3, 12.5, "12.5"},
        {"detection limit", ctSpectrometer, 3, -1, "-1"},
        {"no uncertainty", ctCounter, 0, 0, "0"},
    };
    for (const auto& c : cases) {
        TMidnightSet set;
        // Removes Radon so that Flow moves to the front; the resize then drops the tracks behind
        // it.
        set.tracks.erase(set.tracks.begin());
        set.tracks.resize(1);
        TTrack& flow = *set.tracks[0];
        flow.Values = {Value(At(23, 50), 4, kSpecWithUncertainty, c.deviation)};
        // The scale is taken from the component in the configuration, not from the track, so the
        // case is set up here.
        TComponentInformation& component = set.configuration->TOVR_Components[1];
        component.ComponentType = c.componentType;
        component.ComponentConfiguration[34] = c.mode;
        // Takes everything from the third cell on, after time and average. An unexpected further
        // column would therefore show up in the comparison too.
        EXPECT_EQ(lines(table(set, false, Formats(EnglishSettings())))[7].section(u'\t', 2),
                  QString::fromLatin1(c.cell))
            << c.name;
    }
}

TEST(TrackTable, RowPositionComesFromTheFirstColumnWithAFix)
{
    TMidnightSet set;
    set.tracks.resize(2);
    // At midnight Radon has a fix and Flow, the last column, has none.
    const QStringList rows = lines(table(set, true, Formats(EnglishSettings()))).mid(7);
    // If the last column decided, both position cells would be empty here.
    EXPECT_EQ(rows[2].section(u'\t', 0, 2), QStringLiteral("06/03/2024\t-33.868820\t-151.209296"));
    // No column of the row has a fix: two empty cells.
    EXPECT_EQ(rows[3].section(u'\t', 0, 2), QStringLiteral("06/03/2024 00:05:00\t\t"));
}

TEST(TrackTable, ColumnsAndHeadersAreWhatTheCardShows)
{
    // The track list says Radon is visible and Hidden is not; the card shows it the other way
    // round, in German.
    const TMidnightSet set;
    const std::vector<TShownTrack> shown = GermanCardView();
    const QStringList l = lines(Written([&](QIODevice& device) {
        EXPECT_EQ(TextExportTracks(ShownRange(set, shown), set.configuration.get(), false,
                                   Formats(GermanSettings()), device),
                  kResultOk);
    }));
    // Stops before l[7] is read if the table has no value row.
    ASSERT_GT(l.size(), 7);
    // Seven cells: one for the time, two for Pump, three for the pressure sensor and one for
    // Board. The characters < > and & are written as they are, without escaping.
    EXPECT_EQ(l[3], QStringLiteral("\tPump\t\tSensor <2>\t\t\tBoard"));
    EXPECT_EQ(l[4], QStringLiteral("Time stamp\tDurchfluss\tDurchfluss\tDruck & Temp\tDruck & "
                                   "Temp\tDruck & Temp\tHidden"));
    EXPECT_EQ(l[6], QStringLiteral("\tl/min\t%\thPa <abs.>\thPa <abs.>\thPa <abs.>\tV"));
    // The first row: Radon's value is gone, Hidden's 5 is there.
    EXPECT_EQ(l[7], QStringLiteral("05.03.2024 23:50:00\t1,25\t10\t\t\t\t5"));
}

TEST(TrackTable, RangeWithoutValuesGivesHeadersOnly)
{
    TMidnightSet set;
    TTrackRange range = set.range();
    // Hours run on past midnight: 25 is 01:00 of the second day, after the set's own range has
    // ended at 00:10.
    range.Start = At(25, 0);
    range.End = At(26, 0);
    const QByteArray bytes = Written([&](QIODevice& device) {
        EXPECT_EQ(TextExportTracks(range, set.configuration.get(), false,
                                   Formats(EnglishSettings()), device),
                  kResultOk);
    });
    // Creation time, range, an empty line and four lines of column heads. An empty range is still
    // a success.
    EXPECT_EQ(lines(bytes).size(), 7);
}

TEST(TrackTable, ProgressRunsFromZeroToTheValueCountAndCanCancel)
{
    const TMidnightSet set;
    RecordingProgress progress;
    Written([&](QIODevice& device) {
        EXPECT_EQ(TextExportTracks(set.range(), set.configuration.get(), false,
                                   Formats(EnglishSettings()), device, &progress),
                  kResultOk);
    });
    // Radon 4, Flow 4, Pressure 2 values in the range.
    EXPECT_EQ(progress.total, 10);
    ASSERT_GE(progress.done.size(), 2u);
    EXPECT_EQ(progress.done.front(), 0);
    EXPECT_EQ(progress.done.back(), 10);

    RecordingProgress cancelling;
    cancelling.cancelAtReport = 1;
    const QByteArray written = Written([&](QIODevice& device) {
        EXPECT_EQ(TextExportTracks(set.range(), set.configuration.get(), false,
                                   Formats(EnglishSettings()), device, &cancelling),
                  kResultCancelled);
    });
    // Not even the mark or the headers have reached the device. A longer table, which goes out in
    // several writes, may have sent a part before a cancel.
    EXPECT_TRUE(written.isEmpty());
}

TEST(TrackTable, RefusedWriteGives19)
{
    const TMidnightSet set;
    QBuffer readOnly;
    // QIODevice::write returns -1 on a device opened for reading only, and the export has to turn
    // that into its result code.
    readOnly.open(QIODevice::ReadOnly);
    EXPECT_EQ(TextExportTracks(set.range(), set.configuration.get(), false,
                               Formats(EnglishSettings()), readOnly),
              kResultFileSaveError);
}

TEST(TrackTable, LargeTableStreamsInBlocksWithoutBreakingLines)
{
    // Many tracks at times of their own: long rows of mostly empty cells, megabytes quickly.
    constexpr int kTracks = 200;
    constexpr int kValuesPerTrack = 60;
    TMidnightSet set;
    set.tracks.clear();
    for (int t = 0; t < kTracks; ++t) {
        auto track = std::make_unique<TTrack>();
        track->Visible = true;
        // The second i * 200 + t is different for every pair, since t stays below 200: track 5 has
        // its value 1 at second 205. No two values share a row, which gives 200 * 60 = 12000 rows.
        for (int i = 0; i < kValuesPerTrack; ++i)
            track->Values.push_back(Value(At(0, 0) + (i * kTracks + t) / 86400.0, t + i));
        set.tracks.push_back(std::move(track));
    }
    TTrackRange range = set.range();
    // The set's own range starts at 23:50, long after the last of these values at 03:19:59, so it
    // would leave them all out.
    range.Start = At(0, 0);
    range.End = At(48, 0);

    // Counts the writes that reach the device.
    struct CountingBuffer : QBuffer
    {
        int writes = 0;
        // QIODevice::write passes its data on to this virtual function, so the counter sees the
        // blocks as the export sends them.
        qint64 writeData(const char* data, qint64 size) override
        {
            ++writes;
            return QBuffer::writeData(data, size);
        }
    } device;
    device.open(QIODevice::WriteOnly);
    ASSERT_EQ(
        TextExportTracks(range, set.configuration.get(), false, Formats(EnglishSettings()), device),
        kResultOk);
    EXPECT_GT(device.writes, 1);
    const QByteArray& bytes = device.data();
    // The mark belongs to the file, not to each block.
    EXPECT_EQ(bytes.count("\xEF\xBB\xBF"), 1);
    const QStringList rows = lines(bytes).mid(7);
    ASSERT_EQ(rows.size(), kTracks * kValuesPerTrack);
    // One column per track makes 200 tabs in each row. A line torn or joined at the edge of a
    // block would have a different number.
    for (const QString& row : rows)
        ASSERT_EQ(row.count(u'\t'), kTracks) << row.toStdString();
}

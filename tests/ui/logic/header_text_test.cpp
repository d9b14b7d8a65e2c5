/*
 * Checks the page header line, the instrument page caption and the short data set identifier as
 * whole strings. Each case builds a TTOVR_FileContent in memory, passes it or its module
 * identification to the function under test and compares the result. Date settings and text
 * patterns are arguments of PageHeaderText, so a test can swap either one without touching shared
 * state.
 */
#include "core/text/datetime.h"
#include "tests/core/text/qstring_printer.h"
#include "ui/logic/header_text.h"

#include <gtest/gtest.h>

namespace {

TDateTime At(int year, int month, int day, int hour, int minute, int second)
{
    return EncodeDateTime({year, month, day, hour, minute, second, 0});
}

// The content holds a single track, so its two time stamps are the whole period of the data set.
// Equal stamps make the header show one instant, different ones a range.
TTOVR_FileContent DataSet(TFileSourceType source, const QString& file, TDateTime first,
                          TDateTime last)
{
    TTOVR_FileContent content = NewFileContent();
    content.Source = source;
    content.filename = file;
    auto track = std::make_unique<TTrack>();
    track->FirstTimeStamp = first;
    track->LastTimeStamp = last;
    content.Tracks->push_back(std::move(track));
    return content;
}

// The slash in ShortDateFormat stands for DateSeparator, not for itself, so 2 January 2024 comes
// out as 02.01.2024.
TFormatSettings Regional()
{
    TFormatSettings settings;
    settings.ShortDateFormat = QStringLiteral("dd/mm/yyyy");
    settings.DateSeparator = QLatin1Char('.');
    settings.LongTimeFormat = QStringLiteral("hh:nn:ss");
    return settings;
}

} // namespace

TEST(PageHeader, ShowsPositionAndOriginOfTheActiveCard)
{
    const TDateTime morning = At(2024, 1, 2, 10, 30, 0);
    // A time stamp at exactly midnight has no time part to show, which is why the expected range
    // ends in 03.01.2024 without 00:00:00.
    const TDateTime midnight = At(2024, 1, 3, 0, 0, 0);
    // The track list exists but is empty: the header keeps position and label and leaves the
    // period blank.
    TTOVR_FileContent withoutTracks = NewFileContent();
    withoutTracks.Source = fstDevice;

    struct Case
    {
        const char* what;
        TTOVR_FileContent data;
        int position;
        int count;
        const char* expected;
    };
    const Case cases[] = {
        {"saved file", DataSet(fstDisk, "/data/a.mkb", morning, midnight), 1, 1,
         "(1/1) File: /data/a.mkb"},
        {"read-out of one instant", DataSet(fstDevice, "/tmp/t.mkb", morning, morning), 2, 3,
         "(2/3) Device: 02.01.2024 10:30:00"},
        {"read-out of a period ending at midnight",
         DataSet(fstDevice, "/tmp/t.mkb", morning, midnight), 3, 3,
         "(3/3) Device: 02.01.2024 10:30:00 - 03.01.2024"},
        {"unknown source", DataSet(fstNone, "x.mkb", morning, morning), 1, 2, "(1/2) ?: x.mkb"},
        {"no tracks", withoutTracks, 1, 1, "(1/1) Device: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PageHeaderText(&c.data, c.position, c.count, TPageHeaderTexts(), Regional()),
                  c.expected);
    }
    // Without a data set the text is empty, with not even a "(0/0)" in front.
    EXPECT_EQ(PageHeaderText(nullptr, 0, 0, TPageHeaderTexts(), Regional()), "");
}

TEST(PageHeader, UsesTheTranslatedPatternsWithTheirIndexes)
{
    // Index 1 is the first time stamp and index 2 the last. The range pattern names them in
    // reverse, so 11:00:00 must come before 10:30:00; filling by position instead of by index
    // would swap them.
    const TPageHeaderTexts german{QStringLiteral("Datei: %0:s"), QStringLiteral("Gerät: %1:s"),
                                  QStringLiteral("Gerät: %2:s bis %1:s")};
    const TTOVR_FileContent range =
        DataSet(fstDevice, "t.mkb", At(2024, 1, 2, 10, 30, 0), At(2024, 1, 2, 11, 0, 0));
    EXPECT_EQ(PageHeaderText(&range, 1, 1, german, Regional()),
              "(1/1) Gerät: 02.01.2024 11:00:00 bis 02.01.2024 10:30:00");
}

TEST(PageHeader, CaptionAndShortIdNameTheInstrument)
{
    struct Case
    {
        std::uint32_t deviceType;
        std::uint32_t deviceNumber;
        const char* moduleName;
        const char* caption;
        const char* shortID;
    };
    // 0xFFFFFFFE read as a signed 32-bit number is -2, so "5-1--2" holds a separator followed by a
    // minus sign.
    const Case cases[] = {
        {2, 123, "Probe A", "Probe A, 123", "5-2-123"},
        {4, 1234, "Cellar", "Cellar, 1234", "5-4-1234"},
        // A serial number above 32767 was widened with its sign.
        {1, 0xFFFFFFFEu, "Old", "Old, -2", "5-1--2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        TTOVR_FileContent content = NewFileContent();
        content.ModuleConfiguration->TOVR_ModuleID.DeviceType = c.deviceType;
        content.ModuleConfiguration->TOVR_ModuleID.DeviceNumber = c.deviceNumber;
        content.ModuleConfiguration->TOVR_ModuleInfo.ModuleName = c.moduleName;
        EXPECT_EQ(InstrumentPageCaption(content), c.caption);
        EXPECT_EQ(DataSetShortID(content.ModuleConfiguration->TOVR_ModuleID), c.shortID);
    }
}

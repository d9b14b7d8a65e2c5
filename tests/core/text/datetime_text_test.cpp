// Expected texts come from the Free Pascal run-time library (FormatDateTime with its default
// settings and with the settings of `germanLike`).
#include "core/text/datetime_text.h"
#include "tests/core/text/qstring_printer.h"

#include <gtest/gtest.h>
#include <limits>
#include <stdexcept>
#include <vector>

namespace {

// One pattern with its expected texts under two sets of settings. Where the two columns differ,
// the piece comes from the settings; where they agree, it is fixed by the pattern.
struct PatternCase
{
    // The length of a run of letters picks the form: "y" and "yy" give two digits of the year,
    // "yyy" and "yyyy" four; "z" gives plain milliseconds (45), "zz" and longer three digits
    // (045); "hhh" counts as "hh" and "mmmmm" as "mmmm". Capitals work like small letters. Quoted
    // text is copied without its quotes, even if the closing one is missing. An empty pattern
    // gives the same text as "c".
    const char* pattern;
    // Under the defaults '/' is written as '-', and the short date has no leading zeros and a
    // two-digit year, as in 5-1-24.
    const char* withDefaults;
    // Here '/' becomes '.', while a '-' or '.' typed in the pattern stays as it is in both
    // columns.
    const char* withGermanLike;
};

// The same list of patterns is repeated for each moment, so a new pattern needs its expected texts
// worked out for all of them.
struct MomentCases
{
    // Kept as parts and encoded in the loop, so the formatter gets a double and has to recover
    // every millisecond from it.
    DateTimeParts moment;
    std::vector<PatternCase> patterns;
};

// Settings that differ from the defaults in separators, date formats and the two half-day texts.
// The month and day names are left alone, which is why this column still reads "Friday, 5. January
// 2024".
TFormatSettings germanLike()
{
    TFormatSettings s;
    s.DateSeparator = QLatin1Char('.');
    s.TimeSeparator = QLatin1Char(':');
    // '/' stands for DateSeparator, so 5 January 2024 becomes 05.01.2024. "ddddd" and the date
    // half of "c" are written with this format.
    s.ShortDateFormat = "dd/mm/yyyy";
    // Written by "dddddd". The comma, the dot and the spaces are copied as they stand, and the
    // single "d" gives 5 and not 05.
    s.LongDateFormat = "dddd, d. mmmm yyyy";
    // Written by "t". The "mm" means minutes here because it follows the hour and a ':'.
    s.ShortTimeFormat = "hh:mm";
    // Written by "tt" and, after the short date and a space, by the time half of "c".
    s.LongTimeFormat = "hh:nn:ss";
    // Only "ampm" takes these texts: "h ampm" gives "9 vorm.", whereas "am/pm", "AM/PM" and "a/p"
    // write their own letters in the case used in the pattern.
    s.TimeAMString = "vorm.";
    s.TimePMString = "nachm.";
    return s;
}

} // namespace

// The meaning of "m" depends on what stands before it. After an hour followed by ':' or by quoted
// text it is the minute, so hh"-"mm gives 09-03 at 09:03 in January. With only a space between, as
// in "hh mm", it stays the month and gives 09 01. In "mm hh" it comes before the hour and is the
// month as well.
TEST(DateTimeText, MatchesTheRunTimeLibrary)
{
    // A half-day marker anywhere in the pattern switches its hours to the 12-hour clock, even
    // hours written before the marker: 21:30 under "hh:nn:ss AM/PM" gives 09:30:00 PM. Hours 0 and
    // 12 both become 12, told apart by the marker alone.
    const TFormatSettings german = germanLike();
    // The moments are picked for their edges: a morning with one-digit parts, an evening with 999
    // ms, midnight on a leap day, noon of day 0, and the last millisecond of the first day of year
    // 1. At midnight "c" and the empty pattern leave the time out, so the leap day gives just
    // 29-2-00, while "tt" still writes 00:00:00. Years below 1000 are filled with zeros, 0001 or
    // 01.
    const std::vector<MomentCases> cases = {
        {{2024, 1, 5, 9, 3, 7, 45},
         {
             {"yyyy-mm-dd hh:nn:ss.zzz", "2024-01-05 09:03:07.045", "2024-01-05 09:03:07.045"},
             {"yy/m/d h:n:s.z", "24-1-5 9:3:7.45", "24.1.5 9:3:7.45"},
             {"yyyymmdd'T'hhnnss", "20240105T090307", "20240105T090307"},
             {"yyyy-mm", "2024-01", "2024-01"},
             {"y", "24", "24"},
             {"yyy", "2024", "2024"},
             {"ddd dddd mmm mmmm", "Fri Friday Jan January", "Fri Friday Jan January"},
             {"c", "5-1-24 09:03:07", "05.01.2024 09:03:07"},
             {"ddddd", "5-1-24", "05.01.2024"},
             {"dddddd", "05 January 2024", "Friday, 5. January 2024"},
             {"t", "09:03", "09:03"},
             {"tt", "09:03:07", "09:03:07"},
             {"hh:mm", "09:03", "09:03"},
             {"h:m", "9:3", "9:3"},
             {"hh mm", "09 01", "09 01"},
             {"mm hh", "01 09", "01 09"},
             {"hh\"-\"mm", "09-03", "09-03"},
             {"h am/pm", "9 am", "9 am"},
             {"h AM/PM", "9 AM", "9 AM"},
             {"hh a/p", "09 a", "09 a"},
             {"h ampm", "9 AM", "9 vorm."},
             {"hh:nn:ss AM/PM", "09:03:07 AM", "09:03:07 AM"},
             {"\"abc\" 'd' -", "abc d -", "abc d -"},
             {"dd.mm.yyyy", "05.01.2024", "05.01.2024"},
             {"d/m/y", "5-1-24", "5.1.24"},
             {"zz", "045", "045"},
             {"zzzz", "045", "045"},
             {"mmmmm", "January", "January"},
             {"hhh:nnn:sss", "09:03:07", "09:03:07"},
             {"\"unterminated", "unterminated", "unterminated"},
             {"m/d hh:mm", "1-5 09:03", "1.5 09:03"},
             {"dd/mm/yyyy hh:nn", "05-01-2024 09:03", "05.01.2024 09:03"},
             {"", "5-1-24 09:03:07", "05.01.2024 09:03:07"},
             {"YYYY-MM-DD HH:NN", "2024-01-05 09:03", "2024-01-05 09:03"},
         }},
        {{2024, 12, 25, 21, 30, 0, 999},
         {
             {"yyyy-mm-dd hh:nn:ss.zzz", "2024-12-25 21:30:00.999", "2024-12-25 21:30:00.999"},
             {"yy/m/d h:n:s.z", "24-12-25 21:30:0.999", "24.12.25 21:30:0.999"},
             {"yyyymmdd'T'hhnnss", "20241225T213000", "20241225T213000"},
             {"yyyy-mm", "2024-12", "2024-12"},
             {"y", "24", "24"},
             {"yyy", "2024", "2024"},
             {"ddd dddd mmm mmmm", "Wed Wednesday Dec December", "Wed Wednesday Dec December"},
             {"c", "25-12-24 21:30:00", "25.12.2024 21:30:00"},
             {"ddddd", "25-12-24", "25.12.2024"},
             {"dddddd", "25 December 2024", "Wednesday, 25. December 2024"},
             {"t", "21:30", "21:30"},
             {"tt", "21:30:00", "21:30:00"},
             {"hh:mm", "21:30", "21:30"},
             {"h:m", "21:30", "21:30"},
             {"hh mm", "21 12", "21 12"},
             {"mm hh", "12 21", "12 21"},
             {"hh\"-\"mm", "21-30", "21-30"},
             {"h am/pm", "9 pm", "9 pm"},
             {"h AM/PM", "9 PM", "9 PM"},
             {"hh a/p", "09 p", "09 p"},
             {"h ampm", "9 PM", "9 nachm."},
             {"hh:nn:ss AM/PM", "09:30:00 PM", "09:30:00 PM"},
             {"\"abc\" 'd' -", "abc d -", "abc d -"},
             {"dd.mm.yyyy", "25.12.2024", "25.12.2024"},
             {"d/m/y", "25-12-24", "25.12.24"},
             {"zz", "999", "999"},
             {"zzzz", "999", "999"},
             {"mmmmm", "December", "December"},
             {"hhh:nnn:sss", "21:30:00", "21:30:00"},
             {"\"unterminated", "unterminated", "unterminated"},
             {"m/d hh:mm", "12-25 21:30", "12.25 21:30"},
             {"dd/mm/yyyy hh:nn", "25-12-2024 21:30", "25.12.2024 21:30"},
             {"", "25-12-24 21:30:00", "25.12.2024 21:30:00"},
             {"YYYY-MM-DD HH:NN", "2024-12-25 21:30", "2024-12-25 21:30"},
         }},
        {{2000, 2, 29, 0, 0, 0, 0},
         {
             {"yyyy-mm-dd hh:nn:ss.zzz", "2000-02-29 00:00:00.000", "2000-02-29 00:00:00.000"},
             {"yy/m/d h:n:s.z", "00-2-29 0:0:0.0", "00.2.29 0:0:0.0"},
             {"yyyymmdd'T'hhnnss", "20000229T000000", "20000229T000000"},
             {"yyyy-mm", "2000-02", "2000-02"},
             {"y", "00", "00"},
             {"yyy", "2000", "2000"},
             {"ddd dddd mmm mmmm", "Tue Tuesday Feb February", "Tue Tuesday Feb February"},
             {"c", "29-2-00", "29.02.2000"},
             {"ddddd", "29-2-00", "29.02.2000"},
             {"dddddd", "29 February 2000", "Tuesday, 29. February 2000"},
             {"t", "00:00", "00:00"},
             {"tt", "00:00:00", "00:00:00"},
             {"hh:mm", "00:00", "00:00"},
             {"h:m", "0:0", "0:0"},
             {"hh mm", "00 02", "00 02"},
             {"mm hh", "02 00", "02 00"},
             {"hh\"-\"mm", "00-00", "00-00"},
             {"h am/pm", "12 am", "12 am"},
             {"h AM/PM", "12 AM", "12 AM"},
             {"hh a/p", "12 a", "12 a"},
             {"h ampm", "12 AM", "12 vorm."},
             {"hh:nn:ss AM/PM", "12:00:00 AM", "12:00:00 AM"},
             {"\"abc\" 'd' -", "abc d -", "abc d -"},
             {"dd.mm.yyyy", "29.02.2000", "29.02.2000"},
             {"d/m/y", "29-2-00", "29.2.00"},
             {"zz", "000", "000"},
             {"zzzz", "000", "000"},
             {"mmmmm", "February", "February"},
             {"hhh:nnn:sss", "00:00:00", "00:00:00"},
             {"\"unterminated", "unterminated", "unterminated"},
             {"m/d hh:mm", "2-29 00:00", "2.29 00:00"},
             {"dd/mm/yyyy hh:nn", "29-02-2000 00:00", "29.02.2000 00:00"},
             {"", "29-2-00", "29.02.2000"},
             {"YYYY-MM-DD HH:NN", "2000-02-29 00:00", "2000-02-29 00:00"},
         }},
        {{1899, 12, 30, 12, 0, 0, 0},
         {
             {"yyyy-mm-dd hh:nn:ss.zzz", "1899-12-30 12:00:00.000", "1899-12-30 12:00:00.000"},
             {"yy/m/d h:n:s.z", "99-12-30 12:0:0.0", "99.12.30 12:0:0.0"},
             {"yyyymmdd'T'hhnnss", "18991230T120000", "18991230T120000"},
             {"yyyy-mm", "1899-12", "1899-12"},
             {"y", "99", "99"},
             {"yyy", "1899", "1899"},
             {"ddd dddd mmm mmmm", "Sat Saturday Dec December", "Sat Saturday Dec December"},
             {"c", "30-12-99 12:00:00", "30.12.1899 12:00:00"},
             {"ddddd", "30-12-99", "30.12.1899"},
             {"dddddd", "30 December 1899", "Saturday, 30. December 1899"},
             {"t", "12:00", "12:00"},
             {"tt", "12:00:00", "12:00:00"},
             {"hh:mm", "12:00", "12:00"},
             {"h:m", "12:0", "12:0"},
             {"hh mm", "12 12", "12 12"},
             {"mm hh", "12 12", "12 12"},
             {"hh\"-\"mm", "12-00", "12-00"},
             {"h am/pm", "12 pm", "12 pm"},
             {"h AM/PM", "12 PM", "12 PM"},
             {"hh a/p", "12 p", "12 p"},
             {"h ampm", "12 PM", "12 nachm."},
             {"hh:nn:ss AM/PM", "12:00:00 PM", "12:00:00 PM"},
             {"\"abc\" 'd' -", "abc d -", "abc d -"},
             {"dd.mm.yyyy", "30.12.1899", "30.12.1899"},
             {"d/m/y", "30-12-99", "30.12.99"},
             {"zz", "000", "000"},
             {"zzzz", "000", "000"},
             {"mmmmm", "December", "December"},
             {"hhh:nnn:sss", "12:00:00", "12:00:00"},
             {"\"unterminated", "unterminated", "unterminated"},
             {"m/d hh:mm", "12-30 12:00", "12.30 12:00"},
             {"dd/mm/yyyy hh:nn", "30-12-1899 12:00", "30.12.1899 12:00"},
             {"", "30-12-99 12:00:00", "30.12.1899 12:00:00"},
             {"YYYY-MM-DD HH:NN", "1899-12-30 12:00", "1899-12-30 12:00"},
         }},
        {{1, 1, 1, 23, 59, 59, 999},
         {
             {"yyyy-mm-dd hh:nn:ss.zzz", "0001-01-01 23:59:59.999", "0001-01-01 23:59:59.999"},
             {"yy/m/d h:n:s.z", "01-1-1 23:59:59.999", "01.1.1 23:59:59.999"},
             {"yyyymmdd'T'hhnnss", "00010101T235959", "00010101T235959"},
             {"yyyy-mm", "0001-01", "0001-01"},
             {"y", "01", "01"},
             {"yyy", "0001", "0001"},
             {"ddd dddd mmm mmmm", "Mon Monday Jan January", "Mon Monday Jan January"},
             {"c", "1-1-01 23:59:59", "01.01.0001 23:59:59"},
             {"ddddd", "1-1-01", "01.01.0001"},
             {"dddddd", "01 January 0001", "Monday, 1. January 0001"},
             {"t", "23:59", "23:59"},
             {"tt", "23:59:59", "23:59:59"},
             {"hh:mm", "23:59", "23:59"},
             {"h:m", "23:59", "23:59"},
             {"hh mm", "23 01", "23 01"},
             {"mm hh", "01 23", "01 23"},
             {"hh\"-\"mm", "23-59", "23-59"},
             {"h am/pm", "11 pm", "11 pm"},
             {"h AM/PM", "11 PM", "11 PM"},
             {"hh a/p", "11 p", "11 p"},
             {"h ampm", "11 PM", "11 nachm."},
             {"hh:nn:ss AM/PM", "11:59:59 PM", "11:59:59 PM"},
             {"\"abc\" 'd' -", "abc d -", "abc d -"},
             {"dd.mm.yyyy", "01.01.0001", "01.01.0001"},
             {"d/m/y", "1-1-01", "1.1.01"},
             {"zz", "999", "999"},
             {"zzzz", "999", "999"},
             {"mmmmm", "January", "January"},
             {"hhh:nnn:sss", "23:59:59", "23:59:59"},
             {"\"unterminated", "unterminated", "unterminated"},
             {"m/d hh:mm", "1-1 23:59", "1.1 23:59"},
             {"dd/mm/yyyy hh:nn", "01-01-0001 23:59", "01.01.0001 23:59"},
             {"", "1-1-01 23:59:59", "01.01.0001 23:59:59"},
             {"YYYY-MM-DD HH:NN", "0001-01-01 23:59", "0001-01-01 23:59"},
         }},
    };
    for (const auto& m : cases) {
        // Encoded once per moment; both calls below format the same double, so a difference
        // between the columns cannot come from the value.
        const TDateTime value = EncodeDateTime(m.moment);
        for (const auto& p : m.patterns) {
            // Many rows share a pattern, so the trace names the moment too. The brackets keep the
            // empty pattern visible.
            SCOPED_TRACE(testing::Message()
                         << m.moment.year << "-" << m.moment.month << "-" << m.moment.day << " "
                         << m.moment.hour << " [" << p.pattern << "]");
            // Called without settings, so this column holds only while the defaults are in force;
            // a test that changes the regional settings has to put them back.
            EXPECT_EQ(FormatDateTime(p.pattern, value), p.withDefaults);
            EXPECT_EQ(FormatDateTime(p.pattern, value, german), p.withGermanLike);
        }
    }
}

TEST(DateTimeText, WritesTheStandardTexts)
{
    const TFormatSettings german = germanLike();
    // The 45 ms show which functions drop the fraction: the regional texts end in 09:03:07, the
    // ISO text in 07.045.
    const TDateTime morning = EncodeDateTime({2024, 1, 5, 9, 3, 7, 45});
    // A date alone is midnight, for which DateTimeToStr writes no time at all, like the pattern
    // "c".
    const TDateTime midnight = EncodeDate(2024, 1, 5);
    EXPECT_EQ(DateTimeToStr(morning, german), "05.01.2024 09:03:07");
    EXPECT_EQ(DateTimeToStr(midnight, german), "05.01.2024");
    EXPECT_EQ(DateToStr(morning, german), "05.01.2024");
    EXPECT_EQ(TimeToStr(morning, german), "09:03:07");
    EXPECT_EQ(DateTimeToISO8601Text(morning), "2024-01-05T09:03:07.045");
    // Independent of the separators of any settings.
    SetRegionalFormatSettings(german);
    // Day -1 is 29 December, and the quarter day counts forward from its midnight to 06:00.
    // Reading the number as a plain sum would give 18:00 on the 28th.
    EXPECT_EQ(DateTimeToISO8601Text(-1.25), "1899-12-29T06:00:00.000");
    // The regional settings outlast this test. Without this step, later tests in the same process
    // that pass no settings would start from the German-like ones.
    SetRegionalFormatSettings(DefaultFormatSettings());
}

TEST(DateTimeText, KeepsUnknownLettersAndNestsOnlyBoundedly)
{
    // Starts with the default formats, and only this local object is changed below, so the other
    // tests keep their settings.
    TFormatSettings s;
    // The run-time library writes unknown letters in capitals; they stay as written here.
    EXPECT_EQ(FormatDateTime("x aa q", EncodeDate(2024, 1, 5), s), "x aa q");
    // A date format that names itself must not recurse without end.
    s.ShortDateFormat = "ddddd-";
    // The short date format is opened twice, each time adding its '-', and the third mention of
    // "ddddd" writes nothing. The two dashes thus pin the depth at which nesting stops.
    EXPECT_EQ(FormatDateTime("ddddd", EncodeDate(2024, 1, 5), s), "--");
}

TEST(DateTimeText, RoundsToTheMillisecondAcrossMidnight)
{
    // The added fraction is less than a microsecond short of a full day. The value must be rounded
    // before it is split into date and time; otherwise the text would show 28 February with a time
    // of 00:00 or 24:00. As 2024 is a leap year, the next day is the 29th.
    EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn:ss.zzz", EncodeDate(2024, 2, 28) + 0.99999999999),
              "2024-02-29 00:00:00.000");
}

TEST(DateTimeText, RefusesValuesOutsideTheCalendar)
{
    // NaN compares false with every bound, so a test for "too small or too large" alone would let
    // it through to the calendar arithmetic.
    EXPECT_THROW(FormatDateTime("yyyy", std::numeric_limits<double>::quiet_NaN()),
                 std::out_of_range);
    // The last valid day, 31 December 9999, has the number 2958465, far below this value.
    EXPECT_THROW(FormatDateTime("yyyy", 1e9), std::out_of_range);
}

// Accepted and refused texts follow the Free Pascal run-time library (TryStrToDate,
// TryStrToTime, TryStrToDateTime), except where noted.
#include "core/text/datetime_parse.h"
#include "core/text/number_parse.h"

#include <QDate>
#include <gtest/gtest.h>
#include <optional>

namespace {

// Day-first settings with '.' between date parts and ':' between time parts. Each call returns a
// fresh object, so ReadsTimes can change its own without touching the other tests.
TFormatSettings dotted()
{
    TFormatSettings s;
    s.DateSeparator = QLatin1Char('.');
    s.ShortDateFormat = "dd/mm/yyyy";
    s.TimeSeparator = QLatin1Char(':');
    return s;
}

struct Case
{
    const char* text;
    // Empty means that the text must be refused; otherwise the parsed value must decode to exactly
    // these parts.
    std::optional<DateTimeParts> expected;
};

// Runs one parser over a table, which is why the three TryStrTo functions must share this
// signature. Values are compared after decoding, that is, to the millisecond and not bit for bit.
void check(bool (*parse)(const QString&, TDateTime&, const TFormatSettings&),
           const TFormatSettings& settings, const std::vector<Case>& cases)
{
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A marker that cannot be mistaken for a default: a refused text must leave the output as
        // it was, which is checked at the end of the loop body.
        TDateTime value = -7;
        const bool ok = parse(QString::fromUtf8(c.text), value, settings);
        EXPECT_EQ(ok, c.expected.has_value());
        if (ok && c.expected) {
            EXPECT_EQ(DecodeDateTime(value), *c.expected);
        }
        if (!ok) {
            EXPECT_EQ(value, -7);
        }
    }
}

} // namespace

TEST(DateTimeParse, ReadsDatesInTheOrderOfTheShortDateFormat)
{
    const int year = QDate::currentDate().year();
    // Two-digit years fall into the 100 years from 50 years back.
    const auto windowed = [year](int twoDigits) {
        // Walks up from the oldest year of the window to the first one with the wanted last
        // digits, in at most 99 steps. If the current year is 2024, the window starts at 1974, so
        // 99 gives 1999 and 49 gives 2049.
        int y = year - 50;
        while (y % 100 != twoDigits)
            ++y;
        return y;
    };
    const int of49 = windowed(49);
    const int of99 = windowed(99);
    check(TryStrToDate, dotted(),
          {
              {"05.01.2024", DateTimeParts{2024, 1, 5}},
              {"5.1.49", DateTimeParts{of49, 1, 5}},
              {"5.1.99", DateTimeParts{of99, 1, 5}},
              {"5.1", DateTimeParts{year, 1, 5}},
              {" 05.01.2024 ", DateTimeParts{2024, 1, 5}},
              {"0005.01.2024", DateTimeParts{2024, 1, 5}},
              {"05.01.0024", DateTimeParts{24, 1, 5}},
              {"5.1.124", DateTimeParts{124, 1, 5}},
              {"31.02.2024", std::nullopt},
              {"05/01/2024", std::nullopt},
              {"2024.01.05", std::nullopt},
              {"5.1.2024x", std::nullopt},
              {"5..2024", std::nullopt},
              {"", std::nullopt},
              {"1.2.3.4", std::nullopt},
              {"-5.1.2024", std::nullopt},
          });
    // With the month first, 1/5/2024 is 5 January, and 13/5/2024 is refused instead of being read
    // again with the day first.
    TFormatSettings us;
    us.DateSeparator = QLatin1Char('/');
    us.ShortDateFormat = "m/d/yyyy";
    check(TryStrToDate, us, {{"1/5/2024", DateTimeParts{2024, 1, 5}}, {"13/5/2024", std::nullopt}});
    TFormatSettings iso;
    iso.DateSeparator = QLatin1Char('-');
    iso.ShortDateFormat = "yyyy-mm-dd";
    check(TryStrToDate, iso, {{"2024-01-05", DateTimeParts{2024, 1, 5}}});
}

TEST(DateTimeParse, ReadsTimes)
{
    TFormatSettings s = dotted();
    // The text from the settings is accepted beside the fixed "PM", not in its place: the table
    // has both.
    s.TimePMString = "nachm.";
    // A time without a date lies on day 0, 30 December 1899. Minutes and seconds may be left out
    // and count as zero. With a marker the hour is on the 12-hour clock: 12 AM is midnight, 12 PM
    // is noon, and 13 PM is refused.
    check(TryStrToTime, s,
          {
              {"09:03:07", DateTimeParts{1899, 12, 30, 9, 3, 7, 0}},
              {"9:3", DateTimeParts{1899, 12, 30, 9, 3, 0, 0}},
              {"9", DateTimeParts{1899, 12, 30, 9, 0, 0, 0}},
              {"09:03:07.045", DateTimeParts{1899, 12, 30, 9, 3, 7, 45}},
              // The run-time library reads ".5" as 5 ms.
              {"09:03:07.5", DateTimeParts{1899, 12, 30, 9, 3, 7, 500}},
              {"9:03 PM", DateTimeParts{1899, 12, 30, 21, 3, 0, 0}},
              {"9:03 pm", DateTimeParts{1899, 12, 30, 21, 3, 0, 0}},
              {"9:03 nachm.", DateTimeParts{1899, 12, 30, 21, 3, 0, 0}},
              {"12:00 AM", DateTimeParts{1899, 12, 30, 0, 0, 0, 0}},
              {"12:00 PM", DateTimeParts{1899, 12, 30, 12, 0, 0, 0}},
              {" 09:03 ", DateTimeParts{1899, 12, 30, 9, 3, 0, 0}},
              {"09:03:07,045", std::nullopt},
              {"25:00", std::nullopt},
              {"09:60", std::nullopt},
              {"13:00 PM", std::nullopt},
              {"1:2:3:4", std::nullopt},
              {"", std::nullopt},
          });
}

TEST(DateTimeParse, ReadsDateAndTime)
{
    // Either half may stand alone: a date gives midnight, a time gives day 0. The 1899 case lies
    // before day 0 and is stored as -1.25, so adding the time to a negative date would go wrong.
    check(TryStrToDateTime, dotted(),
          {
              {"05.01.2024 09:03:07", DateTimeParts{2024, 1, 5, 9, 3, 7, 0}},
              {"05.01.2024", DateTimeParts{2024, 1, 5}},
              {"09:03:07", DateTimeParts{1899, 12, 30, 9, 3, 7, 0}},
              {"9:03 PM", DateTimeParts{1899, 12, 30, 21, 3, 0, 0}},
              {"05.01.2024  09:03", DateTimeParts{2024, 1, 5, 9, 3, 0, 0}},
              {"29.12.1899 06:00", DateTimeParts{1899, 12, 29, 6, 0, 0, 0}},
              {"05.01.2024T09:03", std::nullopt},
              {"05.01.2024 25:00", std::nullopt},
          });
    EXPECT_THROW(StrToDateTime("x"), EConvertError);
    EXPECT_THROW(StrToDate("x"), EConvertError);
    EXPECT_THROW(StrToTime("x"), EConvertError);
}

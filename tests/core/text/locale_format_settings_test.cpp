/*
 * Builds format settings from three Qt locales and checks them twice: as pattern texts, and by
 * formatting one date, time and number with them. The expected texts depend on the locale data
 * that Qt brings along.
 */
#include "core/text/datetime_text.h"
#include "core/text/float_text.h"
#include "core/text/locale_format_settings.h"
#include "tests/core/text/qstring_printer.h"

#include <gtest/gtest.h>

TEST(LocaleFormatSettings, TurnsLocalePatternsIntoPatternTokens)
{
    // An evening hour tells 21 from 9 PM, and the one-digit day, month and minute show where a
    // pattern adds leading zeros.
    const TDateTime evening = EncodeDateTime({2024, 1, 5, 21, 3, 7, 45});
    struct Case
    {
        const char* locale;
        const char* shortDate;
        const char* shortTime;
        const char* longTime;
        const char* dateTime;
        const char* longDate;
        const char* number;
    };
    const Case cases[] = {
        {"de_DE", "dd/mm/yy", "hh:nn", "hh:nn:ss", "05.01.24 21:03:07", "Freitag, 5. Januar 2024",
         "1.234,50"},
        {"en_US", "m/d/yy", "h:nn ampm", "h:nn:ss ampm", "1/5/24 9:03:07 PM",
         "Friday, January 5, 2024", "1,234.50"},
        {"fr_FR", "dd/mm/yyyy", "hh:nn", "hh:nn:ss", "05/01/2024 21:03:07",
         "vendredi 5 janvier 2024", "1\u202f234,50"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        const TFormatSettings s = FormatSettingsFromLocale(QLocale(QString::fromLatin1(c.locale)));
        EXPECT_EQ(s.ShortDateFormat, c.shortDate);
        EXPECT_EQ(s.ShortTimeFormat, c.shortTime);
        EXPECT_EQ(s.LongTimeFormat, c.longTime);
        EXPECT_EQ(DateTimeToStr(evening, s), QString::fromUtf8(c.dateTime));
        EXPECT_EQ(FormatDateTime("dddddd", evening, s), QString::fromUtf8(c.longDate));
        // 1234.5 with two decimals shows the grouping and the decimal separator at once; French
        // groups with a narrow no-break space, U+202F.
        EXPECT_EQ(FloatToStrF(1234.5, ffNumber, 15, 2, s), QString::fromUtf8(c.number));
    }
}

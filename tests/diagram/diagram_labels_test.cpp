/*
 * Checks that TimeMarkLabels writes the date and time of a mark in the format of the given locale,
 * with a two-digit year for German and a four-digit year for British English.
 */
#include "core/text/locale_format_settings.h"
#include "diagram/diagram_renderer.h"

#include <QLocale>
#include <gtest/gtest.h>

TEST(DiagramLabels, TimeMarksFollowTheRegionalFormat)
{
    const TDateTime t = EncodeDateTime({2024, 3, 5, 14, 7, 9, 0});
    struct Case
    {
        QLocale locale;
        QString date, time;
    };
    const Case cases[] = {
        {QLocale(QLocale::German, QLocale::Germany), QStringLiteral("05.03.24"),
         QStringLiteral("14:07:09")},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), QStringLiteral("05/03/2024"),
         QStringLiteral("14:07:09")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString());
        const auto [date, time] = TimeMarkLabels(t, FormatSettingsFromLocale(c.locale));
        EXPECT_EQ(date, c.date);
        EXPECT_EQ(time, c.time);
    }
    // Counted in days, 1e9 lies millions of years ahead, and the date label is then empty.
    EXPECT_EQ(TimeMarkLabels(1e9, DefaultFormatSettings()).first, QString());
}

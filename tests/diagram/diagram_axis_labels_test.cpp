/*
 * Checks the texts beside the marks of a diagram axis and the room left for the axis titles. A
 * range goes through GetScaleDivision, ScaleMarks and ValueMarkLabels, and the labels are compared
 * as one line of text. So a change in how the scale is divided shows up here as well as one in the
 * number format.
 */
#include "core/text/locale_format_settings.h"
#include "diagram/diagram_axis_labels.h"
#include "diagram/diagram_scales.h"

#include <QLocale>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

std::string labelsOf(double min, double max, int subDivs,
                     const TFormatSettings& settings = DefaultFormatSettings())
{
    // The cast keeps only eight bits, so `subDivs` has to lie between 0 and 255.
    const TScaleDefinition scale =
        GetScaleDivision(min, max, static_cast<std::uint8_t>(subDivs), true);
    // The step is passed along with the marks, since the digits needed depend on how far apart
    // they are.
    const std::vector<QString> labels =
        ValueMarkLabels(ScaleMarks(scale), scale.SubDivision, settings);
    return QStringList(labels.begin(), labels.end()).join(QLatin1Char(' ')).toStdString();
}

} // namespace

TEST(DiagramAxisLabels, MarksReadAsTheirScaleWithEnoughDigitsToTellThemApart)
{
    struct Case
    {
        double min, max;
        int subDivs;
        const char* labels; // separated by blanks
    };
    // The marks need not match the limits: 0 to 37 gets steps of 7 and ends at 35, while 907.6 to
    // 908.7 starts below its lower limit, at 907.5.
    const Case cases[] = {
        // Three significant digits where they suffice.
        {0, 37, 5, "0 7 14 21 28 35"},
        {990, 1010, 5, "990 994 998 1002 1006 1010"}, // not 1.01E3 twice
        {0, 1e6, 5, "0 2E5 4E5 6E5 8E5 1E6"},
        // The limits are rounded in single precision: the mark meant for zero reads 0.
        {-0.4, 0.6, 10, "-0.4 -0.3 -0.2 -0.1 0 0.1 0.2 0.3 0.4 0.5 0.6"},
        {-2, 3, 5, "-2 -1 0 1 2 3"},
        {-0.02, 0.03, 5, "-0.03 -0.02 -0.01 0 0.01 0.02 0.03"},
        // A narrow range gets the digits its step needs.
        {907.6, 908.7, 10,
         "907.5 907.6 907.7 907.8 907.9 908 908.1 908.2 908.3 908.4 908.5 908.6 908.7"},
        {417010, 417120, 10,
         "417010 417020 417030 417040 417050 417060 417070 417080 417090 417100 417110 417120"},
        {0.99, 1.01, 10, "0.989 0.991 0.993 0.995 0.997 0.999 1.001 1.003 1.005 1.007 1.009"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << " .. " << c.max << " / " << c.subDivs);
        EXPECT_EQ(labelsOf(c.min, c.max, c.subDivs), c.labels);
    }
}

TEST(DiagramAxisLabels, MarksFollowTheRegionalFormat)
{
    const TFormatSettings german = FormatSettingsFromLocale(QLocale(QLocale::German));
    EXPECT_EQ(labelsOf(907.6, 908.1, 5, german), "907,5 907,6 907,7 907,8 907,9 908 908,1");
}

TEST(DiagramAxisLabels, TitlesKeepClearOfTheNumbers)
{
    struct Case
    {
        TAxisColumn column;
        int unit, name;
    };
    // The first row leaves 60 - 5 - 8 = 47 on one side and 493 - 430 - 8 = 55 on the other. In the
    // second, 10 - 5 - 8 would be -3, and the room is 0 instead of negative. The third gives 493 -
    // 5 = 488 to both, without taking off the 8.
    const Case cases[] = {
        {{5, 493, 60, 430, true, 8}, 47, 55},   // room on both sides
        {{5, 493, 10, 490, true, 8}, 0, 0},     // numbers reach the edges
        {{5, 493, 493, 5, false, 8}, 488, 488}, // no numbers: the whole column
    };
    for (const Case& c : cases) {
        const TAxisTitleRoom room = AxisTitleRoom(c.column);
        EXPECT_EQ(room.unit, c.unit);
        EXPECT_EQ(room.name, c.name);
    }
}

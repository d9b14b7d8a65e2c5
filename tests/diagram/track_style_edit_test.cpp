/*
 * Tests the rules behind editing a track's style and the small picture that previews it. The
 * editing functions are called directly with tables of inputs: accepting a style, turning limits
 * into text and back, finding list entries for stored values, and naming colours. The preview is
 * painted into an image and judged by single pixels, chosen so that each belongs to one part of
 * the sample. No window is opened.
 */
#include "diagram/track_style_edit.h"
#include "diagram/track_style_preview.h"
#include "tests/support/painted_image.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <set>

namespace {

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

} // namespace

// The limits are swapped first if they are reversed, then an equal pair gets a maximum one higher,
// so 7 and 7 become 7 and 8. Auto-scale overrides both results with the track's totals, and these
// are not widened: 3 and 3 stay equal.
TEST(TrackStyleEdit, OkPutsTheLimitsInOrderAndTakesTheListsAndTheTracksVisibility)
{
    struct Case
    {
        const char* what;
        double minimum, maximum;
        bool autoScale;
        double totalMinimum, totalMaximum;
        double expectedMinimum, expectedMaximum;
    };
    const Case cases[] = {
        {"in order", -3, 4, false, 0, 50, -3, 4},
        {"swapped", 10, 5, false, 0, 50, 5, 10},
        {"equal", 7, 7, false, 0, 50, 7, 8},
        {"equal after swapping nothing", -0.5, -0.5, false, 0, 50, -0.5, 0.5},
        {"auto-scale takes the totals", 1, 2, true, 0, 50, 0, 50},
        {"auto-scale keeps equal totals", 1, 2, true, 3, 3, 3, 3},
        {"auto-scale after a swap", 10, 5, true, -1, 1, -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TTrack track;
        track.TotalMinimum = c.totalMinimum;
        track.TotalMaximum = c.totalMaximum;
        // The track and the edited style disagree on visibility, which shows that the accepted
        // style takes it from the track.
        track.Visible = false;
        TTrackStyle edited;
        edited.Valid = true;
        edited.LineColor = 0x123456;
        edited.ScaleMinimum = c.minimum;
        edited.ScaleMaximum = c.maximum;
        edited.AutoScale = c.autoScale;
        edited.Visible = true;
        // Differs from the 4 passed below, so the result shows that the argument wins over the
        // value in the edited style.
        edited.SmoothRange = 1;
        const TTrackStyle accepted = AcceptTrackStyle(edited, track, 4, true);
        EXPECT_EQ(accepted.ScaleMinimum, c.expectedMinimum);
        EXPECT_EQ(accepted.ScaleMaximum, c.expectedMaximum);
        EXPECT_EQ(accepted.SmoothRange, 4);
        EXPECT_TRUE(accepted.CalculateIntegral);
        EXPECT_FALSE(accepted.Visible);
        EXPECT_EQ(accepted.LineColor, 0x123456);
        EXPECT_EQ(accepted.AutoScale, c.autoScale);
    }
}

// Five decimals are enough for 0.1, but would turn 0.000012345 into 0.00001 and 1.5e-7 into zero.
// Such limits need the general format, or they would change by merely being shown and read back.
TEST(TrackStyleEdit, ALimitReadsBackAsItselfFromItsEdit)
{
    // Expected texts from the run-time library: fixed with five decimals where that reads back,
    // else the general format with the fewest digits that does.
    const struct
    {
        double limit;
        const char* text;
    } cases[] = {
        {10, "10.00000"},
        {0.1, "0.10000"},
        {-2.5, "-2.50000"},
        {12345.678, "12345.67800"},
        {1e20, "100000000000000000000.00000"},
        {1.5e-7, "1.5E-7"},
        {0.000012345, "0.000012345"},
        {-0.000001, "-1E-6"},
        {1.0 / 3, "0.3333333333333333"},
        {123.456789, "123.456789"},
        {2.000001, "2.000001"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = ScaleLimitText(c.limit);
        EXPECT_EQ(text, QString::fromLatin1(c.text));
        const std::optional<double> back = ScaleLimitValue(text);
        ASSERT_TRUE(back.has_value());
        // Compared exactly, not within a tolerance, because a limit nobody touched must survive
        // the edit bit for bit.
        EXPECT_EQ(*back, c.limit);
    }
    // Kept out of the table because NaN never equals itself, and its text is refused as a limit
    // anyway.
    EXPECT_EQ(ScaleLimitText(kNan), QStringLiteral("Nan"));
}

// Spaces around a number are accepted, a decimal comma is not. 1e400 is well formed but too large
// for a double, so it is refused like the words for NaN and infinity.
TEST(TrackStyleEdit, OnlyAFiniteNumberIsALimit)
{
    const struct
    {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"12.5", 12.5},        {" -3 ", -3},          {"1E3", 1000},
        {"1e-2", 0.01},        {"", std::nullopt},    {"-", std::nullopt},
        {"abc", std::nullopt}, {"1,5", std::nullopt}, {"1e400", std::nullopt},
        {"Nan", std::nullopt}, {"Inf", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ScaleLimitValue(QString::fromLatin1(c.text)), c.value);
    }
}

TEST(TrackStyleEdit, ListsShowAStoredValueOutsideThemAsTheFirstEntry)
{
    // Widths 1 to 5 sit one entry lower in their list, so width 3 is entry 2, while styles 0 to 3
    // are their own entry. Values beyond these, up to the largest a byte holds, fall back to entry
    // 0.
    const struct
    {
        int value, widthEntry, styleEntry;
    } cases[] = {
        {0, 0, 0}, {1, 0, 1}, {2, 1, 2}, {3, 2, 3}, {4, 3, 0}, {5, 4, 0}, {6, 0, 0}, {255, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(LineWidthEntry(static_cast<std::uint8_t>(c.value)), c.widthEntry);
        EXPECT_EQ(LineStyleEntry(static_cast<std::uint8_t>(c.value)), c.styleEntry);
    }
}

TEST(TrackStyleEdit, ASmoothingRangeAboveTheListGetsAnEntryOfItsOwn)
{
    const std::vector<std::int32_t> listed{0, 1, 2, 3, 4, 5};
    EXPECT_EQ(SmoothingRanges(0), listed);
    EXPECT_EQ(SmoothingRanges(-2), listed);
    EXPECT_EQ(SmoothingRanges(5), listed);
    // The extra entry is appended without filling the gap: 7 follows 5 and there is no 6. Negative
    // ranges add nothing.
    std::vector<std::int32_t> withSeven = listed;
    withSeven.push_back(7);
    EXPECT_EQ(SmoothingRanges(7), withSeven);

    EXPECT_EQ(SmoothingText(0), QStringLiteral("No Smoothing"));
    // A range of n takes n values on either side and the value itself, 2n + 1 in all: 1 gives 3
    // and 5 gives 11.
    EXPECT_EQ(SmoothingText(1), QStringLiteral("Smoothing over 3 values"));
    EXPECT_EQ(SmoothingText(5), QStringLiteral("Smoothing over 11 values"));
    // Here 2n + 1 is 2 * 2147483647 + 1, which no longer fits into 32 signed bits, so the sum has
    // to be formed in a wider type.
    EXPECT_EQ(SmoothingText(std::numeric_limits<std::int32_t>::max()),
              QStringLiteral("Smoothing over 4294967295 values"));
}

TEST(TrackStyleEdit, TheStandardColoursAreSixteenDistinctNamedColours)
{
    const std::vector<TNamedColor> colors = StandardColors();
    // A set drops duplicates, so a set as large as the list proves that no colour and no name
    // occurs twice.
    std::set<std::int32_t> values;
    std::set<QString> names;
    for (const TNamedColor& c : colors) {
        values.insert(c.Color);
        names.insert(c.Name);
    }
    EXPECT_EQ(colors.size(), 16u);
    EXPECT_EQ(values.size(), colors.size());
    EXPECT_EQ(names.size(), colors.size());
    EXPECT_EQ(colors.front().Name, QStringLiteral("Black"));
    // BGR in the records, RGB in the name.
    EXPECT_EQ(CustomColorName(0x0000FF), QStringLiteral("#FF0000"));
    // The lowest byte, 0x56, is red and comes first in the name, followed by 0x34 and 0x12.
    EXPECT_EQ(CustomColorName(0x123456), QStringLiteral("#563412"));
}

TEST(TrackStylePreview, EachLineStyleDrawsItsOwnSample)
{
    // A 100 x 40 box at (10, 20): the line on y = 40 from x = 15 to 105.
    const QRect box(10, 20, 100, 40);
    const int middle = 40;
    const int centre = 60;
    const struct
    {
        std::uint8_t style;
        bool square, errorBar, band;
    } cases[] = {
        {kLineStyleLine, false, false, false},
        {kLineStyleMarks, true, false, false},
        {kLineStyleErrorBars, true, true, false},
        {kLineStyleMinMax, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        QImage image = painted_image::makeImage(120, 70);
        TTrackStyle style;
        style.LineColor = 0x0000FF; // red
        style.LineWidth = 3;
        style.LineStyle = c.style;
        {
            // The painter lives in a block of its own so that painting has ended before the pixels
            // are read.
            QPainter painter(&image);
            PaintLineStyleBox(painter, box, style);
        }
        const QRgb red = qRgb(255, 0, 0);
        const QRgb white = qRgb(255, 255, 255);
        const auto at = [&](int x, int y) { return image.pixel(x, y); };
        EXPECT_EQ(at(5, 5), qRgb(255, 0, 255)) << "outside the box";
        EXPECT_EQ(at(11, middle), white) << "before the line";
        EXPECT_EQ(at(20, middle), red);
        EXPECT_EQ(at(100, middle), red);
        EXPECT_EQ(at(108, middle), white) << "after the line";
        // The square of side 9 reaches 4 pixels above and below the line.
        EXPECT_EQ(at(centre - 4, middle - 4) == red, c.square);
        // Seven pixels up is beyond the square, which leaves the upright of the error bar as the
        // part that can reach it.
        EXPECT_EQ(at(centre, middle - 7) == red, c.errorBar);
        EXPECT_EQ(at(centre - 4, middle - 10) == red, c.errorBar || c.band)
            << "tick as wide as the square";
        // Six pixels beside the centre is past the end of the tick, which reaches 4, so red here
        // means the upper edge of the band.
        EXPECT_EQ(at(centre + 6, middle - 10), c.band ? red : white);
        EXPECT_EQ(at(20, middle + 10) == red, c.band);
    }
}

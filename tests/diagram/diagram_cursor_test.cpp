/*
 * Checks the read-out that follows the mouse over a diagram: two crossing lines, a small box, and
 * three texts for date, time and value. Nothing is drawn here. The fixture sets the plot rectangle
 * and the actual value scale by hand, and the tests pass a time and a mouse position to
 * CursorReadout(). The first test covers where everything goes, the second what the texts and
 * colours say.
 */
#include "diagram/diagram_cursor.h"
#include "diagram_fixture.h"

#include <gtest/gtest.h>

using namespace diagram_test;

namespace {

// Two tracks on a plot from (100, 20) to (700, 420), the reference scale 0 .. 100.
struct CursorFixture : DiagramFixture
{
    CursorFixture()
    {
        addTrack({QStringLiteral("Radon"), QStringLiteral("Bq/m3"), 0x0000FF});
        addTrack({QStringLiteral("Temperature"), QStringLiteral("°C"), 0x008000, 1});
        finish();
        // A drawing would compute the rectangle and the actual scale itself and replace these.
        renderer.DiagramRect = TDiagramRect{100, 20, 700, 420};
        renderer.ActualYScaleMin = 0;
        renderer.ActualYScaleMax = 100;
    }
};

} // namespace

TEST(DiagramCursor, ReadoutBoxBesideTheCursorInsideThePlotOnly)
{
    struct Case
    {
        const char* name;
        int X, Y;
        bool shown;
        QRect box;
    };
    // The box is 65 by 50 and keeps 5 pixels from the cursor: at X 300 it starts at 305, at X 641
    // it starts at 641 - 5 - 65 = 571. At Y 56 its top is 56 - 5 - 50 = 1; at Y 55 it goes below
    // instead, to 60.
    const Case cases[] = {
        {"right of and above the cursor", 300, 200, true, QRect(305, 145, 65, 50)},
        {"still right at plot right - 60", 640, 200, true, QRect(645, 145, 65, 50)},
        {"left beyond plot right - 60", 641, 200, true, QRect(571, 145, 65, 50)},
        {"below the cursor when Y <= 55", 300, 55, true, QRect(305, 60, 65, 50)},
        {"still above at Y 56", 300, 56, true, QRect(305, 1, 65, 50)},
        {"on the plot's left edge: nothing", 100, 200, false, QRect()},
        {"on the plot's bottom edge: nothing", 300, 420, false, QRect()},
        {"above the plot: nothing", 300, 10, false, QRect()},
    };
    CursorFixture f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TCursorReadout readout = CursorReadout(f.renderer, kStart, c.X, c.Y);
        EXPECT_EQ(readout.shown, c.shown);
        if (!c.shown) {
            EXPECT_TRUE(readout.area().isEmpty());
            continue;
        }
        EXPECT_EQ(readout.box, c.box);
        // Right and bottom of the plot are exclusive, so the lines end at 699 and 419.
        EXPECT_EQ(readout.vertical, QLine(c.X, 20, c.X, 419));
        EXPECT_EQ(readout.horizontal, QLine(100, c.Y, 699, c.Y));
        // Three lines of 14 pixels, 5 pixels inside the box.
        for (int line = 0; line < 3; ++line)
            EXPECT_EQ(readout.textRects[std::size_t(line)].topLeft(),
                      c.box.topLeft() + QPoint(5, 5 + 14 * line));
        EXPECT_TRUE(readout.area().contains(QPoint(c.X, c.Y)));
        EXPECT_TRUE(readout.area().contains(c.box.center()));
    }
}

TEST(DiagramCursor, ReadoutShowsTimeAndTheReferenceTracksValueUnitAndColour)
{
    CursorFixture f;
    f.renderer.state.BackgroundColor = kDarkBackground;
    f.renderer.state.ClickedIndex = 1;
    f.renderer.state.SelectedLine = 0; // another track selected: the reference still decides
    // 100 pixels above the bottom of a 400-pixel plot of 0 .. 100.
    const TCursorReadout readout = CursorReadout(f.renderer, kStart + 90.5 / 86400, 300, 320);
    ASSERT_TRUE(readout.shown);
    EXPECT_EQ(readout.texts[0], QStringLiteral("5-3-24"));
    // Half a second past 12:01:30 still reads 12:01:30.
    EXPECT_EQ(readout.texts[1], QStringLiteral("12:01:30"));
    EXPECT_EQ(readout.texts[2], QStringLiteral("25 °C"));
    EXPECT_EQ(readout.color, 0x008000);
    EXPECT_EQ(readout.background, kDarkBackground);

    f.renderer.state.ClickedIndex = 0;
    f.renderer.ActualYScaleMin = -1;
    f.renderer.ActualYScaleMax = 1;
    // 399 of 400 pixels above the bottom on a scale of -1 .. 1 give -1 + 2 x 399 / 400 = 0.995.
    // The track's own scale of 0 .. 100 plays no part.
    const TCursorReadout first = CursorReadout(f.renderer, kStart, 300, 21);
    EXPECT_EQ(first.texts[2], QStringLiteral("0.995 Bq/m3"));
    EXPECT_EQ(first.color, 0x0000FF);
}

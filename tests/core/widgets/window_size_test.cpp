/*
 * Checks that ResizeToScreen cuts a wanted window size down to what AvailableClientSize allows.
 * The limits come from the screen the test runs on, so the cases are built from its free area
 * instead of fixed numbers.
 */
#include "core/widgets/window_size.h"

#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

TEST(WindowSize, AWindowNeverOpensLargerThanTheFreeScreenArea)
{
    QWidget probe;
    ASSERT_NE(probe.screen(), nullptr);
    const QSize free = probe.screen()->availableGeometry().size();
    const QSize fits = AvailableClientSize(probe);
    // Room is left for the window's frame.
    ASSERT_LT(fits.width(), free.width());
    ASSERT_LT(fits.height(), free.height());

    struct Case
    {
        const char* what;
        QSize wanted;
        QSize minimum;
        QSize expected;
    };
    // The third case asks for exactly the free height, which is still too much because the frame
    // needs room as well.
    const Case cases[] = {
        {"a size that fits is kept", {300, 200}, {0, 0}, {300, 200}},
        {"wider than the screen", {free.width() * 2, 200}, {0, 0}, {fits.width(), 200}},
        {"taller than the screen", {300, free.height()}, {0, 0}, {300, fits.height()}},
        // A minimum larger than the screen would hold the window above it.
        {"with a minimum larger than the screen", {free.width() + 9, 200}, free * 2, fits},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget window;
        // Qt keeps a widget at least as large as its minimum, so the last case can reach `fits`
        // only if the minimum is lowered too.
        window.setMinimumSize(c.minimum);
        ResizeToScreen(window, c.wanted);
        EXPECT_EQ(window.size(), c.expected);
        // The frame is part of the geometry only once the window is shown, so the outer size is
        // compared afterwards.
        window.show();
        EXPECT_LE(window.frameGeometry().width(), free.width());
        EXPECT_LE(window.frameGeometry().height(), free.height());
    }
}

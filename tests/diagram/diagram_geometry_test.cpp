/*
 * Draws small data sets and looks up single pixels to check where axes, scale marks, lines and
 * squares land, and also covers the cached drawing, dense screens and the map button. A test fills
 * a DiagramFixture, calls finish() and draws. Where the expected position depends on the layout,
 * it then reads DiagramRect and TimeScale from the renderer, which hold the layout of the last
 * drawing and are of use only after it.
 */
#include "core/text/rounding.h"
#include "diagram_fixture.h"

#include <gtest/gtest.h>

using namespace diagram_test;

namespace {

// Red is in the lowest byte, the reverse of the usual RGB notation, so pixels must be compared
// through rgbOf().
constexpr std::int32_t kRed = 0x0000FF;
constexpr std::int32_t kGreen = 0x008000;
constexpr std::int32_t kBlue = 0xFF0000;

// Runs of pixels of one colour down a column.
int runsInColumn(const QImage& image, int x, QRgb colour)
{
    // Adjacent matching pixels count as one run, so a mark counts once whatever its height. A run
    // is counted where it begins, so one that reaches the last row is not lost.
    int runs = 0;
    bool inside = false;
    for (int y = 0; y < image.height(); ++y) {
        const bool match = image.pixel(x, y) == colour;
        if (match && !inside)
            ++runs;
        inside = match;
    }
    return runs;
}

// Searches from top up to but not including bottom; callers pass bottom + 1 to take in the last
// row.
bool columnHasColour(const QImage& image, int x, int top, int bottom, QRgb colour)
{
    for (int y = top; y < bottom; ++y) {
        if (image.pixel(x, y) == colour)
            return true;
    }
    return false;
}

} // namespace

TEST(DiagramGeometry, TwoLeftAxesAndOneRightAxis)
{
    DiagramFixture f;
    TTrack& a = f.addTrack({QStringLiteral("A"), QStringLiteral("Bq/m3"), kRed, 0, 0, 37});
    TTrack& b = f.addTrack({QStringLiteral("B"), QStringLiteral("C"), kGreen, 1, 0, 37});
    TTrack& c = f.addTrack({QStringLiteral("C"), QStringLiteral("%"), kBlue, 0, 0, 37});
    for (int h = 0; h <= 10; ++h) {
        for (TTrack* t : {&a, &b, &c})
            DiagramFixture::addValue(*t, kStart + h * kHour, 20);
    }
    f.finish();
    const QImage image = f.draw(1000, 700);

    // 12-pixel font: AxisStep 28; margins 60 and 105; plot height 535, so 10 subdivisions.
    EXPECT_EQ(f.renderer.DiagramRect, (TDiagramRect{64, 60, 964, 595}));
    // Axes on one side stand 28 pixels apart, the nearest 8 pixels from the plot: 64 - 8 = 56 and
    // 56 - 28 = 28 on the left, 964 + 8 = 972 on the right. The first track on the left takes the
    // outer place.
    EXPECT_EQ(image.pixel(28, 300), rgbOf(kRed));
    EXPECT_EQ(image.pixel(56, 300), rgbOf(kBlue));
    EXPECT_EQ(image.pixel(972, 300), rgbOf(kGreen));
    // Marks 0, 4, .. 36; 36 lies at 595 - Round(36 x 535 / 37) = 74.
    EXPECT_EQ(image.pixel(22, 74), rgbOf(kRed));
    EXPECT_NE(image.pixel(22, 73), rgbOf(kRed));
    EXPECT_NE(image.pixel(22, 75), rgbOf(kRed));
    EXPECT_EQ(image.pixel(977, 74), rgbOf(kGreen));
    // Column 22 lies beside the axis line at 28 and so crosses only the marks; 0, 4, .. 36 make
    // ten.
    EXPECT_EQ(runsInColumn(image, 22, rgbOf(kRed)), 10);
    EXPECT_DOUBLE_EQ(f.renderer.ActualYScaleMin, 0);
    EXPECT_DOUBLE_EQ(f.renderer.ActualYScaleMax, 37);
}

TEST(DiagramGeometry, PlotHeightOf500PixelsGetsTenSubdivisions)
{
    struct Case
    {
        int height, ticks;
    };
    // On a scale of 0 .. 100, ten subdivisions mean steps of 10 and 11 marks, five mean steps of
    // 20 and 6 marks. One pixel of image height decides between them.
    for (const Case c : {Case{660, 11}, Case{659, 6}}) {
        SCOPED_TRACE(c.height);
        DiagramFixture f;
        TTrack& a = f.addTrack({QStringLiteral("A"), QStringLiteral("u"), kRed, 0, 0, 100});
        DiagramFixture::addValue(a, kStart, 150); // above the scale
        DiagramFixture::addValue(a, kStart + kHour, 150);
        f.finish();
        const QImage image = f.draw(900, c.height);
        EXPECT_EQ(runsInColumn(image, 22, rgbOf(kRed)), c.ticks);
    }
}

TEST(DiagramGeometry, SmoothedLineStartsAtTheThirdValue)
{
    DiagramFixture f;
    TrackSpec spec{QStringLiteral("A"), QStringLiteral("u"), kRed, 0, 0, 100};
    // Averages each value with two neighbours on either side, so the first full window is values 0
    // to 4, centred on value 2.
    spec.smoothRange = 2;
    TTrack& a = f.addTrack(spec);
    const double means[] = {10, 80, 20, 70, 30, 60, 40, 50, 45, 55, 50};
    for (int h = 0; h <= 10; ++h)
        DiagramFixture::addValue(a, kStart + h * kHour, means[h]);
    f.finish();
    const QImage image = f.draw(1000, 700);

    const TDiagramRect r = f.renderer.DiagramRect;
    const double pixelsPerHour =
        r.width() * kHour / (f.renderer.TimeScale.EndTime - f.renderer.TimeScale.StartTime);
    const double pixelsPerUnit = r.height() / 100.0;
    // The average is taken over pixel rows: each value is rounded to its row first, and the
    // integer division then drops the remainder. Averaging the values 10, 80, 20, 70, 30 to 42 and
    // rounding once could land on another row.
    int sum = 0;
    for (int i = 0; i < 5; ++i)
        sum += r.bottom - static_cast<int>(Round(means[i] * pixelsPerUnit));
    const int x = r.left + static_cast<int>(Round(2 * pixelsPerHour));
    const int y = sum / 5;
    // A line one pixel wide would not fill this 3 by 3 block; it takes the square at the drawn
    // point.
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy)
            EXPECT_EQ(image.pixel(x + dx, y + dy), rgbOf(kRed)) << dx << "," << dy;
    }
    // Nothing of the track left of its first drawn point.
    EXPECT_FALSE(columnHasColour(image, x - 3, r.top, r.bottom + 1, rgbOf(kRed)));
    // The last two values are never the centre of a drawn point.
    const int lastCentre = r.left + static_cast<int>(Round(8 * pixelsPerHour));
    EXPECT_TRUE(columnHasColour(image, lastCentre, r.top, r.bottom + 1, rgbOf(kRed)));
    EXPECT_FALSE(columnHasColour(image, lastCentre + 3, r.top, r.bottom + 1, rgbOf(kRed)));
}

TEST(DiagramGeometry, BelowLimitValueSitsOnTheBottomEdge)
{
    DiagramFixture f;
    TTrack& a = f.addTrack({QStringLiteral("A"), QStringLiteral("u"), kRed, 0, 0, 100});
    // A mean of 50 would lie halfway up the plot; the specifier overrides it.
    DiagramFixture::addValue(a, kStart, 50, 0, kSpecBelowLimit);
    DiagramFixture::addValue(a, kStart + 10 * kHour, 50, 0, kSpecBelowLimit);
    f.finish();
    const QImage image = f.draw(1000, 700);
    const TDiagramRect r = f.renderer.DiagramRect;
    EXPECT_EQ(image.pixel(r.left, r.bottom), rgbOf(kRed));
    EXPECT_EQ(image.pixel(r.left, r.bottom - 1), rgbOf(kRed));
    EXPECT_EQ(image.pixel((r.left + r.right) / 2, r.bottom), rgbOf(kRed)); // the line
    EXPECT_FALSE(columnHasColour(image, r.left + 5, r.top, r.bottom - 2, rgbOf(kRed)));
}

TEST(DiagramGeometry, ValuesOffTheScaleStayInsideThePlot)
{
    // On a scale of 0 .. 100 the last mean lies 10000 plot heights up.
    for (const double mean : {150.0, -50.0, 1e6}) {
        SCOPED_TRACE(mean);
        DiagramFixture f;
        TrackSpec spec{QStringLiteral("A"), QStringLiteral("u"), kRed, 0, 0, 100};
        spec.lineStyle = kLineStyleMarks;
        TTrack& a = f.addTrack(spec);
        DiagramFixture::addValue(a, kStart, 50);
        DiagramFixture::addValue(a, kStart + 5 * kHour, mean);
        DiagramFixture::addValue(a, kStart + 10 * kHour, 50);
        f.finish();
        const QImage image = f.draw(1000, 700);
        const TDiagramRect r = f.renderer.DiagramRect;
        const int mark = 1; // half a square of line width 1
        // Margins above and below the plot, between the axes: nothing of the track.
        for (int x = r.left + mark + 1; x < r.right - mark; ++x) {
            // With ASSERT the first misplaced pixel ends the test instead of one failure being
            // reported for each column.
            ASSERT_FALSE(columnHasColour(image, x, 0, r.top - mark, rgbOf(kRed))) << x;
            ASSERT_FALSE(
                columnHasColour(image, x, r.bottom + mark + 1, image.height(), rgbOf(kRed)))
                << x;
        }
        // The first value's square on the plot's edge stays whole.
        const int y50 = r.bottom - static_cast<int>(Round(50 * r.height() / 100.0));
        EXPECT_EQ(image.pixel(r.left - mark, y50), rgbOf(kRed));
    }
}

TEST(DiagramGeometry, NarrowPlotAndMissingReferenceTrackStillDraw)
{
    DiagramFixture f;
    TTrack& a = f.addTrack({QStringLiteral("A"), QStringLiteral("u"), kRed, 0, 0, 100});
    DiagramFixture::addValue(a, kStart, 50);
    DiagramFixture::addValue(a, kStart + kHour, 60);
    f.finish();
    f.renderer.state.ClickedIndex = 5; // names no track: no reference scale, no value grid
    // Not a value the track's scale of 0 .. 100 could produce, so finding it again shows that the
    // drawing left the actual scale alone.
    f.renderer.ActualYScaleMin = -7;
    const QImage image = f.draw(60, 300);
    EXPECT_TRUE(f.renderer.DiagramRefreshed);
    EXPECT_DOUBLE_EQ(f.renderer.ActualYScaleMin, -7);
    EXPECT_GT(f.renderer.TimeScale.SubDivision, 0);
}

TEST(DiagramGeometry, CachedRepaintCopiesTheLastDrawing)
{
    DiagramFixture f;
    TTrack& a = f.addTrack({QStringLiteral("A"), QStringLiteral("u"), kRed, 0, 0, 100});
    DiagramFixture::addValue(a, kStart, 50);
    DiagramFixture::addValue(a, kStart + kHour, 60);
    f.finish();
    // Leaves the choice of forcing to the caller, which draw() does not. Each call paints on a new
    // image, so an unchanged picture after the change of background can only come from the
    // renderer's stored drawing.
    const auto drawn = [&f](bool force) {
        QImage image = makeImage(400, 300);
        QPainter painter(&image);
        f.renderer.DrawDiagram(painter, image.rect(), force);
        painter.end();
        return image;
    };
    const QImage first = drawn(false);
    f.renderer.state.BackgroundColor = kDarkBackground; // not drawn: the size is unchanged
    EXPECT_EQ(drawn(false), first);
    EXPECT_NE(drawn(true), first);
}

TEST(DiagramGeometry, HighDensityScreensGetTheirOwnPixels)
{
    DiagramFixture f;
    TTrack& a = f.addTrack({QStringLiteral("A"), QStringLiteral("u"), kRed, 0, 0, 100});
    for (int h = 0; h <= 10; ++h)
        DiagramFixture::addValue(a, kStart + h * kHour, 50 + 4 * h);
    f.finish();
    const QImage single = f.draw(500, 300);
    const TDiagramRect logicalPlot = f.renderer.DiagramRect;

    const auto drawnAtRatio2 = [&f] {
        QImage image = DiagramBackingImage(QSize(500, 300), 2, 96);
        // If a cached copy covered less than the first drawing, magenta would remain there and the
        // two images would differ.
        image.fill(Qt::magenta);
        QPainter painter(&image);
        f.renderer.DrawDiagram(painter, QRect(0, 0, 500, 300), false);
        return image;
    };
    // The drawing at ratio 1 has the same logical size; dropping it makes sure that the next call,
    // which is not forced, paints anew.
    f.renderer.dropCache();
    const QImage dense = drawnAtRatio2();
    EXPECT_EQ(dense.size(), QSize(1000, 600));
    EXPECT_EQ(dense.logicalDpiY(), 96);
    // Lengths stay logical pixels.
    EXPECT_EQ(f.renderer.DiagramRect, logicalPlot);
    // Painted at the ratio, not the drawing of ratio 1 magnified: texts and slopes differ.
    EXPECT_NE(dense, single.scaled(dense.size()));
    // The cached copy is the whole drawing, and a repaint of the same size gives it back.
    EXPECT_EQ(f.renderer.SaveRect.size(), QSize(1000, 600));
    EXPECT_EQ(f.renderer.SaveRect.devicePixelRatio(), 2);
    EXPECT_EQ(drawnAtRatio2(), dense);
}

TEST(DiagramGeometry, NothingIsDrawnWithoutADataSet)
{
    DiagramFixture f;
    // An empty ShortID stands for no data set, and then even a forced drawing must leave the image
    // untouched.
    f.renderer.state.content.ShortID.clear();
    const QImage image = f.draw(200, 100);
    EXPECT_EQ(image, makeImage(200, 100));
    EXPECT_FALSE(f.renderer.DiagramRefreshed);
}

namespace {

class RecordingMapLink : public TDiagramMapLink
{
public:
    void setMapButtonVisible(bool v) override { visible = v; }
    void hideMap() override { ++hidden; }

    // Stays empty until the renderer calls, which tells a missing call from a call with false.
    std::optional<bool> visible;
    int hidden = 0;
};

} // namespace

TEST(DiagramGeometry, MapButtonFollowsTheFirstValuesPosition)
{
    struct Case
    {
        int values;
        std::uint8_t gpsStatus;
        bool visible;
    };
    for (const Case c : {Case{2, kGpsValid, true}, Case{2, 0, false}, Case{2, kGpsNotFitted, false},
                         Case{0, kGpsValid, false}}) {
        // Converted to int because a stream prints a std::uint8_t as a character.
        SCOPED_TRACE(testing::Message() << c.values << " values, GPS " << int(c.gpsStatus));
        DiagramFixture f;
        TTrack& a = f.addTrack({QStringLiteral("A"), QStringLiteral("u"), kRed, 0, 0, 100});
        for (int i = 0; i < c.values; ++i)
            DiagramFixture::addValue(a, kStart + i * kHour, 50);
        // Only the first value gets a status, so a second value without one must not matter. The
        // check is needed because front() of an empty vector is undefined.
        if (c.values > 0)
            a.Values.front().GlobalPosition.GPS_Status = c.gpsStatus;
        f.finish();
        RecordingMapLink link;
        f.renderer.setMapLink(&link);
        f.draw(300, 200);
        ASSERT_TRUE(link.visible.has_value());
        EXPECT_EQ(*link.visible, c.visible);
        // When the button goes, the map is hidden too, once per drawing.
        EXPECT_EQ(link.hidden, c.visible ? 0 : 1);
    }
}

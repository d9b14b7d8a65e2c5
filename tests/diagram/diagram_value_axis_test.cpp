/*
 * Tests how value axes are drawn and laid out. The first two tests work on finished images from a
 * fixture: one compares a diagram drawn again after a change with one built from scratch, the
 * other finds the axis name as the pixels that vanish once the name is cleared. The last test
 * calls the layout functions directly and walks through the text positions they return. Comparing
 * images needs the same fill and the same change on both sides, so that just the earlier drawing
 * sets them apart.
 */
#include "diagram/diagram_value_axis.h"
#include "diagram_fixture.h"

#include <QFontMetrics>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

using namespace diagram_test;

namespace {

// Three tracks, two axes on the left and one on the right.
void fill(DiagramFixture& f)
{
    // The values stay inside the limits given with each track: 150 to 270 within 0 to 400, 908 to
    // 908.6 within 907.6 to 908.7, and -0.3 to 0.54 within -0.4 to 0.6.
    TTrack& a = f.addTrack({QStringLiteral("Radon"), QStringLiteral("Bq/m3"), 0xFF0000, 0, 0, 400});
    TTrack& b =
        f.addTrack({QStringLiteral("Pressure"), QStringLiteral("hPa"), 0x800080, 1, 907.6, 908.7});
    TTrack& c =
        f.addTrack({QStringLiteral("Temperature"), QStringLiteral("C"), 0x0000FF, 0, -0.4, 0.6});
    for (int i = 0; i <= 12; ++i) {
        const TDateTime t = kStart + i * kHour;
        DiagramFixture::addValue(a, t, 150 + 10 * i);
        DiagramFixture::addValue(b, t, 908 + 0.05 * i);
        DiagramFixture::addValue(c, t, -0.3 + 0.07 * i);
    }
    f.finish();
}

QImage drawn(DiagramFixture& f, const QSize& size)
{
    return f.draw(size.width(), size.height());
}

} // namespace

// The kept diagram is drawn once before the change, the fresh one only after it. Anything an axis
// carries over from the first drawing although the change affects it shows up as a difference
// between the images.
TEST(DiagramValueAxis, ADrawingAfterAChangeEqualsAFreshOne)
{
    struct Case
    {
        const char* change;
        std::function<void(DiagramFixture&)> apply;
        // Cases that name no size are redrawn at the size of the first drawing, so a new size
        // cannot hide a stale axis. The last case changes nothing but the size.
        QSize size{700, 450};
    };
    const Case cases[] = {
        {"another track hidden",
         [](DiagramFixture& f) { f.renderer.state.views[0].Visible = false; }},
        {"scale", [](DiagramFixture& f) { f.renderer.state.views[2].ScaleMaximum = 2; }},
        {"name",
         [](DiagramFixture& f) {
             f.renderer.state.views[1].TrackValue = QStringLiteral("Luftdruck");
         }},
        {"colour",
         [](DiagramFixture& f) {
             (*f.renderer.state.content.Tracks)[2]->Style.LineColor = 0x008000;
         }},
        {"sheet",
         [](DiagramFixture& f) {
             f.renderer.state.BackgroundColor = kDarkBackground;
             f.renderer.state.LabelColor = kDarkLabel;
         }},
        {"number format",
         [](DiagramFixture& f) {
             f.renderer.state.FormatSettings.DecimalSeparator = QLatin1Char(',');
         }},
        {"size", [](DiagramFixture&) {}, QSize(700, 620)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        DiagramFixture kept;
        fill(kept);
        // The image is dropped; the call matters for what it leaves behind in the fixture.
        drawn(kept, QSize(700, 450));
        c.apply(kept);
        DiagramFixture fresh;
        fill(fresh);
        c.apply(fresh);
        EXPECT_TRUE(drawn(kept, c.size) == drawn(fresh, c.size));
    }
}

TEST(DiagramValueAxis, TheNameKeepsClearOfTheLowestNumber)
{
    // A plot of 140 pixels and a name longer than the bottom margin.
    DiagramFixture f;
    TTrack& track = f.addTrack(
        {QStringLiteral("TemperatureInside"), QStringLiteral("C"), 0x0000FF, 0, -40, 40});
    DiagramFixture::addValue(track, kStart, 0);
    DiagramFixture::addValue(track, kStart + kHour, 10);
    f.finish();
    const QImage withName = f.draw(600, 300);
    // The name is the one thing that changes between the two images, so a differing pixel in the
    // text column belongs to it.
    f.renderer.state.views[0].TrackValue.clear();
    const QImage numbersOnly = f.draw(600, 300);

    // The column of the turned texts, left of the ticks.
    const QRgb background = withName.pixel(300, 2);
    // Both searches start at impossible results, so the assertions below can tell "nothing found"
    // from a real position.
    int nameTop = withName.height();
    int numbersBottom = -1;
    for (int y = 2; y < withName.height() - 2; ++y) {
        for (int x = 2; x < 18; ++x) {
            if (withName.pixel(x, y) != numbersOnly.pixel(x, y))
                nameTop = std::min(nameTop, y);
            if (numbersOnly.pixel(x, y) != background)
                numbersBottom = std::max(numbersBottom, y);
        }
    }
    ASSERT_LT(nameTop, withName.height()) << "no name drawn";
    ASSERT_GE(numbersBottom, 0) << "no numbers drawn";
    // Y grows downwards and the name lies below the numbers. With the lowest number ending at 200,
    // the name may start at 204 at the earliest.
    EXPECT_GT(nameTop - numbersBottom, 3);
}

TEST(DiagramValueAxis, NumbersThatWouldRunIntoEachOtherAreLeftOutButTheirTicksStay)
{
    struct Case
    {
        const char* name;
        double low, high;
        bool allShown;
    };
    const Case cases[] = {
        {"a wide range shows every number", 0, 400, true},
        {"a narrow range far from zero", -39.951172, -39.951152, false},
    };
    QImage image = makeImage(600, 300);
    QFont font(testFontFamily());
    font.setPixelSize(FontPixelHeight(9, image.logicalDpiY())); // the labels' 9 points
    const TDiagramRect rect{0, 0, 600, 300};
    const TDiagramLayout layout =
        ComputeDiagramLayout(rect, QFontMetrics(font, &image).height(), image.logicalDpiY(), {0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TValueAxisInput input{layout.axes[0],
                                    GetScaleDivision(c.low, c.high, 5, true),
                                    QStringLiteral("C"),
                                    QStringLiteral("Temp"),
                                    0xFF0000,
                                    0xFFFFFF};
        const TValueAxis axis =
            LayOutValueAxis(input, layout, rect, font, &image, TFormatSettings());
        // A number left out keeps its place as an empty text, so index i means the same tick in
        // both lists.
        ASSERT_EQ(axis.numbers.size(), axis.tickY.size());
        ASSERT_GE(axis.tickY.size(), 5u);
        const QFontMetrics metrics(font, &image);
        int shown = 0;
        int lastTop = std::numeric_limits<int>::max();
        for (const TValueAxis::Text& number : axis.numbers) {
            if (number.text.isEmpty())
                continue;
            ++shown;
            // Turned texts read upwards from y: each ends below where the next one starts.
            EXPECT_LT(number.y, lastTop) << number.text.toStdString();
            // A turned text covers the pixels from y up to y minus its width. One starting at 200
            // and 40 wide ends at 160, so the next must have a y below 160.
            lastTop = number.y - metrics.horizontalAdvance(number.text);
        }
        EXPECT_GE(shown, 2);
        if (c.allShown) {
            EXPECT_EQ(shown, int(axis.numbers.size()));
        }
    }
}

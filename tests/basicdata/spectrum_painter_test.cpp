/*
 * Renders spectra into in-memory images and judges the painter by single pixels, by counts of one
 * colour and by comparing whole images. paint() supplies the image and hands back what
 * DrawSpectrum wrote, while geometryFor() recomputes the layout so that the tests know where to
 * look. Both have to use the same font family and resolution, otherwise the checked positions
 * drift away from what was painted.
 */
#include "basicdata/spectrum_painter.h"
#include "spectrum_fixture.h"

#include <gtest/gtest.h>

using namespace basicdata_test;

namespace {

const QRgb kSilverPixel = qRgb(192, 192, 192);
const QRgb kRedPixel = qRgb(255, 0, 0);

struct Painted
{
    QImage image;
    QString suffix;
    // Starts at -1, which no test expects, so an expected 0 shows that DrawSpectrum really wrote
    // it.
    std::int32_t maximum = -1;
};

// The layout the painter computes for an image of this size and the fixture's channels.
TSpectrumGeometry geometryFor(const QSize& size)
{
    // One pixel is enough: the image only supplies the resolution on which the font and its
    // metrics depend.
    const QImage probe = makeImage(1, 1);
    const QFontMetrics metrics(SpectrumFont(testFontFamily(), probe.logicalDpiY()), &probe);
    return SpectrumGeometry(0, 0, size.width(), size.height(), MeasureSpectrumText(metrics),
                            kChannels);
}

Painted paint(const TComponentInformation& component, const TTrackValue& value,
              std::int32_t flags = 0, std::int32_t zoom = 0, QSize size = QSize(900, 500),
              int mouseX = 0, QImage* onto = nullptr)
{
    Painted p;
    // QImage shares its pixels until one side is written to, so painting on this copy leaves *onto
    // unchanged. When onto is given, size has no effect.
    p.image = onto ? *onto : makeImage(size.width(), size.height());
    QPainter painter(&p.image);
    DrawSpectrum(painter, QRect(QPoint(0, 0), p.image.size()), spectrometerModule(), component,
                 value, p.suffix, flags, p.maximum, zoom, mouseX, testFontFamily());
    return p;
}

int countPixels(const QImage& image, const QRect& area, QRgb colour)
{
    int n = 0;
    // right() and bottom() of a QRect are its last column and row, hence the <=. The area must lie
    // within the image.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += image.pixel(x, y) == colour ? 1 : 0;
    return n;
}

QRect plotInside(const TSpectrumGeometry& g)
{
    // Stays inside the plot's border so that its lines are not counted. A QRect made from two
    // points includes both of them.
    return QRect(QPoint(g.X0 + 1, g.Y0 + 1), QPoint(g.X0 + g.V - 2, g.Y1 - 2));
}

TEST(DrawSpectrum, WritesBackTheLargestCountAndTheSuffix)
{
    const TTrackValue value = spectrumValue(peakedChannels());
    const Painted p = paint(spectrometerComponent(spectrometerConfiguration(11)), value);
    EXPECT_EQ(p.maximum, 423); // 400 on a background of 60 - 75 / 2
    EXPECT_EQ(p.suffix, "");

    TTrackValue uranium = value;
    uranium.Result.Specifier = kSpecUraniumDose;
    EXPECT_EQ(paint(spectrometerComponent(spectrometerConfiguration(7)), uranium).suffix, "(Unat)");
}

TEST(DrawSpectrum, SpectrumOfZerosDrawsNoBars)
{
    const TComponentInformation component = spectrometerComponent(spectrometerConfiguration(11));
    const std::vector<std::int32_t> zeros(kChannels, 0);
    // Both scales are tried because a maximum of 0 is an edge case for each: a linear one cannot
    // divide by it, and a logarithmic one has no log of 0.
    for (const bool log : {false, true}) {
        const Painted p = paint(component, spectrumValue(zeros), log ? kLogViewFlag : 0, 5);
        EXPECT_EQ(p.maximum, 0);
        EXPECT_EQ(countPixels(p.image, plotInside(geometryFor(p.image.size())), kSilverPixel), 0)
            << log;
    }
}

TEST(DrawSpectrum, LogViewOfSingleCountsDrawsWithoutDividingByZero)
{
    std::vector<std::int32_t> ones(kChannels, 0);
    // Two lone counts make the maximum 1, whose log is 0, so a bar height divided by the log of
    // the maximum would be a division by zero.
    ones[10] = 1;
    ones[20] = 1;
    const Painted p = paint(spectrometerComponent(spectrometerConfiguration(11)),
                            spectrumValue(ones), kLogViewFlag, 10);
    EXPECT_EQ(p.maximum, 1);
    // log of 1 is 0: no bar, but the plot is drawn.
    EXPECT_EQ(countPixels(p.image, plotInside(geometryFor(p.image.size())), kSilverPixel), 0);
}

TEST(DrawSpectrum, RegionBandsExceptInTheCoreLogMode)
{
    const TTrackValue value = spectrumValue(peakedChannels());
    const TSpectrumGeometry g = geometryFor(QSize(900, 500));
    // The first band's box starts at the left of the label column, outside the plot.
    const QPoint bandBox(2 * g.l, g.Y0 + g.h / 2);
    // The same value is painted twice and only the mode differs: black at this point means the box
    // is there, white means the background shows through.
    EXPECT_EQ(
        paint(spectrometerComponent(spectrometerConfiguration(0)), value).image.pixel(bandBox),
        qRgb(0, 0, 0));
    EXPECT_EQ(
        paint(spectrometerComponent(spectrometerConfiguration(11)), value).image.pixel(bandBox),
        qRgb(255, 255, 255));
}

TEST(DrawSpectrum, WithoutRoomForAPlotOnlyHeaderAndFrames)
{
    const TComponentInformation component = spectrometerComponent(spectrometerConfiguration(0));
    // A width of 60 pixels leaves no room for the plot, yet the maximum is still worked out from
    // the channels.
    const Painted p = paint(component, spectrumValue(peakedChannels()), 0, 0, QSize(60, 400));
    EXPECT_EQ(p.maximum, 423);
    // Same times and totals, no counts: nothing of the channels may show.
    const Painted empty = paint(component, spectrumValue(std::vector<std::int32_t>(kChannels, 0)),
                                0, 0, QSize(60, 400));
    EXPECT_EQ(p.image, empty.image);
    EXPECT_EQ(p.image.pixel(0, 0), qRgb(0, 0, 0)); // the frame
}

TEST(DrawSpectrum, BytesWithoutACompleteSpectrumDrawOnlyTheFrame)
{
    TTrackValue value = spectrumValue(peakedChannels());
    // Copied out before BasicData is replaced below, since the iterators point into the old
    // buffer.
    const std::vector<std::uint8_t> cut(value.BasicData.Buffer().begin(),
                                        value.BasicData.Buffer().begin() + 100);
    value.BasicData = MakeBasicData(cut);
    const Painted p = paint(spectrometerComponent(spectrometerConfiguration(0)), value);
    EXPECT_EQ(p.maximum, 0);
    QImage framed = makeImage(900, 500);
    {
        QPainter painter(&framed);
        painter.setPen(Qt::black);
        painter.setBrush(Qt::white);
        // With a one pixel pen, drawRect covers one pixel more than its width and height, so 899
        // by 499 fills the 900 by 500 image to its edges.
        painter.drawRect(0, 0, 899, 499);
    }
    EXPECT_EQ(p.image, framed);
}

TEST(DrawSpectrum, CursorReadOutOnlyWhereAChannelFollows)
{
    const TComponentInformation component = spectrometerComponent(spectrometerConfiguration(11));
    const TTrackValue value = spectrumValue(peakedChannels());
    const Painted full = paint(component, value);
    QImage base = full.image;
    const TSpectrumGeometry g = geometryFor(base.size());

    // The upper edge of channel 74 still has channel 75 after it, so a read-out is due here.
    const int onPeak = ChannelUpperEdge(g, 74);
    const Painted readOut = paint(component, value, 0, 0, base.size(), onPeak, &base);
    EXPECT_GT(countPixels(readOut.image, QRect(0, 0, base.width(), g.Y0), kRedPixel), 0);
    EXPECT_GT(countPixels(readOut.image, plotInside(g), kRedPixel), 0); // the outlined bar

    // The last channel's upper edge, one pixel beyond it, and the first column inside the plot: a
    // read-out at any of them would make the image differ from the plain drawing.
    for (const int x :
         {ChannelUpperEdge(g, kChannels - 1), ChannelUpperEdge(g, kChannels - 1) + 1, g.X0 + 1}) {
        const Painted none = paint(component, value, 0, 0, base.size(), x, &base);
        EXPECT_EQ(none.image, full.image) << x;
    }
}

} // namespace

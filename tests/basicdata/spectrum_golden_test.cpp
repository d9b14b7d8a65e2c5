// Whole spectra compared pixel for pixel with checked-in images. After a deliberate change of
// the drawing, look at the new images and write them with:
//   MKESTRA_UPDATE_GOLDEN=1 build/test/bin/test_basicdata --gtest_filter='SpectrumGolden.*'
// A failing comparison writes the drawn image and a difference image (differing pixels red)
// into the temporary folder and names them.

#include "basicdata/spectrum_painter.h"
#include "spectrum_fixture.h"

#include <gtest/gtest.h>

using namespace basicdata_test;

namespace {

void compareWithGolden(const QImage& drawn, const QString& name)
{
    painted_image::compareWithGolden(
        drawn, QStringLiteral(MKESTRA_BUILD_SOURCE_DIR "/tests/basicdata/golden/") + name +
                   QStringLiteral(".png"));
}

constexpr int kHeight = 520;

QImage draw(const TComponentInformation& component, const TTrackValue& value, std::int32_t flags,
            std::int32_t zoom, int mouseX = 0, int width = 900)
{
    QImage image = makeImage(width, kHeight);
    QPainter painter(&image);
    QString suffix;
    std::int32_t maximum = 0;
    const QRect rect(QPoint(0, 0), image.size());
    DrawSpectrum(painter, rect, spectrometerModule(), component, value, suffix, flags, maximum,
                 zoom, 0, testFontFamily());
    if (mouseX != 0)
        DrawSpectrum(painter, rect, spectrometerModule(), component, value, suffix, flags, maximum,
                     zoom, mouseX, testFontFamily());
    return image;
}

// The aerosol mode from the revision with every header column, its regions as bands.
TEST(SpectrumGolden, LinearWithBandsAndAuxiliaryCounts)
{
    TSpectrometerConfiguration c = spectrometerConfiguration(7);
    c.DetectorType = 3;
    c.EnergyGain = 0.4F; // from revision 6 the gain is in mV per keV
    c.CalibrationConstants[6] = 0.5F;
    const TTrackValue value = spectrumValue(peakedChannels(), {11, 1200, 1000, 44, 9000, 66});
    compareWithGolden(draw(spectrometerComponent(c, 13), value, 0, 0), "linear_bands");
}

TEST(SpectrumGolden, LogarithmicWithoutBands)
{
    compareWithGolden(draw(spectrometerComponent(spectrometerConfiguration(11)),
                           spectrumValue(peakedChannels()), kLogViewFlag, 10),
                      "log_base10");
}

TEST(SpectrumGolden, ZoomedWithReadOut)
{
    const TComponentInformation component = spectrometerComponent(spectrometerConfiguration(0));
    const QImage probe = makeImage(1, 1);
    const QFontMetrics metrics(SpectrumFont(testFontFamily(), probe.logicalDpiY()), &probe);
    // Wide enough for the read-out right of the four header columns.
    const int width = 1200;
    const TSpectrumGeometry g =
        SpectrumGeometry(0, 0, width, kHeight, MeasureSpectrumText(metrics), kChannels);
    compareWithGolden(draw(component, spectrumValue(peakedChannels()), 0, 100,
                           ChannelUpperEdge(g, 97) + 1, width),
                      "zoomed_readout");
}

} // namespace

// The energy calibration tool without its window: zoom and marker rules, the region analysis,
// calibration points, results that are valid only as a whole, and synthetic spectra in the three
// text formats calibrated back to the cubic that placed their lines.

#include "spectrometry/calibration_tool.h"
#include "tests/core/text/qstring_printer.h"
#include "tests/spectrometry/calibration_fixture/synthetic_spectrum.h"
#include "tests/support/scripted_dialog_service.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace calibration_test;

namespace {

// The same count in each channel: a region of it has only background, which subtracting the line
// between its ends reduces to zero.
TCalSpectrum Flat(std::int32_t size, std::int32_t count = 10)
{
    TCalSpectrum s;
    s.Size = size;
    s.AdcResolution = 1024;
    s.RefVoltage = 2000;
    for (std::int32_t i = 0; i < size; ++i)
        s.Channels[std::size_t(i)] = count;
    return s;
}

// Triangle peaks on channels 40..60 and 110..130 of a flat spectrum (as far as it reaches),
// centred at 50.5 and 120.5.
TCalSpectrum WithPeak(std::int32_t size)
{
    TCalSpectrum s = Flat(size);
    // The triangle adds 1000 counts at its centre and 0 at ten channels either side, 10000 in all.
    // The size test lets a short spectrum cut a peak off or miss it.
    for (const std::int32_t centre : {50, 120})
        for (std::int32_t i = centre - 10; i <= centre + 10 && i < size; ++i)
            s.Channels[std::size_t(i)] += 100 * (10 - std::abs(i - centre));
    return s;
}

// A click on a channel at the tool's zoom.
void Click(TCalibrationTool& tool, Qt::MouseButton button, std::int32_t channel)
{
    // The handler takes a pixel position, and the zoom is pixels per channel, so multiplying lands
    // on the channel whatever size the spectrum has.
    tool.SpectrumPaintBoxMouseDown(button, channel * tool.zoom());
}

// Tests pass the index in this list to addCalibrationPoint: 0 is Cs137, 1 is K40, 2 is Tl208.
TNuclideLines Library()
{
    return {{QStringLiteral("Cs137"), 662, 85},
            {QStringLiteral("K40"), 1461, 11},
            {QStringLiteral("Tl208"), 2615, 36}};
}

} // namespace

// Checks both sides of each limit: up to 128 channels give 8, up to 256 give 4, up to 512 give 2
// and up to 1024 give 1. Larger sizes return the second argument, here 3.
TEST(CalibrationZoom, BySizeLastHoldingTestWins)
{
    const struct
    {
        std::int32_t size;
        double zoom;
    } cases[] = {{4097, 3}, {1025, 3}, {1024, 1}, {513, 1}, {512, 2}, {300, 2},
                 {257, 2},  {256, 4},  {129, 4},  {128, 8}, {100, 8}, {-1, 8}};
    for (const auto& c : cases)
        EXPECT_EQ(ZoomForSize(c.size, 3), c.zoom) << c.size;
}

// Each row is a sequence on one tool, so a step starts from the markers the step before left.
// Marker -1 means not set, and a start marker is refused until an end marker exists. With 100
// channels a click may put the end marker at 100, while shifting and enlarging stop at 99.
TEST(CalibrationMarkers, ClicksAndButtonsStayInsideTheSpectrum)
{
    // Shifting moves both markers. Smaller raises the start marker and Bigger raises the end
    // marker, so the pair does not grow or shrink around its middle.
    enum Action { Left, Right, Middle, ShiftLeft, ShiftRight, Bigger, Smaller };
    struct Step
    {
        Action action;
        double channel; // where the click falls, in channels
        // Both markers as expected after the step, including steps that must change nothing.
        std::int32_t marker1, marker2;
    };
    const struct
    {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        {"start marker before the end marker is refused",
         {{Left, 10, -1, -1}, {Right, 20, -1, 20}, {Left, 10, 10, 20}}},
        {"end marker left of the start is refused",
         {{Right, 30, -1, 30}, {Left, 20, 20, 30}, {Right, 15, 20, 30}, {Right, 20, 20, 20}}},
        {"clicks past either end stop at the spectrum",
         {{Right, 2500, -1, 100}, {Left, -25, 0, 100}, {Left, 100.5, 100, 100}}},
        {"channel of a click rounds halves to even", {{Right, 2.5, -1, 2}, {Right, 3.5, -1, 4}}},
        {"other buttons do nothing", {{Right, 20, -1, 20}, {Middle, 5, -1, 20}}},
        {"shifts stop at the first and last channel",
         {{Right, 2, -1, 2},
          {Left, 0, 0, 2},
          {ShiftLeft, 0, 0, 2},
          {ShiftRight, 0, 1, 3},
          {ShiftLeft, 0, 0, 2},
          {Right, 99, 0, 99},
          {ShiftRight, 0, 0, 99},
          {Bigger, 0, 0, 99}}},
        {"the region shrinks to one channel",
         {{Right, 10, -1, 10},
          {Left, 7, 7, 10},
          {Smaller, 0, 8, 10},
          {Smaller, 0, 9, 10},
          {Smaller, 0, 9, 10},
          {Bigger, 0, 9, 11}}},
    };
    for (const auto& c : cases) {
        TCalibrationTool tool;
        tool.setSpectrum(Flat(100));
        // At 8 pixels per channel the fractions in the table survive as whole pixels: channel 2.5
        // is pixel 20.
        ASSERT_EQ(tool.zoom(), 8);
        int index = 0;
        for (const Step& step : c.steps) {
            switch (step.action) {
            case Left:
                tool.SpectrumPaintBoxMouseDown(Qt::LeftButton, step.channel * tool.zoom());
                break;
            case Right:
                tool.SpectrumPaintBoxMouseDown(Qt::RightButton, step.channel * tool.zoom());
                break;
            case Middle:
                tool.SpectrumPaintBoxMouseDown(Qt::MiddleButton, step.channel * tool.zoom());
                break;
            case ShiftLeft:
                tool.RoiShiftLeft();
                break;
            case ShiftRight:
                tool.RoiShiftRight();
                break;
            case Bigger:
                tool.BiggerRoi();
                break;
            case Smaller:
                tool.SmallerRoi();
                break;
            }
            EXPECT_EQ(tool.marker1(), step.marker1) << c.name << ", step " << index;
            EXPECT_EQ(tool.marker2(), step.marker2) << c.name << ", step " << index;
            ++index;
        }
    }
}

// With no channels there is no valid place for a marker, so clicks and buttons alike return false
// and the markers keep their start value -1.
TEST(CalibrationMarkers, NoSpectrumNoMarkers)
{
    TCalibrationTool tool;
    EXPECT_FALSE(tool.SpectrumPaintBoxMouseDown(Qt::RightButton, 10));
    EXPECT_FALSE(tool.RoiShiftRight());
    EXPECT_FALSE(tool.BiggerRoi());
    EXPECT_EQ(tool.marker2(), -1);
}

// Loading a spectrum pulls markers beyond its end back to its size. The cases run on the same tool
// from long to short, so their order matters: each starts from the markers the one before left.
TEST(CalibrationMarkers, AShorterSpectrumLaterPullsThemIn)
{
    TCalibrationTool tool;
    tool.setSpectrum(WithPeak(1000));
    // 1000 channels are shown at zoom 1, so pixels and channels are the same here. The end marker
    // has to come first, since a start marker without one is refused.
    tool.SpectrumPaintBoxMouseDown(Qt::RightButton, 900);
    tool.SpectrumPaintBoxMouseDown(Qt::LeftButton, 800);
    ASSERT_EQ(tool.roi().Size, 100);

    const struct
    {
        std::int32_t size;
        std::int32_t marker1, marker2;
        // At sizes 800 and 200 both markers meet and the region is empty. It is not analysed, and
        // roi() keeps the 50 channels, 800 to 850, of the first case.
        std::int32_t roiSize; // the region analysed last
    } cases[] = {{850, 800, 850, 50}, {800, 800, 800, 50}, {200, 200, 200, 50}};
    for (const auto& c : cases) {
        tool.setSpectrum(WithPeak(c.size));
        EXPECT_EQ(tool.marker1(), c.marker1) << c.size;
        EXPECT_EQ(tool.marker2(), c.marker2) << c.size;
        EXPECT_EQ(tool.roi().Size, c.roiSize) << c.size;
    }
}

// The mean counts from the start of the region, so three offsets add up to the place shown: 1000
// of the spectrum, 30 of the marker and 20.5 inside the region give 1050.5.
TEST(CalibrationRegion, MeasuresThePeakAndKeepsItForTinyRegions)
{
    TCalibrationTool tool;
    tool.setLibrary(Library());
    // Before any region: position 1, sigma 1.
    ASSERT_TRUE(tool.addCalibrationPoint(0));
    EXPECT_EQ(tool.points()[0].Position, 1);
    EXPECT_EQ(tool.points()[0].Sigma, 1);

    TCalSpectrum s = WithPeak(200);
    s.Offset = 1000;
    tool.setSpectrum(s);
    Click(tool, Qt::RightButton, 70);
    Click(tool, Qt::LeftButton, 30);
    EXPECT_EQ(tool.roi().Offset, 1030);
    EXPECT_NEAR(tool.mean(), 20.5, 1e-9);
    const double sigma = tool.sigma();
    // A loose lower bound: a triangle with a half width of 10 channels has a standard deviation of
    // about 4.
    EXPECT_GT(sigma, 3);
    const TPeakTexts texts = PeakTexts(tool);
    EXPECT_EQ(texts.Position, QStringLiteral("1050.5"));

    // Two channels: no background line, so the peak stays as measured; it is no point of this
    // region, and neither is a region of background only.
    ScriptedDialogService dialogs;
    // Leaves channels 68 and 69. The next two checks expect the old mean and sigma, which is why
    // adding a point must test more than whether a measurement exists.
    Click(tool, Qt::LeftButton, 68);
    EXPECT_EQ(tool.roi().Size, 2);
    EXPECT_EQ(tool.mean(), 20.5);
    EXPECT_EQ(tool.sigma(), sigma);
    EXPECT_FALSE(tool.addCalibrationPoint(1));
    // Moving the end first makes the region 68 to 180 for a moment, and that one holds the peak at
    // 120.5. The click after it narrows the region to flat background, and the point must be
    // refused although a peak was measured just before.
    Click(tool, Qt::RightButton, 180);
    Click(tool, Qt::LeftButton, 150);
    EXPECT_EQ(tool.roi().Size, 30);
    EXPECT_FALSE(tool.addCalibrationPoint(1));
    EXPECT_EQ(tool.points().size(), 1u);
    // One message for each of the two refused points; the accepted point at the top came before
    // the dialog service was set up.
    ASSERT_EQ(dialogs.messages().size(), 2u);
    EXPECT_TRUE(dialogs.messageTexts()[0].contains(QStringLiteral("holds no peak")));
}

// Follows one tool through one, two and three points and back. coefficientsFor hands out values
// only while the whole set is valid, and leaves its outputs alone otherwise.
TEST(CalibrationResults, ValidOnlyAsAWholeAndReturnedOnlyThen)
{
    ScriptedDialogService dialogs;
    TCalibrationTool tool;
    tool.setLibrary(Library());
    tool.setSpectrum(WithPeak(200));
    TPolynomCoefficients energy{}, sigma{};
    const TPolynomCoefficients untouched = {7, 7, 7, 7, 7};

    // One point: nothing to return.
    Click(tool, Qt::RightButton, 70);
    Click(tool, Qt::LeftButton, 30);
    tool.addCalibrationPoint(0);
    EXPECT_FALSE(tool.resultsValid());
    EXPECT_TRUE(tool.resultsText().isEmpty());
    energy = sigma = untouched;
    EXPECT_FALSE(tool.coefficientsFor(1, energy, sigma));
    EXPECT_EQ(energy, untouched);

    // Two points at different places: a straight line.
    Click(tool, Qt::RightButton, 140);
    Click(tool, Qt::LeftButton, 100);
    tool.addCalibrationPoint(1);
    ASSERT_TRUE(tool.resultsValid());
    // Taken as a copy, so that it can be compared with the tool's values after later points have
    // been added and fitted.
    const TCalibrationCoefficients good = tool.coefficients();
    // The first argument selects the pair: 1 gives channel against energy with sigma against
    // channel, 2 gives the VvsE and SvsE sets.
    ASSERT_TRUE(tool.coefficientsFor(1, energy, sigma));
    EXPECT_EQ(energy, good.COEF_ChvsE);
    EXPECT_EQ(sigma, good.COEF_SvsCh);
    ASSERT_TRUE(tool.coefficientsFor(2, energy, sigma));
    EXPECT_EQ(energy, good.COEF_VvsE);
    EXPECT_EQ(sigma, good.COEF_SvsE);
    energy = sigma = untouched;
    // Returns true for 3 but writes nothing, so true alone does not mean that the outputs were
    // filled.
    EXPECT_TRUE(tool.coefficientsFor(3, energy, sigma));
    EXPECT_EQ(energy, untouched);
    EXPECT_TRUE(dialogs.messages().empty());

    // A third point on the second one's peak: no parabola runs through two places.
    tool.addCalibrationPoint(2);
    EXPECT_FALSE(tool.resultsValid());
    EXPECT_TRUE(tool.resultsText().isEmpty());
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_TRUE(dialogs.messageTexts()[0].contains(QStringLiteral("at the same place")))
        << dialogs.messageTexts()[0].toStdString();
    // After a failed fit coefficients() still returns the last good set. Code that uses it
    // directly has to ask resultsValid() first, as coefficientsFor does not pass these values on.
    EXPECT_FALSE(tool.coefficientsFor(1, energy, sigma));
    EXPECT_EQ(tool.coefficients().COEF_EvsCh, good.COEF_EvsCh);
    EXPECT_EQ(tool.coefficients().COEF_SvsE, good.COEF_SvsE);

    // Removing it brings the line back; clearing leaves nothing valid.
    ASSERT_TRUE(tool.removeCalibrationPoint(2));
    EXPECT_TRUE(tool.resultsValid());
    // Two points are left, at 0 and 1, so index 2 no longer exists and the call returns false.
    EXPECT_FALSE(tool.removeCalibrationPoint(2));
    tool.clearCalibrationPoints();
    EXPECT_FALSE(tool.resultsValid());
    EXPECT_TRUE(tool.points().empty());
}

// The first three files fail, and the flat spectrum of 100 channels must survive each. The long
// one loads in spite of its message and replaces the spectrum, so it has to stay last.
TEST(CalibrationFiles, ReportsWhatItCannotReadAndKeepsTheSpectrum)
{
    ScriptedDialogService dialogs;
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("missing.txt"));
    const QString other = dir.filePath(QStringLiteral("other.txt"));
    const QString broken = dir.filePath(QStringLiteral("broken.txt"));
    const QString longFile = dir.filePath(QStringLiteral("long.txt"));
    ASSERT_TRUE(WriteFile(other, "Some text\r\n"));
    // A recognised ADR header with a channel count of 0, which gives another message than a file
    // of unknown format.
    ASSERT_TRUE(WriteFile(broken, AdrText({}, 1, false)));
    std::vector<std::int32_t> counts(5000, 3);
    ASSERT_TRUE(WriteFile(longFile, AdrText(counts, 1, false)));

    TCalibrationTool tool;
    tool.setSpectrum(Flat(100));
    const struct
    {
        QString path;
        bool loaded;
        const char* message;
        std::int32_t size;
    } cases[] = {
        {missing, false, "cannot be opened", 100},
        {other, false, "is not a spectrum text file", 100},
        {broken, false, "holds no channel counts", 100},
        {longFile, true, "holds 5000 channels; only the first 4097 were read", 4097},
    };
    for (const auto& c : cases) {
        // Drops the messages of the case before, so that the count of one below belongs to this
        // file.
        dialogs.clear();
        EXPECT_EQ(tool.ReadSpectrumTextFile(c.path), c.loaded) << c.message;
        ASSERT_EQ(dialogs.messages().size(), 1u) << c.message;
        EXPECT_TRUE(dialogs.messageTexts()[0].contains(QString::fromLatin1(c.message)))
            << dialogs.messageTexts()[0].toStdString();
        EXPECT_EQ(tool.spectrum().Size, c.size) << c.message;
    }
    EXPECT_EQ(tool.caption(), QStringLiteral("Calibration - ORVELLO40xx"));
    // Above 1024 channels the zoom falls below 1, so that 4097 channels take up 1024 pixels.
    EXPECT_DOUBLE_EQ(tool.zoom(), 1024.0 / 4097);
}

TEST(CalibrationFiles, LibraryLinesAsListed)
{
    ScriptedDialogService dialogs;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("NaI_Library.txt"));
    ASSERT_TRUE(WriteFile(path, "Cs137\t661.7\t85.1\r\nAm241\t59.5\t-1.2\r\nBa133\t356\t62.5\r\n"
                                "Long name\t1000\t1\r\n"));
    TCalibrationTool tool;
    // The answer must be queued before openLibrary asks for a file name.
    dialogs.queueFileName(path);
    ASSERT_TRUE(tool.openLibrary());
    EXPECT_EQ(dialogs.fileRequests()[0].initialName, QStringLiteral("NaI_Library.txt"));
    // An intensity that rounds to -1 is no line; halves round to even.
    EXPECT_EQ(tool.libraryLines(),
              QStringList({QStringLiteral("Cs137 - (662keV)"), QStringLiteral("Ba133 - (356keV)"),
                           QStringLiteral("Long  - (1000keV)")}));
    EXPECT_EQ(tool.library()[0].Probability, 85);
    // Index 1 is Ba133: the dropped line leaves no gap, so indexes follow the lines shown and not
    // the lines of the file.
    EXPECT_EQ(tool.library()[1].Probability, 62);
    // A file that does not open changes nothing.
    dialogs.queueFileName(dir.filePath(QStringLiteral("none.txt")));
    EXPECT_FALSE(tool.openLibrary());
    EXPECT_EQ(tool.library().size(), 3u);
}

// The whole way through the tool: write a file, read it, mark the five lines, fit, and compare
// with the cubic that placed them. A fault in the offset, in summing or in the marker arithmetic
// shows as a shifted or stretched curve.
TEST(CalibrationRoundTrip, SyntheticSpectraCalibrateBackToTheirCubic)
{
    // 192 channels from offset 16 cover the absolute channels 16 to 207. The window of the highest
    // line ends near 203 and still fits.
    const TSyntheticSpectrum export192 = FiveLines(16, 192);
    const TSyntheticSpectrum plain256 = FiveLines(0, 256);
    const struct
    {
        const char* name;
        QByteArray bytes;
        TSyntheticSpectrum synthetic;
        // 256 channels at fine 8 are 2048, summed in pairs to 1024, hence 4 tool channels per
        // synthetic one. At fine 16 there are 4096, summed in fours to the same 1024.
        double scale; // tool channels per synthetic channel
        const char* caption;
    } cases[] = {
        {"own export, one constant line", OwnExportText(export192.counts(), 16, 256, 1, 600),
         export192, 1, "Calibration - TOVR"},
        {"own export, seven constant lines", OwnExportText(export192.counts(), 16, 256, 7, 600),
         export192, 1, "Calibration - TOVR"},
        {"[INFO] file", LumivantText(plain256.counts()), plain256, 1, "Calibration - Lumivant"},
        {"ADR, 256 channels", AdrText(plain256.counts(), 600, false), plain256, 1,
         "Calibration - ORVELLO40xx"},
        {"ADR, 2048 channels summed in pairs", AdrText(plain256.finerCounts(8), 600, true),
         plain256, 4, "Calibration - ORVELLO40xx"},
        {"ADR, 4096 channels summed in fours", AdrText(plain256.finerCounts(16), 600, false),
         plain256, 4, "Calibration - ORVELLO40xx"},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, so the check for no messages covers this case alone.
        ScriptedDialogService dialogs;
        const QString path = dir.filePath(QStringLiteral("spectrum.txt"));
        ASSERT_TRUE(WriteFile(path, c.bytes));
        TCalibrationTool tool;
        ASSERT_TRUE(tool.ReadSpectrumTextFile(path));
        EXPECT_EQ(tool.caption(), QString::fromLatin1(c.caption));
        // The library comes from the same synthetic lines, in the same order, so index k names the
        // line whose peak is marked.
        tool.setLibrary(ReadCalibrationLibrary(LibraryText(c.synthetic)));
        MarkAndAddLines(tool, c.synthetic, c.scale);
        // Also stops the case when an ASSERT inside the helper returned before enough points were
        // added for a valid result.
        ASSERT_TRUE(tool.resultsValid());
        EXPECT_TRUE(dialogs.messages().empty());

        const TCalibrationPoints& points = tool.points();
        ASSERT_EQ(points.size(), c.synthetic.Lines.size());
        for (const TCalibrationPoint& p : points) {
            // Positions are absolute tool channels, the offset included. K40 is expected at
            // 188.125, and at scale 4 at 752.5; the tolerance of 0.05 does not grow with the
            // scale.
            EXPECT_NEAR(p.Position, c.scale * c.synthetic.position(p.Energy), 0.05)
                << p.Name.toStdString();
            // Three per cent of the width: 3 +- 0.09 channels, or 12 +- 0.36 at scale 4.
            EXPECT_NEAR(p.Sigma, c.scale * c.synthetic.Sigma, 0.03 * c.scale * c.synthetic.Sigma)
                << p.Name.toStdString();
        }
        const TPolynomCoefficients& chvsE = tool.coefficients().COEF_ChvsE;
        // The fit is a cubic, so the fifth coefficient has to stay exactly 0.
        EXPECT_EQ(chvsE[4], 0);
        // Thirteen energies, eight of them between the five lines, so the curve is also tested
        // where no point holds it.
        for (double energy = 300; energy <= 1500; energy += 100)
            EXPECT_NEAR(CubicValue(chvsE, energy), c.scale * c.synthetic.position(energy),
                        0.1 * c.scale)
                << energy << " keV";
        // The linear term on its own, to one per cent: 0.1, or 0.4 at scale 4. It guards against
        // coefficients that are wrong but happen to cancel over the tested range.
        EXPECT_NEAR(chvsE[1], c.scale * c.synthetic.Cubic[1],
                    0.01 * c.scale * c.synthetic.Cubic[1]);
    }
}

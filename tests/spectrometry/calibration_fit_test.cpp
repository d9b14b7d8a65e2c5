// The six polynomials of the energy calibration: the degree by the number of points, the
// results text, and fits that fail without leaving a half-new calibration behind.

#include "core/text/float_text.h"
#include "spectrometry/calibration_fit.h"
#include "tests/core/text/qstring_printer.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// Builds calibration points that lie exactly on this known cubic, fits them and checks the six
// resulting curves against it, so the expected values come from the formula and not from stored
// output. The coefficients stand in rising powers: at 150 keV the position is 12 + 37.5 + 0.675 -
// 0.0135 = 50.1615 channels. The tests cover the degree chosen for a number of points, the limit
// of nine points, the results text and inputs for which a fit has no solution.
const TPolynomCoefficients kCubic = {12, 0.25, 3e-5, -4e-9, 0};

// The peak width grows linearly with the channel: 2.4 at channel 100.
double SigmaAt(double position)
{
    return 2 + 0.004 * position;
}

TCalSpectrum Spectrum()
{
    TCalSpectrum s;
    s.Size = 1024;
    s.Offset = 16;
    // With the 2000 mV reference, a channel is worth 2000 / 2048 = 0.977 mV. Size is half the
    // resolution, so a mix-up of the two would double the voltages.
    s.AdcResolution = 2048;
    s.RefVoltage = 2000;
    return s;
}

// Points on the cubic at 150, 300, 450, ... keV.
TCalibrationPoints PointsOnCubic(int count)
{
    TCalibrationPoints points;
    for (int i = 1; i <= count; ++i) {
        const double energy = 150.0 * i;
        const double position = CubicValue(kCubic, energy);
        // The first point is L1 with 150 keV, position 50.1615 and width 2.2006.
        points.push_back({QStringLiteral("L%1").arg(i), energy, position, SigmaAt(position)});
    }
    return points;
}

// Gives the highest power with a coefficient other than 0, plus one, so a zero in between still
// counts: kCubic gives 4. It relies on the fit leaving unused powers at exactly 0.
int FittedTerms(const TPolynomCoefficients& c)
{
    int terms = 0;
    for (std::size_t k = 0; k < c.size(); ++k)
        if (c[k] != 0)
            terms = int(k) + 1;
    return terms;
}

} // namespace

TEST(FitCalibration, LinesParabolasAndCubicsByTheNumberOfPoints)
{
    const struct
    {
        int points;
        int terms;      // energy, channel and pulse height fits
        int sigmaTerms; // the width fits
    } cases[] = {{2, 2, 2}, {3, 3, 3}, {4, 4, 3}, {6, 4, 3}, {9, 4, 3}};
    for (const auto& c : cases) {
        const TCalibrationPoints points = PointsOnCubic(c.points);
        const TCalibrationFit fit = FitCalibration(points, Spectrum());
        ASSERT_TRUE(fit.Error.isEmpty()) << c.points << fit.Error.toStdString();
        const TCalibrationCoefficients& k = fit.Coefficients;
        EXPECT_EQ(FittedTerms(k.COEF_EvsCh), c.terms) << c.points;
        EXPECT_EQ(FittedTerms(k.COEF_ChvsE), c.terms) << c.points;
        EXPECT_EQ(FittedTerms(k.COEF_EvsV), c.terms) << c.points;
        EXPECT_EQ(FittedTerms(k.COEF_VvsE), c.terms) << c.points;
        EXPECT_EQ(FittedTerms(k.COEF_SvsCh), c.sigmaTerms) << c.points;
        EXPECT_EQ(FittedTerms(k.COEF_SvsE), c.sigmaTerms) << c.points;
        // Up to the degree the points allow, every curve passes through them.
        for (const TCalibrationPoint& p : points) {
            EXPECT_NEAR(CubicValue(k.COEF_ChvsE, p.Energy), p.Position, 1e-6) << c.points;
            // Pulse height of the position, without the window offset: 50.1615 channels are 48.986
            // mV.
            const double volts = 2000 * p.Position / 2048;
            EXPECT_NEAR(CubicValue(k.COEF_VvsE, p.Energy), volts, 1e-6) << c.points;
            // With two or three points there are as many terms as points, so these curves meet
            // them exactly. With more, the width has fewer terms than points, and the inverse of a
            // cubic is not itself a cubic, so a close approximation is all that can be expected.
            if (c.points <= 3) {
                EXPECT_NEAR(CubicValue(k.COEF_EvsCh, p.Position), p.Energy, 1e-6) << c.points;
                EXPECT_NEAR(CubicValue(k.COEF_SvsCh, p.Position), p.Sigma, 1e-9) << c.points;
                // The width converted to keV by the ratio of energy to position: for the first
                // point 150 * 2.2006 / 50.1615 = 6.58.
                EXPECT_NEAR(CubicValue(k.COEF_SvsE, p.Energy), p.Energy * p.Sigma / p.Position,
                            1e-9)
                    << c.points;
            }
        }
        // From four points on the cubic is determined, so its own coefficients must come back. The
        // tolerance is relative because they range from 12 down to 4e-9; a fixed one would accept
        // anything for the last.
        if (c.points >= 4) {
            for (std::size_t i = 0; i < 4; ++i)
                EXPECT_NEAR(k.COEF_ChvsE[i], kCubic[i], 1e-4 * std::abs(kCubic[i]))
                    << c.points << " x^" << i;
        }
    }
}

TEST(FitCalibration, PointsAfterTheNinthAreIgnored)
{
    TCalibrationPoints points = PointsOnCubic(9);
    // The tenth point is far off: the cubic gives 12 + 1250 + 750 - 500 = 1512 channels at 5000
    // keV, this one says 3. If it took part in the fit, the curve would be bent visibly.
    points.push_back({QStringLiteral("far"), 5000, 3, 1});
    const TCalibrationFit fit = FitCalibration(points, Spectrum());
    ASSERT_TRUE(fit.Error.isEmpty());
    EXPECT_NEAR(CubicValue(fit.Coefficients.COEF_ChvsE, 5000), CubicValue(kCubic, 5000), 1e-6);
}

TEST(FitCalibration, ResultsTextHeadsEachCurve)
{
    const TCalibrationFit fit = FitCalibration(PointsOnCubic(2), Spectrum());
    const QStringList& t = fit.ResultsText;
    const QString rule = QStringLiteral("---------------------------------");
    // Three head lines, then six blocks of heading, two coefficients and the correlation.
    ASSERT_EQ(t.size(), 3 + 6 * 4 + 5);
    EXPECT_EQ(t[0], QStringLiteral("ADC:2048ch; Vref:2000mV;"));
    EXPECT_EQ(t[1], QStringLiteral("Size:1024ch; Offset:16ch;"));
    EXPECT_EQ(t[2], rule);
    const char* headings[] = {"Energy [keV] vs. Channels",     "Sigma [ch] vs. Channels",
                              "Channel [ch] vs. Energy [keV]", "Energy [keV] vs. Voltage [mV]",
                              "Voltage [mV] vs. Energy [keV]", "Sigma rel [keV] vs. Energy [keV]"};
    for (int block = 0; block < 6; ++block) {
        // A block and its rule take five lines, so the headings stand at 3, 8, 13, 18, 23 and 28.
        const int first = 3 + block * 5;
        EXPECT_EQ(t[first], QString::fromLatin1(headings[block]));
        EXPECT_TRUE(t[first + 1].startsWith(QStringLiteral("x^0 ->  ")))
            << t[first + 1].toStdString();
        EXPECT_TRUE(t[first + 2].startsWith(QStringLiteral("x^1 ->  ")));
        // Two points lie on their line exactly.
        EXPECT_EQ(t[first + 3], QStringLiteral("Correlation = 1.000000"));
        // No rule follows the last block; index 32 would be past the end.
        if (block < 5) {
            EXPECT_EQ(t[first + 4], rule);
        }
    }
    // Channel vs energy of the two points: the slope in exponent format, 5 digits.
    const double slope = (PointsOnCubic(2)[1].Position - PointsOnCubic(2)[0].Position) / 150;
    EXPECT_EQ(t[3 + 2 * 5 + 2], QStringLiteral("x^1 ->  ") + FloatToStrF(slope, ffExponent, 5, 5));
    EXPECT_TRUE(t[3 + 2 * 5 + 2].endsWith(QStringLiteral("E-0001")));
}

TEST(FitCalibration, FailsAsAWholeWithItsReason)
{
    // A parabola through two places: singular.
    const TCalibrationPoints samePosition = {{QStringLiteral("a"), 100, 100, 3},
                                             {QStringLiteral("b"), 300, 200, 3},
                                             {QStringLiteral("c"), 500, 200, 3}};
    TCalibrationPoints atChannelZero = PointsOnCubic(2);
    atChannelZero[0].Position = 0; // a width in keV divides by the position
    TCalSpectrum noResolution = Spectrum();
    noResolution.AdcResolution = 0; // every pulse height 0: energy vs pulse height is singular
    const struct
    {
        const char* name;
        TCalibrationPoints points;
        TCalSpectrum spectrum;
    } cases[] = {
        {"two points at one position", samePosition, Spectrum()},
        {"a point at channel 0", atChannelZero, Spectrum()},
        {"no ADC resolution", PointsOnCubic(3), noResolution},
    };
    for (const auto& c : cases) {
        const TCalibrationFit fit = FitCalibration(c.points, c.spectrum);
        // One curve that cannot be fitted is enough to report an error, even where others could
        // be. The test asks for some text, not for its wording.
        EXPECT_FALSE(fit.Error.isEmpty()) << c.name;
    }
}

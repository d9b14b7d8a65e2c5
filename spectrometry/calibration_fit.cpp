/*
 * Fits six polynomials through the calibration points and writes the text that reports them.
 * FitCalibration converts the points once into TPointValues, then walks kCurves, whose member
 * pointers select the x value, the y value and the coefficient set of each curve. A curve is
 * checked for enough different x values, fitted, checked for finite results, stored and then
 * reported. The first failure sets Error and returns at once, leaving the coefficients and text of
 * the curves before it in the result.
 */
#include "spectrometry/calibration_fit.h"

#include "core/i18n/translate.h"
#include "core/text/float_text.h"
#include "core/text/format.h"
#include "spectrometry/curve_fit.h"

#include <algorithm>
#include <cmath>

namespace {

const QString kContext = QStringLiteral("TCalibrationToolForm");
const QString kRule = QStringLiteral("---------------------------------");

// Terms count coefficients, not degree: four are c0 to c3, three make a parabola.
constexpr int kCubicTerms = 4;
constexpr int kSigmaTerms = 3;
constexpr int kExponentPrecision = 5;
constexpr int kExponentDigits = 5;
constexpr int kCorrelationDigits = 6;

// The values of one point a polynomial can take as x or y.
struct TPointValues
{
    double E = 0;    // keV
    double P = 0;    // channel
    double S = 0;    // sigma, channels
    double V = 0;    // pulse height, mV
    double SkeV = 0; // sigma, keV
};

// One row of the fit table. Member pointers let a single loop serve all the curves; MaxTerms caps
// the terms that the number of points would allow.
struct TCurve
{
    TPolynomCoefficients TCalibrationCoefficients::*Coefficients;
    double TPointValues::*X;
    double TPointValues::*Y;
    int MaxTerms;
    const char* Heading;
    bool Translated;
};

// In the order of the results text.
const TCurve kCurves[] = {
    {&TCalibrationCoefficients::COEF_EvsCh, &TPointValues::P, &TPointValues::E, kCubicTerms,
     "Energy [keV] vs. Channels", false},
    {&TCalibrationCoefficients::COEF_SvsCh, &TPointValues::P, &TPointValues::S, kSigmaTerms,
     "Sigma [ch] vs. Channels", true},
    {&TCalibrationCoefficients::COEF_ChvsE, &TPointValues::E, &TPointValues::P, kCubicTerms,
     "Channel [ch] vs. Energy [keV]", true},
    {&TCalibrationCoefficients::COEF_EvsV, &TPointValues::V, &TPointValues::E, kCubicTerms,
     "Energy [keV] vs. Voltage [mV]", true},
    {&TCalibrationCoefficients::COEF_VvsE, &TPointValues::E, &TPointValues::V, kCubicTerms,
     "Voltage [mV] vs. Energy [keV]", true},
    {&TCalibrationCoefficients::COEF_SvsE, &TPointValues::E, &TPointValues::SkeV, kSigmaTerms,
     "Sigma rel [keV] vs. Energy [keV]", true},
};

TPointValues ValuesOf(const TCalibrationPoint& point, const TCalSpectrum& spectrum)
{
    TPointValues v;
    v.E = point.Energy;
    v.P = point.Position;
    v.S = point.Sigma;
    // With 2500 mV over 256 channels, channel 128 gives 1250 mV. Below a resolution of 1 all pulse
    // heights are 0, so the voltage curve finds a single x value and is refused.
    v.V = spectrum.AdcResolution < 1 ? 0 : spectrum.RefVoltage * v.P / spectrum.AdcResolution;
    // Scales the width by the point's own keV per channel: 600 keV at channel 300 with a sigma of
    // 5 channels gives 10 keV. A position of 0 yields no finite number.
    v.SkeV = v.E * v.S / v.P;
    return v;
}

// Rounding lets an elimination through a system that is singular in exact arithmetic, with
// meaningless coefficients: a curve of T terms needs T different x values.
int DistinctValues(std::vector<double> x)
{
    // std::unique drops only neighbouring duplicates, hence the sort: 5, 3, 5 counts as two.
    // Values must be exactly equal to count as one.
    std::sort(x.begin(), x.end());
    return static_cast<int>(std::unique(x.begin(), x.end()) - x.begin());
}

bool AllFinite(const TFitVector& coefficients, double r)
{
    return std::isfinite(r) && std::all_of(coefficients.begin(), coefficients.end(),
                                           [](double c) { return std::isfinite(c); });
}

QStringList Head(const TCalSpectrum& spectrum)
{
    return {
        QStringLiteral("ADC:") + QString::number(spectrum.AdcResolution) +
            QStringLiteral("ch; Vref:") + FloatToStr(spectrum.RefVoltage) + QStringLiteral("mV;"),
        QStringLiteral("Size:") + QString::number(spectrum.Size) + QStringLiteral("ch; Offset:") +
            QString::number(spectrum.Offset) + QStringLiteral("ch;"),
        kRule};
}

} // namespace

// Nested form that avoids computing powers: for c = 1, 2, 0, 1 and x = 2 it is 1 + 2 * (2 + 2 * (0
// + 2 * 1)) = 13.
double CubicValue(const TPolynomCoefficients& c, double x)
{
    return c[0] + x * (c[1] + x * (c[2] + x * c[3]));
}

TCalibrationFit FitCalibration(const TCalibrationPoints& points, const TCalSpectrum& Spectrum)
{
    TCalibrationFit fit;
    const int n = std::min(static_cast<int>(points.size()), kMaxFittedPoints);
    // Two points give two terms, three give three, and from four on it stays at four. The sigma
    // curves are cut to three further down.
    const int terms = n <= 3 ? n : kCubicTerms;
    std::vector<TPointValues> values;
    for (int i = 0; i < n; ++i)
        values.push_back(ValuesOf(points[std::size_t(i)], Spectrum));

    fit.ResultsText = Head(Spectrum);
    bool first = true;
    for (const TCurve& curve : kCurves) {
        std::vector<double> x;
        std::vector<double> y;
        for (const TPointValues& v : values) {
            x.push_back(v.*curve.X);
            y.push_back(v.*curve.Y);
        }
        const int curveTerms = std::min(terms, curve.MaxTerms);
        const QString heading = curve.Translated ? translate(kContext, curve.Heading)
                                                 : QString::fromLatin1(curve.Heading);
        if (DistinctValues(x) < curveTerms) {
            fit.Error = Format(translate(kContext, "%s: calibration points lie at the same place."),
                               {heading});
            return fit;
        }
        TFitVector c(std::size_t(curveTerms), 0.0);
        // PolyFit fills both c and r. It can throw EMathError, whose text becomes the error of the
        // whole fit.
        double r = 0;
        try {
            PolyFit(x, y, c, r, n, curveTerms);
        } catch (const EMathError& error) {
            fit.Error = QString::fromUtf8(error.what());
            return fit;
        }
        if (!AllFinite(c, r)) {
            fit.Error = translate(kContext, "The calibration points give no finite calibration.");
            return fit;
        }
        TPolynomCoefficients& target = fit.Coefficients.*curve.Coefficients;
        // Terms that were not fitted stay 0, so CubicValue can evaluate a line or parabola as a
        // cubic without knowing its degree.
        target.fill(0);
        std::copy(c.begin(), c.end(), target.begin());

        // The head already ends with a rule, so one is written only between curves.
        if (!first)
            fit.ResultsText << kRule;
        first = false;
        fit.ResultsText << heading;
        for (int k = 0; k < curveTerms; ++k)
            fit.ResultsText << QStringLiteral("x^") + QString::number(k) + QStringLiteral(" ->  ") +
                                   FloatToStrF(target[std::size_t(k)], ffExponent,
                                               kExponentPrecision, kExponentDigits);
        fit.ResultsText << translate(kContext, "Correlation = ") +
                               FloatToStrF(r, ffFixed, kCorrelationDigits, kCorrelationDigits);
    }
    return fit;
}

#pragma once
// The fit of the energy calibration tool: from two to nine calibration points (a nuclide line's
// energy, the peak's absolute channel position and its width in channels) six polynomials are
// fitted, a straight line through two points, a parabola through three and a cubic from four
// points on (the width fits at most parabolas), with the results text the tool shows.

#include "spectrometry/calibration_tool_math.h"

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

constexpr int kMaxFittedPoints = 9;

struct TCalibrationPoint
{
    QString Name;
    double Energy = 0;   // keV
    double Position = 0; // absolute channel
    double Sigma = 0;    // channels
};
using TCalibrationPoints = std::vector<TCalibrationPoint>;

struct TCalibrationCoefficients
{
    TPolynomCoefficients COEF_EvsCh{}; // energy vs channel
    TPolynomCoefficients COEF_SvsCh{}; // sigma (channels) vs channel
    TPolynomCoefficients COEF_ChvsE{}; // channel vs energy
    TPolynomCoefficients COEF_EvsV{};  // energy vs pulse height (mV)
    TPolynomCoefficients COEF_VvsE{};  // pulse height vs energy
    TPolynomCoefficients COEF_SvsE{};  // sigma (keV) vs energy
};

struct TCalibrationFit
{
    // Empty when every polynomial was fitted with finite values; else why not, and nothing
    // below may be used.
    QString Error;
    TCalibrationCoefficients Coefficients;
    QStringList ResultsText;
};

// Fits the first nine points (at least two) into a fresh set of coefficients; `Spectrum` gives
// the pulse height of a channel (RefVoltage x channel / AdcResolution, 0 without a resolution)
// and the head of the results text.
TCalibrationFit FitCalibration(const TCalibrationPoints& points, const TCalSpectrum& Spectrum);

// c0 + c1 x + c2 x^2 + c3 x^3.
double CubicValue(const TPolynomCoefficients& c, double x);

#pragma once
// The logic of the efficiency calibration window: calibration points (peaks of a reference
// source with energy, branching ratio, count rate and activity), their grid texts, the fit of
// the four efficiency parameters to them, the parameter texts, and what the curve picture holds
// (one filled column per pixel, a cross and a deviation label per point). The window only calls
// these and paints.

#include "spectrometry/detector_efficiency.h"

#include <QPoint>
#include <QString>
#include <array>
#include <vector>

constexpr int kMaxCalPoints = 32;
constexpr int kCalPointColumns = 5; // "Nuclide", "Energy", "Branch", "Activity", "Count rate"
constexpr double kEfficiencyCurveMaxKeV = 3000;

struct TCalPoint
{
    QString Name;         // at most 8 characters
    double Energy = 0;    // keV
    double Branch = 0;    // branching ratio, a fraction
    double CountRate = 0; // net counts per second
    double Activity = 0;  // reference activity of the source
};
// At most kMaxCalPoints points.
using TCalPointList = std::vector<TCalPoint>;
using TCalPointRow = std::array<QString, kCalPointColumns>;

// CountRate / Activity / Branch, or 0 unless Activity and Branch are above 0.
double MeasuredEfficiency(const TCalPoint& point);

// The header row, translated.
TCalPointRow CalPointGridHeader();
// Per point: name, energy rounded to an integer, branch, activity and count rate in general
// format with 6 digits.
std::vector<TCalPointRow> CalPointGridRows(const TCalPointList& points);
// The grid's data rows as points (at most the first 32): the name cut to 8 characters, a number
// that does not convert taken as 0.
TCalPointList ReadCalPointGrid(const std::vector<TCalPointRow>& rows);

// The typed cut (150 when the text is no number) and the typed slope (0 when it is none).
double TypedCut(const QString& text);
double TypedSlope(const QString& text);

// Fits the calibration to the points with count rate, activity and branch above 0, split at the
// cut the formula uses: A0 and B0 by a power law through the points above the cut (when there
// are two or more), m by the slope through the curve's value at the cut and the points at or
// below it (when there is one or more). Ecut and m start from the typed texts. Raises EMathError
// when the power law cannot be fitted.
void CalculateEfficiency(const QString& ecutText, const QString& mText, const TCalPointList& points,
                         TEfficiencyCalibration& RCal);

struct TEfficiencyParameterTexts
{
    QString A; // A0 fixed with 6 decimals
    QString B; // B0 fixed with 6 decimals
    QString m; // general with 6 digits
};
TEfficiencyParameterTexts EfficiencyParameterTexts(const TEfficiencyCalibration& RCal);

// "E keV; eff cps/(Bq/kg)" for the energy under pixel column x of a picture `width` wide.
QString EfficiencyCursorText(int x, int width, const TEfficiencyCalibration& RCal);

struct TEfficiencyMark
{
    QPoint Cross;  // centre of the +-3 pixel cross
    QString Label; // deviation from the curve in percent; empty when nothing was measured
    QPoint LabelTopLeft;
};

struct TEfficiencyCurvePlan
{
    double Scale = 1;            // efficiency drawn at the top of the picture
    std::vector<int> ColumnTops; // per pixel column, the top of its filled line
    std::vector<TEfficiencyMark> Marks;
};

// The picture of `width` x `height` pixels; `textHeight` places the labels inside it.
TEfficiencyCurvePlan PlanEfficiencyCurve(const TEfficiencyCalibration& RCal,
                                         const TCalPointList& points, int width, int height,
                                         int textHeight);

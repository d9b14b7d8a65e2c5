#pragma once
// The logic of the efficiency calibration window: calibration points (peaks of a reference
// source with energy, branching ratio, count rate and activity), their grid texts, the fit of
// the four efficiency parameters to them, the parameter texts, and what the curve picture holds
// (one filled column per pixel, a cross and a deviation label per point). The window only calls
// these and paints.

#include "spectrometry/detector_efficiency.h"
#include "spectrometry/gamma_quantifier_peak.h"
#include "spectrometry/peak_list.h"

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

// One point per peak the quantifier evaluated without error (at most the seven it can hold):
// count rate = net area / sampleTime, branch = intensity / 100, the given activity.
TCalPointList CalPointsFromQuantifier(const TTOVRPeakList& peakList,
                                      const TGammaQuantifierResultList& results,
                                      std::int32_t sampleTime, std::int32_t activity);
// The sample time when it is above 0; else asked for through the dialog service, and 3600 s (with
// a warning) when the answer is no time above 0.
std::int32_t SampleTimeForCalibration(std::int32_t given);
// The reference activity asked for through the dialog service; 1000 (with a warning) when the
// answer is no number above 0.
std::int32_t ReferenceActivityForCalibration(const QString& radUnit);

// The points as a peak list for the peak-list editor (at most 7): name cut to 5 characters,
// energy rounded to whole keV, intensity = branch x 100, mode 0.
TTOVRPeakList PeakListFromCalPoints(const TCalPointList& points);
// Same name, same energy and the same intensity bit for bit.
bool SamePeak(const TPeakListEntry& a, const TPeakListEntry& b);
// The points after the editor returned `chosen` for the list made from `points`: a peak equal to
// one of the points' peaks keeps that point; any other becomes a new point of count rate 1 and
// activity 1.
TCalPointList MergePeakSelection(const TCalPointList& points, const TTOVRPeakList& chosen);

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

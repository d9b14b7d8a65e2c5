/*
 * Turns grid texts, quantifier results and edited peak lists into calibration points, fits the
 * efficiency parameters to them and lays out the curve picture. The measured efficiency of a point
 * links these steps: the fit uses it as the ordinate, and the picture marks it and states its
 * distance from the curve. Peak lists hold less precision than points, so a merge compares in
 * peak-list form and returns to the points by index. Data passes through arguments and results;
 * the dialog service is used only to ask for a missing sample time or the reference activity.
 */
#include "spectrometry/efficiency_calibration.h"

#include "core/i18n/translate.h"
#include "core/platform/dialog_service.h"
#include "core/text/float_text.h"
#include "core/text/number_parse.h"
#include "core/text/rounding.h"
#include "spectrometry/curve_fit.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace {

const QString kContext = QStringLiteral("SPEC_GammaEfficiency");

QString General6(double value)
{
    return FloatToStrF(value, ffGeneral, 6, 0);
}

// A value that cannot be drawn (a non-finite efficiency from a damaged file) is drawn as 0.
double Drawable(double value)
{
    return std::isfinite(value) ? value : 0.0;
}

} // namespace

double MeasuredEfficiency(const TCalPoint& point)
{
    // Keeps zero divisors out; NaN fails the comparisons as well. A rate of 5 at activity 1000 and
    // branch 0.5 gives 5 / 1000 / 0.5 = 0.01.
    if (point.Activity > 0 && point.Branch > 0)
        return point.CountRate / point.Activity / point.Branch;
    return 0;
}

TCalPointRow CalPointGridHeader()
{
    return {translate(kContext, "Nuclide"), translate(kContext, "Energy"),
            translate(kContext, "Branch"), translate(kContext, "Activity"),
            translate(kContext, "Count rate")};
}

std::vector<TCalPointRow> CalPointGridRows(const TCalPointList& points)
{
    std::vector<TCalPointRow> rows;
    for (const TCalPoint& point : points) {
        // An energy that cannot be rounded leaves an empty cell. Fractions do not survive the
        // grid: 661.7 is shown, and later read back, as 662.
        std::int64_t energy = 0;
        rows.push_back(
            {point.Name, TryRound(point.Energy, energy) ? QString::number(energy) : QString(),
             General6(point.Branch), General6(point.Activity), General6(point.CountRate)});
    }
    return rows;
}

TCalPointList ReadCalPointGrid(const std::vector<TCalPointRow>& rows)
{
    TCalPointList points;
    for (const TCalPointRow& row : rows) {
        if (points.size() == kMaxCalPoints)
            break;
        TCalPoint point;
        // The column order is that of CalPointGridRows, with activity before count rate, unlike
        // the field order of TCalPoint.
        point.Name = row[0].left(8);
        point.Energy = StrToFloatDef(row[1], 0);
        point.Branch = StrToFloatDef(row[2], 0);
        point.Activity = StrToFloatDef(row[3], 0);
        point.CountRate = StrToFloatDef(row[4], 0);
        points.push_back(point);
    }
    return points;
}

TCalPointList CalPointsFromQuantifier(const TTOVRPeakList& peakList,
                                      const TGammaQuantifierResultList& results,
                                      std::int32_t sampleTime, std::int32_t activity)
{
    TCalPointList points;
    for (int k = 0; k < peakList.usedCount(); ++k) {
        // Results and peaks are paired by index, so both lists must come from the same evaluation.
        const TGammaQuantifierPeak& entry = results.Peak[static_cast<std::size_t>(k)];
        if (entry.Status != gpsFound)
            continue;
        const TPeakListEntry& peak = peakList.Peak[static_cast<std::size_t>(k)];
        TCalPoint point;
        point.Name = peak.Name;
        point.Energy = peak.Energy;
        // The peak list holds percent, the point a fraction; PeakListFromCalPoints converts back.
        point.Branch = static_cast<double>(peak.Intensity) / 100;
        // Needs a sampleTime above 0, as SampleTimeForCalibration returns it. 7200 net counts in
        // 3600 s give a rate of 2.
        point.CountRate = static_cast<double>(entry.NetArea) / sampleTime;
        point.Activity = activity;
        points.push_back(point);
    }
    return points;
}

std::int32_t SampleTimeForCalibration(std::int32_t given)
{
    if (given > 0)
        return given;
    const auto answer =
        dialogService().askText({translate(kContext, "Invalid sample interval!"),
                                 translate(kContext, "Enter correct interval [sec.]"), QString()});
    // A dismissed dialog and text that is no integer both become 0, so they reach the warning and
    // the default just as a typed 0 or negative number does.
    const int typed = StrToIntDef(answer.value_or(QString()), 0);
    if (typed > 0)
        return typed;
    showMessageText(translate(kContext, "Invalid input - interval set to 3600 sec."),
                    MessageIcon::Warning, translate(kContext, "Warning"));
    return 3600;
}

std::int32_t ReferenceActivityForCalibration(const QString& radUnit)
{
    const auto answer = dialogService().askText(
        {translate(kContext, "Source activity"),
         translate(kContext, "Enter reference activity [") + radUnit + QStringLiteral("]"),
         QString()});
    const int typed = StrToIntDef(answer.value_or(QString()), 0);
    if (typed > 0)
        return typed;
    showMessageText(translate(kContext, "Invalid input - reference activity set to 1000 ") +
                        radUnit,
                    MessageIcon::Warning, translate(kContext, "Warning"));
    return 1000;
}

TTOVRPeakList PeakListFromCalPoints(const TCalPointList& points)
{
    TTOVRPeakList list;
    for (const TCalPoint& point : points) {
        // Points past the capacity are dropped from the end and none is skipped before that, so
        // entry k stands for point k. MergePeakSelection relies on this.
        if (list.Size == kPeakListCapacity)
            break;
        TPeakListEntry& peak = list.Peak[list.Size++];
        peak.Name = point.Name.left(kPeakNameLength);
        std::int64_t energy = 0;
        // The clamp keeps the cast within 16 bits: 70000 becomes 65535 and -3 becomes 0. An energy
        // that cannot be rounded leaves the entry's initial value.
        if (TryRound(point.Energy, energy))
            peak.Energy = static_cast<std::uint16_t>(std::clamp<std::int64_t>(energy, 0, 65535));
        peak.Intensity = static_cast<float>(point.Branch * 100);
    }
    return list;
}

bool SamePeak(const TPeakListEntry& a, const TPeakListEntry& b)
{
    // Comparing bits makes the match exact, with no tolerance: equal NaN patterns match, while 0
    // and -0 differ.
    return a.Name == b.Name && a.Energy == b.Energy &&
           std::bit_cast<std::uint32_t>(a.Intensity) == std::bit_cast<std::uint32_t>(b.Intensity);
}

TCalPointList MergePeakSelection(const TCalPointList& points, const TTOVRPeakList& chosen)
{
    // Rebuilding the list applies the same name cut, energy rounding and float conversion that the
    // editor's input went through, so an untouched peak compares equal although its point holds
    // more digits.
    const TTOVRPeakList before = PeakListFromCalPoints(points);
    TCalPointList merged;
    for (int k = 0; k < chosen.usedCount(); ++k) {
        const TPeakListEntry& peak = chosen.Peak[static_cast<std::size_t>(k)];
        const auto* end = before.Peak.begin() + before.usedCount();
        const auto* same = std::find_if(before.Peak.begin(), end,
                                        [&](const TPeakListEntry& p) { return SamePeak(p, peak); });
        if (same != end) {
            // The position in the rebuilt list is also the index of the point, which brings back
            // the full name, unrounded energy, count rate and activity.
            merged.push_back(points[static_cast<std::size_t>(same - before.Peak.begin())]);
            continue;
        }
        TCalPoint point;
        point.Name = peak.Name;
        point.Energy = peak.Energy;
        point.Branch = static_cast<double>(peak.Intensity) / 100;
        point.CountRate = 1;
        point.Activity = 1;
        merged.push_back(point);
    }
    return merged;
}

double TypedCut(const QString& text)
{
    // 150 is the highest cut that EfficiencyCut accepts, so this default is used as it is and not
    // replaced by 100.
    return StrToFloatDef(text, 150);
}

double TypedSlope(const QString& text)
{
    return StrToFloatDef(text, 0);
}

void CalculateEfficiency(const QString& ecutText, const QString& mText, const TCalPointList& points,
                         TEfficiencyCalibration& RCal)
{
    // Both fields are set before any fitting, so they hold the typed values even if PowerFit
    // raises. The typed slope stays when no slope can be fitted.
    RCal.Ecut = static_cast<float>(TypedCut(ecutText));
    RCal.m = static_cast<float>(TypedSlope(mText));
    // Split and anchor where the formula cuts, or the curve misses the points it was fitted to.
    const double cut = EfficiencyCut(static_cast<double>(RCal.Ecut));
    std::vector<double> upperE, upperY, lowerE, lowerY;
    for (const TCalPoint& point : points) {
        // A count rate of 0 would give an efficiency of 0, whose logarithm PowerFit refuses. NaN
        // fails the comparisons and is skipped too.
        if (!(point.CountRate > 0 && point.Activity > 0 && point.Branch > 0))
            continue;
        const double efficiency = MeasuredEfficiency(point);
        // A point exactly at the cut belongs to the line, as in DetectorEfficiency.
        if (point.Energy > cut) {
            upperE.push_back(point.Energy);
            upperY.push_back(efficiency);
        } else {
            lowerE.push_back(point.Energy);
            lowerY.push_back(efficiency);
        }
    }
    // With fewer than two points above the cut, A0 and B0 keep the values the caller passed in,
    // and the line is then anchored to that curve. The list limit of 32 points stays within
    // PowerFit's 33.
    if (upperE.size() >= 2)
        PowerFit(upperE, upperY, static_cast<int>(upperE.size()), RCal.A0, RCal.B0);
    // Must follow the power fit, because the anchor is computed from the new A0 and B0. At the cut
    // the slope terms cancel, so the typed m does not shift the anchor. If the points all lie at
    // the cut, no slope is determined and m stays as typed.
    if (!lowerE.empty())
        SlopeThroughPoint(cut, DetectorEfficiency(cut, RCal), lowerE, lowerY,
                          static_cast<int>(lowerE.size()), RCal.m);
}

TEfficiencyParameterTexts EfficiencyParameterTexts(const TEfficiencyCalibration& RCal)
{
    return {FloatToStrF(static_cast<double>(RCal.A0), ffFixed, 6, 6),
            FloatToStrF(static_cast<double>(RCal.B0), ffFixed, 6, 6),
            General6(static_cast<double>(RCal.m))};
}

QString EfficiencyCursorText(int x, int width, const TEfficiencyCalibration& RCal)
{
    // The constant is a double, so the product is not an integer one: column 100 of 600 gives 500
    // keV. A picture without width reads as 0 keV.
    const std::int64_t energy = width > 0 ? Round(x * kEfficiencyCurveMaxKeV / width) : 0;
    return QString::number(energy) + QStringLiteral(" ") + translate(kContext, "keV") +
           QStringLiteral("; ") +
           FloatToStrF(DetectorEfficiency(static_cast<double>(energy), RCal), ffFixed, 4, 4) +
           QStringLiteral(" cps/(Bq/kg)");
}

TEfficiencyCurvePlan PlanEfficiencyCurve(const TEfficiencyCalibration& RCal,
                                         const TCalPointList& points, int width, int height,
                                         int textHeight)
{
    TEfficiencyCurvePlan plan;
    if (width <= 0 || height <= 0)
        return plan;
    // The curve is sampled once per column and kept, since no pixel row can be computed until the
    // largest value of both curve and points is known.
    std::vector<double> curve(static_cast<std::size_t>(width));
    double scale = 0;
    for (int x = 0; x < width; ++x) {
        curve[static_cast<std::size_t>(x)] =
            Drawable(DetectorEfficiency(x * kEfficiencyCurveMaxKeV / width, RCal));
        scale = std::max(scale, curve[static_cast<std::size_t>(x)]);
    }
    for (const TCalPoint& point : points)
        scale = std::max(scale, Drawable(MeasuredEfficiency(point)));
    // Avoids a division by 0 when nothing lies above 0.
    plan.Scale = scale > 0 ? scale : 1;

    const int bottom = height - 1;
    // Pixel row of an efficiency, kept inside the picture.
    const auto row = [&](double efficiency) {
        // Row 0 is the top. With height 101 and Scale 0.02, an efficiency of 0.01 scales to 50 and
        // lands in row 50. Negative values, which the line below the cut can reach, stay on the
        // bottom row.
        const double scaled = std::clamp(efficiency / plan.Scale, 0.0, 1.0) * bottom;
        return bottom - static_cast<int>(Round(scaled));
    };
    for (double efficiency : curve)
        plan.ColumnTops.push_back(row(efficiency));

    for (const TCalPoint& point : points) {
        TEfficiencyMark mark;
        const double measured = Drawable(MeasuredEfficiency(point));
        // Energies outside 0..3000 keV are marked at the nearer edge; the deviation below still
        // uses the point's own energy.
        const double energy = std::clamp(Drawable(point.Energy), 0.0, kEfficiencyCurveMaxKeV);
        mark.Cross =
            QPoint(static_cast<int>(Round(energy * width / kEfficiencyCurveMaxKeV)), row(measured));
        // Nothing measured: there is no deviation to state.
        if (measured != 0) {
            // Relative to the measured value, positive when the point lies above the curve: 0.02
            // measured against 0.019 calculated gives 5 percent.
            const double deviation =
                (measured - Drawable(DetectorEfficiency(point.Energy, RCal))) * 100 / measured;
            mark.Label = FloatToStrF(deviation, ffFixed, 3, 2) + QStringLiteral("%");
        }
        // The label sits above the cross if it fits. With a text height of 12 and the cross in row
        // 5 it would start at -7, so it starts at row 5 instead.
        const int above = mark.Cross.y() - textHeight;
        mark.LabelTopLeft = QPoint(mark.Cross.x() + 2, above >= 0 ? above : mark.Cross.y());
        plan.Marks.push_back(mark);
    }
    return plan;
}

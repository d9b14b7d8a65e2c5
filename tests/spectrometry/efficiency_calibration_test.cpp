// Calibration points, their grid, the fit of the efficiency parameters and the curve picture.

#include "core/text/format_settings.h"
#include "spectrometry/curve_fit.h"
#include "spectrometry/efficiency_calibration.h"
#include "tests/support/scripted_dialog_service.h"

#include <cmath>
#include <gtest/gtest.h>
#include <optional>

namespace {

// A detector whose curve is known: power law above 100 keV, line of slope 4e-4 below.
const TEfficiencyCalibration kTrue{2.5f, -0.9f, 100.0f, 4e-4f};

// Builds a point that lies exactly on kTrue by running the measurement backwards: count rate =
// efficiency * activity * branch. With the defaults the rate is 500 times the efficiency, and
// MeasuredEfficiency divides the same product out again.
TCalPoint Point(const char* name, double energy, double activity = 1000, double branch = 0.5)
{
    TCalPoint p;
    p.Name = QString::fromUtf8(name);
    p.Energy = energy;
    p.Branch = branch;
    p.Activity = activity;
    p.CountRate = DetectorEfficiency(energy, kTrue) * activity * branch;
    return p;
}

TEST(MeasuredEfficiency, NeedsActivityAndBranch)
{
    TCalPoint p = Point("Cs137", 662);
    EXPECT_NEAR(MeasuredEfficiency(p), DetectorEfficiency(662, kTrue), 1e-15);
    // Activity and branch form the divisor of the efficiency. If either is zero or negative the
    // result is 0, which marks the point as unusable instead of giving an infinite or negative
    // value.
    p.Activity = 0;
    EXPECT_EQ(MeasuredEfficiency(p), 0);
    p = Point("Cs137", 662);
    p.Branch = -0.1;
    EXPECT_EQ(MeasuredEfficiency(p), 0);
}

TEST(CalculateEfficiency, CurvePassesThePointsItWasFittedToWhateverCutIsTyped)
{
    // Two points lie below 100 keV and four above it, so both the line and the power law have data
    // to be fitted to.
    const TCalPointList points{Point("Am241", 59.5), Point("Co57", 80),   Point("Co57", 122),
                               Point("Ba133", 356),  Point("Cs137", 662), Point("Co60", 1332)};
    // 200 and 30 lie outside 50..150, so the formula cuts at 100: the 122 keV point lies above the
    // cut, and the line must be anchored at 100, not at the typed 200.
    for (const char* typed : {"200", "100", "30"}) {
        // None of these values is near the true curve, so a parameter the fit failed to set would
        // miss the points.
        TEfficiencyCalibration cal{9, 9, 9, 9};
        CalculateEfficiency(QString::fromUtf8(typed), QStringLiteral("0"), points, cal);
        // Derived from the stored Ecut by the same rule the formula uses, so the continuity check
        // looks at the place where the branches really meet.
        const double cut = EfficiencyCut(double{cal.Ecut});
        // The points carry no noise. What the tolerance of 2e-5 has to absorb is rounding, mainly
        // from keeping the parameters as singles.
        for (const TCalPoint& p : points)
            EXPECT_NEAR(DetectorEfficiency(p.Energy, cal) / MeasuredEfficiency(p), 1, 2e-5)
                << typed << " at " << p.Energy;
        // Continuous at the cut.
        EXPECT_NEAR(DetectorEfficiency(cut, cal), DetectorEfficiency(cut + 1e-6, cal), 1e-8)
            << typed;
    }
}

TEST(CalculateEfficiency, TypedTextsStartTheParametersAndTooFewPointsLeaveTheRest)
{
    TEfficiencyCalibration cal{1, 2, 0, 0};
    // One valid point above the cut (the other has no activity) and none below it.
    const TCalPointList points{Point("Cs137", 662), Point("Co60", 1332, 0)};
    CalculateEfficiency(QStringLiteral("120"), QStringLiteral("0.002"), points, cal);
    EXPECT_EQ(cal.A0, 1);
    EXPECT_EQ(cal.B0, 2);
    EXPECT_EQ(cal.Ecut, 120);
    EXPECT_EQ(cal.m, 0.002f);
    // Texts that are no numbers: cut 150, slope 0.
    CalculateEfficiency(QStringLiteral(""), QStringLiteral("x"), {}, cal);
    // Unreadable text is treated differently from a number out of range: it is replaced by 150,
    // while a typed 200 makes the formula cut at 100.
    EXPECT_EQ(cal.Ecut, 150);
    EXPECT_EQ(cal.m, 0);
}

TEST(CalculateEfficiency, TwoPointsOfOneEnergyRaiseTheMathError)
{
    TEfficiencyCalibration cal;
    // Both points are usable and above the cut, so the fit does run. With a single distinct energy
    // its equations are singular, and CalculateEfficiency lets the error from the fit through to
    // the caller.
    EXPECT_THROW(CalculateEfficiency(QStringLiteral("100"), QStringLiteral("0"),
                                     {Point("a", 662), Point("b", 662, 500)}, cal),
                 EMathError);
}

TEST(CalPointGrid, TextsRoundTripAndBadCellsBecomeZero)
{
    TCalPointList points{Point("Cs137", 661.66, 1234.5, 0.851)};
    // More digits than the grid shows: the cell keeps six significant ones, 0.123457.
    points[0].CountRate = 0.123456789;
    const auto rows = CalPointGridRows(points);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], QStringLiteral("Cs137"));
    // Energies appear as whole keV, so a trip through the grid turns 661.66 into 662 for good.
    EXPECT_EQ(rows[0][1], QStringLiteral("662"));
    EXPECT_EQ(rows[0][2], QStringLiteral("0.851"));
    EXPECT_EQ(rows[0][3], QStringLiteral("1234.5"));
    EXPECT_EQ(rows[0][4], QStringLiteral("0.123457"));

    // The second row mixes bad cells with good ones. Each cell is judged on its own: a bad one
    // becomes 0, and the row is kept.
    const TCalPointList read =
        ReadCalPointGrid({rows[0],
                          {QStringLiteral("Nuclide-long"), QStringLiteral("x"), QStringLiteral(""),
                           QStringLiteral("1e3"), QStringLiteral("2,5")}});
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].Energy, 662);
    EXPECT_EQ(read[0].Branch, 0.851);
    // Names are cut to eight characters.
    EXPECT_EQ(read[1].Name, QStringLiteral("Nuclide-"));
    EXPECT_EQ(read[1].Energy, 0);
    EXPECT_EQ(read[1].Branch, 0);
    // Exponent notation counts as a number.
    EXPECT_EQ(read[1].Activity, 1000);
    EXPECT_EQ(read[1].CountRate, 0); // the default settings' separator is the point
}

TEST(CalPointGrid, StoresAtMostThirtyTwoRows)
{
    const std::vector<TCalPointRow> rows(40, TCalPointRow{QStringLiteral("a"), QStringLiteral("1"),
                                                          QStringLiteral("1"), QStringLiteral("1"),
                                                          QStringLiteral("1")});
    // The eight surplus rows are dropped without an error.
    EXPECT_EQ(ReadCalPointGrid(rows).size(), static_cast<std::size_t>(kMaxCalPoints));
}

TEST(EfficiencyParameterTexts, FixedSixDecimalsForAAndBGeneralForM)
{
    // A and B are written with six decimals. m is small, so it gets six significant digits
    // instead; six decimals would leave only 0.000123 of it.
    const auto texts = EfficiencyParameterTexts({0.0123456f, -0.8f, 150, 0.000123456789f});
    EXPECT_EQ(texts.A, QStringLiteral("0.012346"));
    EXPECT_EQ(texts.B, QStringLiteral("-0.800000"));
    EXPECT_EQ(texts.m, QStringLiteral("0.000123457"));
}

TEST(EfficiencyCursorText, NamesEnergyAndEfficiencyUnderThePixel)
{
    // At a width of 300 one pixel is worth 10 keV, so pixel 150 stands for 1500 keV.
    EXPECT_EQ(EfficiencyCursorText(150, 300, kTrue),
              QStringLiteral("1500 keV; ") +
                  QString::number(2.5 * std::pow(1500.0, double{-0.9f}), 'f', 4) +
                  QStringLiteral(" cps/(Bq/kg)"));
    // The left edge is energy 0. With a default calibration the text must still show a plain zero.
    EXPECT_EQ(EfficiencyCursorText(0, 300, {}), QStringLiteral("0 keV; 0.0000 cps/(Bq/kg)"));
}

TEST(PlanEfficiencyCurve, ColumnsFillUpToTheCurveAndPointsCarryTheirDeviation)
{
    // A height of 101 makes rows 0 to 100, so the bottom line is row 100. At this width a column
    // again covers 10 keV.
    const int width = 300, height = 101;
    TCalPoint high = Point("Cs137", 600);
    high.CountRate *= 1.25; // measured 25 % above the curve: deviation (1.25 - 1) / 1.25 = 20 %
    // Zero activity makes the measured efficiency 0, the case of a point with nothing to compare.
    TCalPoint none = Point("void", 1500, 0);
    const auto plan = PlanEfficiencyCurve(kTrue, {high, none}, width, height, 12);
    ASSERT_EQ(plan.ColumnTops.size(), static_cast<std::size_t>(width));
    // The tallest value is the curve at the cut, at column 10 (100 keV): it reaches the top row.
    EXPECT_NEAR(plan.Scale, DetectorEfficiency(100, kTrue), 1e-12);
    // The raised point does not set the scale: at about 0.0099 it stays well under the curve's
    // 0.0396 at the cut.
    EXPECT_EQ(plan.ColumnTops[10], 0);
    // Rows count downwards, so a larger top means a shorter column: the efficiency at 2990 keV is
    // below that at 1000 keV.
    EXPECT_GT(plan.ColumnTops[299], plan.ColumnTops[100]);
    ASSERT_EQ(plan.Marks.size(), 2u);
    EXPECT_EQ(plan.Marks[0].Cross.x(), 60);
    // The deviation is taken relative to the measured value, not to the curve, which is why 25 %
    // more counts read as 20 %.
    EXPECT_EQ(plan.Marks[0].Label, QStringLiteral("20.00%"));
    EXPECT_EQ(plan.Marks[0].LabelTopLeft,
              QPoint(62, plan.Marks[0].Cross.y() - 12)); // above the cross
    // Nothing measured: drawn on the bottom line, no deviation, the label moves below.
    EXPECT_EQ(plan.Marks[1].Cross, QPoint(150, 100));
    EXPECT_TRUE(plan.Marks[1].Label.isEmpty());
}

TEST(PlanEfficiencyCurve, ANonFiniteOrEmptyCalibrationStillDraws)
{
    const auto flat = PlanEfficiencyCurve({}, {}, 50, 20, 10);
    // With nothing to draw the scale falls back to 1, so heights can still be divided by it. All
    // columns then end on the bottom row, 19 of 20.
    EXPECT_EQ(flat.Scale, 1);
    EXPECT_EQ(flat.ColumnTops, std::vector<int>(50, 19));
    // A NaN amplitude and an infinite slope reach both branches of the formula. The plan must
    // still hold every column and the mark. The text height of 30 exceeds the picture height of
    // 20, so the label can never fit above its cross.
    const auto broken =
        PlanEfficiencyCurve({std::nanf(""), 1, 100, INFINITY}, {Point("x", 500)}, 50, 20, 30);
    EXPECT_EQ(broken.ColumnTops.size(), 50u);
    ASSERT_EQ(broken.Marks.size(), 1u);
    // No room above: the label goes below the cross.
    EXPECT_EQ(broken.Marks[0].LabelTopLeft.y(), broken.Marks[0].Cross.y());
    // A width of 0 gives an empty plan, not an error.
    EXPECT_TRUE(PlanEfficiencyCurve(kTrue, {}, 0, 10, 10).ColumnTops.empty());
}

TEST(CalPointsFromQuantifier, OnePointPerFoundPeakOfAtMostSeven)
{
    TTOVRPeakList list;
    // Larger than the limit on purpose: the size in the list must not be trusted beyond seven.
    list.Size = 9; // the evaluation never holds more than seven peaks
    for (std::size_t k = 0; k < list.Peak.size(); ++k)
        list.Peak[k] = {QStringLiteral("P%1").arg(k), std::uint16_t(100 * (k + 1)), 50, 0};
    TGammaQuantifierResultList results;
    results.Size = 7;
    for (std::size_t k = 0; k < results.Peak.size(); ++k) {
        results.Peak[k].NetArea = std::int32_t(1000 * (k + 1));
        // The third peak is present but not significant, so it must yield no point: 7 - 1 = 6
        // remain.
        results.Peak[k].Status = k == 2 ? gpsNotSignificant : gpsFound;
    }
    const TCalPointList points = CalPointsFromQuantifier(list, results, 500, 2000);
    ASSERT_EQ(points.size(), 6u);
    // Index 2 now holds P3, because the skipped P2 leaves no gap. Names and energies must come
    // from the same index as the result, not from the position in the output.
    EXPECT_EQ(points[2].Name, QStringLiteral("P3"));
    EXPECT_EQ(points[2].Energy, 400);
    EXPECT_EQ(points[2].Branch, 0.5);
    // Net area over live count time: 4000 counts in 500 s are 8 per second. The intensity of 50
    // percent became a branch of 0.5 above.
    EXPECT_EQ(points[2].CountRate, 4000.0 / 500);
    EXPECT_EQ(points[2].Activity, 2000);
    EXPECT_EQ(points[5].Name, QStringLiteral("P6"));
}

struct PromptCase
{
    std::int32_t given;
    // An empty optional stands for a prompt that returns no text.
    std::optional<QString> answer;
    std::int32_t used;
    bool warned;
};

class SampleTimePrompt : public ::testing::TestWithParam<PromptCase>
{
};

TEST_P(SampleTimePrompt, AsksOnlyForNoTimeAndFallsBackTo3600)
{
    const PromptCase& c = GetParam();
    // The functions under test take no dialog argument, yet their prompts are recorded here, so
    // this object has to exist before the call.
    ScriptedDialogService dialogs;
    dialogs.queueText(c.answer);
    EXPECT_EQ(SampleTimeForCalibration(c.given), c.used);
    // For a positive time the queued answer must stay unused; a prompt would show up in this
    // count.
    EXPECT_EQ(dialogs.inputs().size(), c.given > 0 ? 0u : 1u);
    ASSERT_EQ(dialogs.messages().size(), c.warned ? 1u : 0u);
    if (c.warned) {
        EXPECT_EQ(dialogs.messages()[0].text,
                  QStringLiteral("Invalid input - interval set to 3600 sec."));
        EXPECT_EQ(dialogs.messages()[0].caption, QStringLiteral("Warning"));
    }
}

// Zero and negative times both count as missing. The answer must be a whole number above 0, so "0"
// and "1.5" end in the fallback with a warning, just as no answer does.
INSTANTIATE_TEST_SUITE_P(Table, SampleTimePrompt,
                         ::testing::Values(PromptCase{60, QStringLiteral("5"), 60, false},
                                           PromptCase{0, QStringLiteral("120"), 120, false},
                                           PromptCase{-5, QStringLiteral("0"), 3600, true},
                                           PromptCase{0, QStringLiteral("1.5"), 3600, true},
                                           PromptCase{0, std::nullopt, 3600, true}));

TEST(ReferenceActivityPrompt, NamesTheUnitAndFallsBackTo1000)
{
    ScriptedDialogService dialogs;
    dialogs.queueText(QStringLiteral("250"));
    EXPECT_EQ(ReferenceActivityForCalibration(QStringLiteral("Bq")), 250);
    ASSERT_EQ(dialogs.inputs().size(), 1u);
    EXPECT_EQ(dialogs.inputs()[0].caption, QStringLiteral("Source activity"));
    EXPECT_EQ(dialogs.inputs()[0].prompt, QStringLiteral("Enter reference activity [Bq]"));
    dialogs.queueText(QStringLiteral("-3"));
    // The fallback is 1000 in whatever unit was named; it is not converted between Bq and kBq.
    EXPECT_EQ(ReferenceActivityForCalibration(QStringLiteral("kBq")), 1000);
    // One message after two prompts: the valid first answer raised no warning.
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0].text,
              QStringLiteral("Invalid input - reference activity set to 1000 kBq"));
}

TEST(PeakSelection, KeepsMeasuredPointsOfUnchangedPeaksAndAddsNewOnes)
{
    TCalPointList points{Point("Cs137-a", 661.6, 500, 0.851), Point("Co60", 1332.5)};
    // The peak list is a coarser view of the points: the name loses its suffix and the energy its
    // fraction. Merging has to match on these reduced values, since the user's selection carries
    // nothing finer.
    const TTOVRPeakList offered = PeakListFromCalPoints(points);
    ASSERT_EQ(offered.Size, 2);
    EXPECT_EQ(offered.Peak[0].Name, QStringLiteral("Cs137"));
    EXPECT_EQ(offered.Peak[0].Energy, 662);
    EXPECT_EQ(offered.Peak[1].Energy, 1332); // halves to even
    // Computed with the same expression in double and narrowed once, because the comparison is
    // exact.
    EXPECT_EQ(offered.Peak[0].Intensity, static_cast<float>(0.851 * 100));

    // The user removed Co60, kept Cs137 and added K40 and a Cs137 whose intensity differs.
    TTOVRPeakList chosen;
    chosen.Size = 3;
    chosen.Peak[0] = {QStringLiteral("K40"), 1461, 10.7f, 0};
    chosen.Peak[1] = offered.Peak[0];
    chosen.Peak[2] = offered.Peak[0];
    // The next representable single is the smallest possible change. Even that must count as a
    // different peak, so the intensity is compared exactly.
    chosen.Peak[2].Intensity = std::nextafter(offered.Peak[0].Intensity, 100.0f);
    // The result follows the order of the selection, not of the old points, and Co60 disappears
    // because it was not chosen.
    const TCalPointList merged = MergePeakSelection(points, chosen);
    ASSERT_EQ(merged.size(), 3u);
    EXPECT_EQ(merged[0].Name, QStringLiteral("K40"));
    // A new peak has no measurement yet, so count rate and activity start at 1. Its branch is the
    // intensity in percent divided by 100, about 0.107 for K40.
    EXPECT_EQ(merged[0].CountRate, 1);
    EXPECT_EQ(merged[0].Activity, 1);
    EXPECT_DOUBLE_EQ(merged[0].Branch, double{10.7f} / 100);
    EXPECT_EQ(merged[1].Name, QStringLiteral("Cs137-a")); // the point itself, unchanged
    // The rate comes from the old point; the peak list has no field from which it could be
    // rebuilt.
    EXPECT_EQ(merged[1].CountRate, points[0].CountRate);
    EXPECT_EQ(merged[1].Activity, 500);
    // Same name and energy as the kept point, but treated as new, so it does not inherit the
    // measured rate.
    EXPECT_EQ(merged[2].CountRate, 1);

    // More points than the list can hold; the size stops at the capacity.
    const TCalPointList many(12, Point("x", 100));
    EXPECT_EQ(PeakListFromCalPoints(many).Size, kPeakListCapacity);
}

} // namespace

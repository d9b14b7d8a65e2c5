// The texts of the gamma detector tools: per-peak result lines and their colours, the
// calibration constants, the rate and the peak list box, in the user's decimal notation.

#include "core/text/format_settings.h"
#include "evaluation/gamma_quantifier.h"
#include "instrument/gamma_tool_texts.h"

#include <gtest/gtest.h>

namespace {

TFormatSettings Decimal(QChar separator)
{
    TFormatSettings settings;
    settings.DecimalSeparator = separator;
    return settings;
}

// Builds a result node with both numbers, because a line uses one or the other: the mean for a
// peak that was found, the maximum as upper limit for one that was not.
TComponentResultValue Node(double mean, double maximum, std::int32_t specifier = kSpecPlain)
{
    TComponentResultValue node;
    node.Result.MeanValue = mean;
    node.Result.Maximum = maximum;
    node.Result.Specifier = specifier;
    return node;
}

// The two widths can be left out where no ratio is printed; the lines show R in peak shape mode
// alone.
TGammaQuantifierPeak Peak(std::uint8_t status, std::int32_t netArea, double sigma = 0,
                          double expectedSigma = 0)
{
    TGammaQuantifierPeak peak;
    peak.Status = status;
    peak.NetArea = netArea;
    peak.Sigma = sigma;
    peak.ExpectedSigma = expectedSigma;
    return peak;
}

TEST(GammaToolTexts, OneResultLinePerPeakWithItsOwnNode)
{
    struct Case
    {
        const char* name;
        TGammaQuantifierPeak peak;
        TComponentResultValue node;
        std::uint8_t mode;
        QChar separator;
        TPeakResultLine expected;
    };
    // R is the measured width over the expected one: 2.5 / 2.0 = 1.25. An expected width of 0
    // gives "Nan" instead of a division. Activities have two decimals, so 12.3456 becomes 12.35,
    // and the separator follows the settings. Each node also carries the number that must not
    // appear, such as the maximum 20 in the first case.
    const std::vector<Case> cases = {
        {"found, peak shape",
         Peak(gpsFound, 1523, 2.5, 2.0),
         Node(12.3456, 20),
         qpmPeakShape,
         '.',
         {"R: 1.25; Area: 1523cts; Activity: 12.35Bq", kPeakFoundColor}},
        {"found, trapezoid",
         Peak(gpsFound, 77),
         Node(1234.5678, 0),
         qpmTrapezoid,
         '.',
         {"Area: 77cts; Activity: 1234.57Bq", kPeakFoundColor}},
        {"found, gross region",
         Peak(gpsFound, 5),
         Node(0.87654, 0),
         2,
         ',',
         {"Area: 5cts; Activity: 0,88Bq", kPeakFoundColor}},
        {"unknown expected width",
         Peak(gpsFound, 9, 1.0, 0.0),
         Node(1, 0),
         qpmPeakShape,
         '.',
         {"R: Nan; Area: 9cts; Activity: 1.00Bq", kPeakFoundColor}},
        {"outside: the limit",
         Peak(gpsOutsideSpectrum, 0),
         Node(0, 3.5),
         qpmPeakShape,
         '.',
         {"ROI outside spectrum! Activity: <3.50Bq", kPeakOtherColor}},
        {"no maximum",
         Peak(gpsNoMaximum, 0),
         Node(0, 0.25),
         qpmPeakShape,
         ',',
         {"No maximum found! Activity: <0,25Bq", kPeakOtherColor}},
        {"no inflection point",
         Peak(gpsNoInflectionPoint, 0),
         Node(0, 1),
         qpmTrapezoid,
         '.',
         {"No inflection point found! Activity: <1.00Bq", kPeakOtherColor}},
        {"sigma mismatch",
         Peak(gpsSigmaMismatch, 0),
         Node(0, 2),
         qpmPeakShape,
         '.',
         {"Sigma mismatch! Activity: <2.00Bq", kPeakOtherColor}},
        {"not significant",
         Peak(gpsNotSignificant, 0),
         Node(0, 10),
         qpmPeakShape,
         '.',
         {"Not significant! Activity: <10.00Bq", kPeakOtherColor}},
        {"node without a plain value",
         Peak(gpsFound, 3),
         Node(5, 5, kSpecNoResult),
         qpmTrapezoid,
         '.',
         {"Area: 3cts; ", kPeakFoundColor}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TGammaQuantifierResultList peaks;
        peaks.Size = 1;
        peaks.Peak[0] = c.peak;
        // The chain begins with the rate node, which belongs to no peak. The peak must take the
        // second node, so the 0.1 may not show up in the line.
        const TComponentResultList results = {Node(0.1, 0, kSpecDoseRate), c.node};
        EXPECT_EQ(
            PeakResultLines(peaks, results, c.mode, QStringLiteral("Bq"), Decimal(c.separator)),
            std::vector<TPeakResultLine>{c.expected});
    }
}

TEST(GammaToolTexts, PeaksTakeTheNodesInOrderAndUnknownStatusesAddNoLine)
{
    TGammaQuantifierResultList peaks;
    peaks.Size = 3;
    peaks.Peak[0] = Peak(gpsFound, 10);
    // Status 9 is unknown and gives no line, but the peak still uses up its node. The third peak
    // therefore gets 3.00kBq; if the node were not skipped, it would show 2.00kBq.
    peaks.Peak[1] = Peak(9, 20);
    peaks.Peak[2] = Peak(gpsFound, 30);
    const TComponentResultList results = {Node(0, 0, kSpecCountRate), Node(1, 0), Node(2, 0),
                                          Node(3, 0)};
    const std::vector<TPeakResultLine> lines =
        PeakResultLines(peaks, results, qpmTrapezoid, QStringLiteral("kBq"), Decimal('.'));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].Text, QStringLiteral("Area: 10cts; Activity: 1.00kBq"));
    EXPECT_EQ(lines[1].Text, QStringLiteral("Area: 30cts; Activity: 3.00kBq"));

    // A chain shorter than the peaks (nothing evaluated yet) gives lines without activity.
    const std::vector<TPeakResultLine> withoutNodes =
        PeakResultLines(peaks, {}, qpmTrapezoid, QStringLiteral("kBq"), Decimal('.'));
    // The missing nodes cost the activity but not the lines: the two found peaks still show their
    // areas, and the text ends after the separator.
    ASSERT_EQ(withoutNodes.size(), 2u);
    EXPECT_EQ(withoutNodes[0].Text, QStringLiteral("Area: 10cts; "));
}

TEST(GammaToolTexts, CalibrationConstantsInGeneralFormat)
{
    TSpectrometerConfiguration c;
    c.EnergyOffset = 1.2345678f;
    c.EnergyGain = 0.1f;
    c.ECal2 = 1.234e-6f;
    c.Ecal3 = -3.5e-7f;
    // Places 0 to 2 are printed as the width terms W0 to W2, and 3 to 6 as A0, B0, the cut energy
    // and m.
    c.CalibrationConstants = {0.5f, 150, 0, 2.5f, -0.9f, 100, 4e-4f};
    // Numbers have up to six significant digits without trailing zeros: 1.2345678 becomes 1,23457
    // and 150 stays 150. Small values switch to an exponent without padding, as in 1,234E-6, while
    // 0,0004 is still written out.
    const QStringList expected = {"Energy Calibration",
                                  "******************",
                                  "C0 = 1,23457",
                                  "C1 = 0,1",
                                  "C2 = 1,234E-6",
                                  "C3 = -3,5E-7",
                                  "",
                                  "Peak Width Calibration",
                                  "******************",
                                  "W0 = 0,5",
                                  "W1 = 150",
                                  "W2 = 0",
                                  "",
                                  "Efficiency Calibration",
                                  "******************",
                                  "A0 = 2,5",
                                  "B0 = -0,9",
                                  "E cut = 100",
                                  "m = 0,0004"};
    EXPECT_EQ(CalibrationConstantLines(c, Decimal(',')), expected);
}

TEST(GammaToolTexts, RateIsADoseRateOnlyForItsSpecifier)
{
    struct Case
    {
        const char* name;
        TComponentResultList results;
        QString label;
        QString value;
    };
    // The first node's specifier picks both label and unit. Anything but a dose rate is shown as
    // counts per second, even a node marked as having no valid result. Three decimals are kept,
    // and large values get no grouping: 1234567.891 stays as it is.
    const std::vector<Case> cases = {
        {"dose rate", {Node(0.123456789, 0, kSpecDoseRate)}, "Dose rate", "0.123µSv/h"},
        {"count rate", {Node(1234567.891, 0, kSpecCountRate)}, "Count rate", "1234567.891cps"},
        {"no valid result", {Node(7, 0, kSpecNoResult)}, "Count rate", "7.000cps"},
        // A spectrum of another mode has no chain: no rate rather than a stale or invented one.
        {"empty chain", {}, "Dose rate", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TRateText rate = RateText(c.results, Decimal('.'));
        EXPECT_EQ(rate.Label, c.label);
        EXPECT_EQ(rate.Value, c.value);
    }
}

TEST(GammaToolTexts, PeakListLinesStopAtTheSevenSlots)
{
    TTOVRPeakList list;
    list.Size = 9; // a file may claim more than the list holds
    // All slots are filled with distinct energies, 100 * (i + 1), so the last of the seven, at
    // index 6, must read 700keV.
    for (std::size_t i = 0; i < list.Peak.size(); ++i)
        list.Peak[i] = {QStringLiteral("N%1").arg(i), std::uint16_t(100 * (i + 1)), 1, 0};
    const QStringList lines = PeakListLines(list);
    // The claimed size of 9 must be limited to the seven slots, or the loop over the peaks would
    // read past the end of the array.
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(lines.front(), QStringLiteral("N0; 100keV"));
    EXPECT_EQ(lines.back(), QStringLiteral("N6; 700keV"));
    // The slots keep their entries here, so an empty result shows that Size also limits the lines
    // downwards.
    list.Size = 0;
    EXPECT_TRUE(PeakListLines(list).isEmpty());
}

} // namespace

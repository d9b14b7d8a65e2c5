/*
 * Checks which header texts a spectrum gets, and where, by flattening each placed text into one
 * string, so that position, wording and order are compared together. headerLines feeds one fixed
 * spectrum to SpectrumHeaderTexts and varies only mode, revision and detector type. withCommon
 * puts the four lines shared by the tested modes before the extra ones a case expects. The tailing
 * formula and the value suffix are then called directly, for inputs the fixed spectrum does not
 * cover.
 */
#include "basicdata/spectrum_header.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

TSpectrumGeometry headerGeometry()
{
    TSpectrumGeometry g;
    g.f = 12;
    g.l = 3;
    g.m = 150;
    return g;
}

// The texts with their places, one line each: "x,y text".
std::vector<std::string> headerLines(std::uint8_t mode, std::uint32_t revision,
                                     std::uint8_t detectorType = 0)
{
    auto spectrum = std::make_unique<TSpectrum>();
    spectrum->SampleTime = 3600;
    spectrum->LifeTime = 3598.5;
    spectrum->TotalCountsAlpha = 12345;
    spectrum->TotalCountsBeta = 678;
    // The slots have different meanings by mode: 1200 and 1000 feed the tailing formula in mode 7
    // but are shown as plain counts in mode 9. The distinct numbers reveal a mixed-up slot; 66 is
    // not expected as a count in any line.
    spectrum->ClipBoard = {11, 1200, 1000, 44, 9000, 66};
    TSpectrometerConfiguration c;
    c.CalculationMode = mode;
    c.DetectorType = detectorType;
    c.CalibrationConstants[6] = 0.5F;
    c.CalibrationConstants[8] = 7.5F;
    std::vector<std::string> lines;
    for (const TPlacedText& t :
         SpectrumHeaderTexts(*spectrum, c, revision, headerGeometry(), 10, 20))
        lines.push_back(std::to_string(t.x) + "," + std::to_string(t.y) + " " +
                        t.text.toStdString());
    return lines;
}

using Lines = std::vector<std::string>;

// The places follow from the 10 and 20 passed by headerLines and the numbers in headerGeometry: x
// = 10 + 2 * 3 = 16 and y = 20 + 3 = 23, with the second row 12 lower and the second column 150
// further right.
const Lines kCommon = {"16,23 Sample Time: 3600 sec.", "16,35 Life Time: 3598.5 sec.",
                       "166,23 Total Hi-E: 12345 cts", "166,35 Total Lo-E: 678 cts"};

Lines withCommon(const Lines& extra)
{
    Lines lines = kCommon;
    lines.insert(lines.end(), extra.begin(), extra.end());
    return lines;
}

TEST(SpectrumHeader, ModesWithoutAuxiliaryCountsShowTimesAndTotals)
{
    // The spectrum's auxiliary counts are non-zero here too, so their lines are missing because of
    // the mode, not for lack of data.
    for (std::uint8_t mode : {0, 2, 3, 8, 10, 11})
        EXPECT_EQ(headerLines(mode, 20), kCommon) << int(mode);
}

TEST(SpectrumHeader, AuxiliaryCountsByMode)
{
    EXPECT_EQ(headerLines(1, 20), withCommon({"316,23 Po212(n-1): 11 cts"}));
    EXPECT_EQ(headerLines(4, 20), withCommon({"316,23 Po212(n-1): 11 cts"}));
    EXPECT_EQ(headerLines(9, 20),
              withCommon({"316,23 Ra223(n-1): 11 cts", "316,35 Th227(n-1): 1200 cts",
                          "469,23 Po212(n-1): 1000 cts"}));
}

TEST(SpectrumHeader, AerosolModeAddsTailingAndGammaCountsByRevision)
{
    // t = (1200 - 1000) / 1000 * 0.5 = 0.1; p = 100 t / (t + 1)
    EXPECT_EQ(headerLines(7, 9), withCommon({"316,23 Po212(n-1): 11 cts"}));
    EXPECT_EQ(headerLines(7, 10),
              withCommon({"316,23 Po212(n-1): 11 cts", "316,35 Tailing: 9.1 %"}));
    // Revision 12 with detector type 3 adds the gamma line alone. Revision 13 with type 4 also
    // shows the period, 9000 / 3600 = 2.50 hours, while type 2 gets neither at that same revision.
    EXPECT_EQ(headerLines(7, 12, 3),
              withCommon({"316,23 Po212(n-1): 11 cts", "316,35 Tailing: 9.1 %",
                          "469,23 Gamma background: 44 cts"}));
    EXPECT_EQ(
        headerLines(7, 13, 4),
        withCommon({"316,23 Po212(n-1): 11 cts", "316,35 Tailing: 9.1 %",
                    "469,23 Gamma background: 44 cts", "469,35 Commulative Period: 2.50 hrs"}));
    EXPECT_EQ(headerLines(7, 13, 2),
              withCommon({"316,23 Po212(n-1): 11 cts", "316,35 Tailing: 9.1 %"}));
}

TEST(TailingPercent, FallsBackToTheConfiguredTailingWhereTheSumsGiveNone)
{
    // The fallback of 7.5 is expected when either count is 0, and when t is -1, where t + 1 would
    // be a zero divisor: (500 - 1000) / 1000 * 2 = -1. A negative base is still calculated: t =
    // 2200 / -1000 * 0.5 = -1.1, which gives 1100 %, so the result is not limited to 100.
    struct Case
    {
        const char* name;
        std::int32_t gross;
        std::int32_t base;
        double factor;
        double percent;
    } cases[] = {
        {"measured", 1200, 1000, 0.5, 100 * 0.1 / 1.1},
        {"no gross counts", 0, 1000, 0.5, 7.5},
        {"no base counts", 1200, 0, 0.5, 7.5},
        {"tailing of -100 %", 500, 1000, 2, 7.5}, // t = -1
        {"negative base", 1200, -1000, 0.5, 100 * -1.1 / -0.1},
    };
    for (const Case& c : cases) {
        // Gross and base counts belong in slots 1 and 2, the places where headerLines has 1200 and
        // 1000.
        const std::array<std::int32_t, kClipBoardCount> clip = {0, c.gross, c.base, 0, 0, 0};
        EXPECT_DOUBLE_EQ(TailingPercent(clip, c.factor, 7.5), c.percent) << c.name;
    }
}

TEST(SpectrumValueSuffix, OnlyUraniumDoseOfTheAerosolModeIsMarked)
{
    EXPECT_EQ(SpectrumValueSuffix(smRadioactiveAerosols, kSpecUraniumDose), "(Unat)");
    // Each of these two cases changes one input of the marked one, so both mode and specifier must
    // match.
    EXPECT_EQ(SpectrumValueSuffix(smRadioactiveAerosols, kSpecWithUncertainty), "");
    EXPECT_EQ(SpectrumValueSuffix(smUnattached, kSpecUraniumDose), "");
}

} // namespace

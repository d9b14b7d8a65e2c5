// The spectrometer evaluation of the radon and thoron modes, from raw spectra written by the
// test builder: regions, the net-count cascade, results with their detection limits, names.

#include "core/i18n/translate.h"
#include "evaluation/alpha_modes.h"
#include "evaluation/spectrometer_evaluation.h"
#include "evaluation/spectrometer_results.h"
#include "tests/core/text/qstring_printer.h"
#include "tests/support/mkb/mkb_builder.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <tuple>
#include <vector>

namespace {

// 4096 ADC channels, all stored, 2000 mV; 0.2 mV per keV puts 9200 keV at 1840 mV.
constexpr std::uint64_t kFormat = MkbSpectrumFormat(6, 6, 2);
// A float like the energy gain it is assigned to; Spectrum widens this same rounded value to
// double, so the counts are placed with exactly the gain the evaluation uses.
constexpr float kGain = 0.2f;

// Sets only the fields shared by these tests, so a test must set each calibration constant it
// depends on. Resolution code 6 is the 4096 ADC channels announced by kFormat; the two must change
// together.
TSpectrometerConfiguration Alpha(std::uint8_t mode, std::uint8_t scheme = 0)
{
    TSpectrometerConfiguration c;
    c.ADCResolution = 6;
    c.EnergyGain = kGain;
    c.CalculationMode = mode;
    c.UnitScheme = scheme;
    return c;
}

// A peak reduced to one channel: all its counts sit at a single energy, so the content of a region
// is known exactly.
struct Counts
{
    double energy; // keV
    std::int32_t counts;
};

// Builds the raw bytes of one spectrum. The byte order given here must be the one later passed to
// Evaluate, because the bytes do not announce it to the test.
MkbBytes Spectrum(std::int32_t sampleTime, const std::vector<Counts>& lines,
                  std::array<std::int32_t, 6> sums = {}, std::uint8_t byteOrder = 1)
{
    MkbSpectrum s;
    s.SampleTime = sampleTime;
    s.Channels.assign(4096, 0);
    // The cast truncates to a whole channel: 5700 keV is 1140 mV, 1140 x 4096 / 2000 = 2334.7,
    // channel 2334. Lines that fall into the same channel add up, and at() throws for an energy
    // beyond the 4096 channels, just above 10000 keV here.
    for (const Counts& line : lines)
        s.Channels.at(std::size_t(line.energy * double(kGain) * 4096 / 2000)) += line.counts;
    // The radon mode tests use the first two sums for temperature and humidity, each multiplied by
    // the sample time in seconds; the thoron progeny test puts its carried counts into the first.
    s.Sums = sums;
    return MkbSpectrumData(byteOrder, s);
}

// Runs the evaluation with the common format word and checks on the way that the returned count
// matches the list.
TComponentResultList Evaluate(const MkbBytes& data, std::uint32_t revision,
                              const TSpectrometerConfiguration& c, std::uint32_t byteOrder = 1)
{
    TComponentResultList results;
    const int count = CalculateSpectrometerResults(data, byteOrder, kFormat, revision, c, results);
    // EXPECT rather than ASSERT, because ASSERT returns without a value and does not compile in a
    // function that returns the list.
    EXPECT_EQ(count, int(results.size()));
    return results;
}

// Energies inside the regions of modes 0 and 1.
constexpr double kPo218 = 5700;
constexpr double kRegion1 = 6400;
constexpr double kPo214 = 7200;
constexpr double kPo212 = 8500;
// Lies between the Po-214 and Po-212 energies above, so a test can fill this region without
// touching its neighbours.
constexpr double kPo214Star = 8000; // mode 4 up to revision 19

// With 120 s of sample time the rates are half the counts: 1000 / 2 = 500, (1000 + 900) / 2 = 950
// and 400 / 2 = 200.
TEST(RadonThoronMode, CurrentRevisionGivesTheCountsPerMinuteOfItsRegions)
{
    TSpectrometerConfiguration c = Alpha(smRadonThoron);
    c.CalibrationConstants[0] = 7; // calibration and humidity play no part from revision 20
    c.CalibrationConstants[8] = 3;
    const auto results =
        Evaluate(Spectrum(120, {{kPo218, 1000}, {kRegion1, 400}, {kPo214, 900}}, {25, 60}), 25, c);
    // The loop below indexes three results, so a shorter list has to end the test here.
    ASSERT_EQ(results.size(), 3u);
    const double expected[] = {500, 950, 200};    // Po-218, Po-218 + Po-214, Po-216 per minute
    const double variances[] = {1000, 1900, 400}; // Poisson: the counts
    for (std::size_t i = 0; i < 3; ++i) {
        const TResult& r = results[i].Result;
        EXPECT_DOUBLE_EQ(r.MeanValue, expected[i]) << i;
        // Deviation is relative. The rate times 2 minutes gives the counts back, so this is
        // sqrt(N) / N, about 0.032 for 1000 counts.
        EXPECT_DOUBLE_EQ(r.Deviation, std::sqrt(variances[i]) / (expected[i] * 2)) << i;
        EXPECT_EQ(r.Specifier, kSpecWithUncertainty);
        EXPECT_DOUBLE_EQ(r.Maximum, r.MeanValue * (1 + r.Deviation));
    }
}

// Feeds region counts straight into the cascade: 300 in Po-218, none in region 1, 500 in Po-214
// and 900 in Po-212. The tailing fraction p becomes T = p / (1 - p), so 10 % gives 1/9 and takes
// 900 / 9 = 100 counts from Po-214.
TEST(RadonThoronMode, CascadeSubtractsTheTailingOfTheHigherPeaks)
{
    TSpectrometerConfiguration c = Alpha(smRadonThoron);
    c.CalibrationConstants[3] = 10;    // Po-212 into Po-214: T = 1/9
    c.CalibrationConstants[7] = 0.05f; // Po-212 / Bi-212 into Po-218
    // On the heap because the channel array of a spectrum takes tens of kilobytes. It stays
    // without counts here, as the cascade gets its region counts from the second member of the
    // input.
    auto spectrum = std::make_unique<TSpectrum>();
    TAlphaInput input{*spectrum, {300, 0, 500, 900, 0, 0}, 25, c};
    const TNetCountCascade cascade = NetCountCascade(input);
    EXPECT_EQ(cascade.Po214.L, 11); // floor(2 sqrt(3 x 900 / 81))
    EXPECT_EQ(cascade.Po214.N, 400);
    // The variance is the gross count of 500 plus the term 3 x 900 x T² for the subtracted
    // tailing, not the net count of 400.
    EXPECT_NEAR(cascade.Po214.V, 500 + 2700.0 / 81, 1e-9);
    EXPECT_EQ(cascade.Region1.N, 0);
    EXPECT_EQ(cascade.Po218.L, 5); // floor(2 sqrt(0.05^2 x 2700))
    // 300 - 0.05 x 900 = 255; this ratio is applied directly, without the division by 1 - p used
    // for Po-214.
    EXPECT_EQ(cascade.Po218.N, 255);
    // The wider tolerance allows for 0.05f, which is not exactly 0.05, while the 10 behind the
    // Po-214 values is exact.
    EXPECT_NEAR(cascade.Po218.V, 306.75, 1e-5);
    // Net counts and variances of Po-218 and Po-214 add up, 255 + 400 = 655, but the limits do
    // not: 5 + 11 would be 16.
    EXPECT_EQ(cascade.Radon.L, 12);
    EXPECT_EQ(cascade.Radon.N, 655);
    EXPECT_NEAR(cascade.Radon.V, 306.75 + 500 + 2700.0 / 81, 1e-5);
}

// Recovers the absolute humidity from the first result, so the humidity formula is checked against
// tabulated values without access to the intermediate number.
TEST(RadonThoronMode, OldRevisionsCalibrateAndCorrectForHumidity)
{
    // 0 °C at 100 % and 20 °C at 50 %: 4.85 and 8.65 g/m³ by psychrometric tables.
    struct Case
    {
        double celsius;
        double percent;
        double absolute;
    };
    for (const Case& row : {Case{0, 100, 4.85}, Case{20, 50, 8.65}}) {
        TSpectrometerConfiguration c = Alpha(smRadonThoron);
        c.CalibrationConstants[0] = 2;
        c.CalibrationConstants[1] = 4;
        c.CalibrationConstants[2] = 5;
        // The factor is h = c8 x (a - 10) + 1. Both humidities here make it negative, for example
        // 4.85 - 9 = -4.15, and the results carry that sign through.
        c.CalibrationConstants[8] = 1; // h = a - 9
        // One minute, so counts equal counts per minute; the sums below are multiplied by t
        // because the evaluation divides them by the sample time again.
        const std::int32_t t = 60;
        const auto results =
            Evaluate(Spectrum(t, {{kPo218, 1000}, {kPo214, 900}},
                              {std::int32_t(row.celsius * t), std::int32_t(row.percent * t)}),
                     15, c);
        ASSERT_EQ(results.size(), 3u);
        // Solves mean = 1000 x h / c0 for h, with c0 = 2.
        const double h = results[0].Result.MeanValue / 1000 * 2;
        // Half a percent of tolerance, since the reference values are rounded table entries and
        // not results of the same formula.
        EXPECT_NEAR(h + 9, row.absolute, row.absolute * 0.005) << row.celsius;
        EXPECT_NEAR(results[1].Result.MeanValue, 1900 * h / 4, 1e-9);
        // Region 1 is not evaluated before revision 20: a detection limit of 0.
        EXPECT_EQ(results[2].Result.Specifier, kSpecBelowLimit);
    }
}

// Evaluates the same bytes with revisions 11 and 12, so only the revision can cause the change
// from 1000 to -4000.
TEST(RadonThoronMode, HumidityFactorNeedsRevision12AndUsesC8)
{
    TSpectrometerConfiguration c = Alpha(smRadonThoron);
    c.CalibrationConstants[0] = 1;
    c.CalibrationConstants[8] = 0.5f;
    const MkbBytes data = Spectrum(60, {{kPo218, 1000}});
    EXPECT_DOUBLE_EQ(Evaluate(data, 11, c)[0].Result.MeanValue, 1000);
    // No temperature or humidity sums: a = 0, h = c8 x (-10) + 1.
    EXPECT_DOUBLE_EQ(Evaluate(data, 12, c)[0].Result.MeanValue, 1000 * (0.5 * -10 + 1));
}

// A limit has to survive the division by a calibration constant: it still spans 0 to its value
// with a deviation of 0, and does not turn into a measured value.
TEST(RadonThoronMode, ScaledDetectionLimitStaysALimit)
{
    TSpectrometerConfiguration c = Alpha(smRadonThoron);
    c.CalibrationConstants[0] = 2;
    // The replacement also keeps the difference of the two constants from being zero.
    c.CalibrationConstants[1] = 2; // equal to c0: taken as c0 + 1e-7
    c.CalibrationConstants[2] = 4;
    // 20 % gives T = 0.2 / 0.8 = 0.25, the factor in the worked limit below.
    c.CalibrationConstants[3] = 20; // tailing: Po-214 has a limit of floor(2 sqrt(H)) > 0
    const auto results = Evaluate(Spectrum(60, {{kPo212, 1200}}), 15, c);
    ASSERT_EQ(results.size(), 3u);
    for (const TComponentResultValue& value : results) {
        EXPECT_EQ(value.Result.Specifier, kSpecBelowLimit);
        EXPECT_EQ(value.Result.Minimum, 0);
        EXPECT_EQ(value.Result.Maximum, value.Result.MeanValue);
        EXPECT_EQ(value.Result.Deviation, 0);
    }
    // H = (0.25)^2 x 3 x 1200 = 225: limits 30 for radon (Po-218 has none).
    EXPECT_NEAR(results[1].Result.MeanValue, 30 / (2 + 1e-7), 1e-12);
    // No tailing into Po-218 is set, so its limit is 0 and stays 0 after the division by c0.
    EXPECT_DOUBLE_EQ(results[0].Result.MeanValue, 0);
}

// Runs both unit schemes on the same counts. The equilibrium concentrations change with the
// scheme, while the potential energy at index 2 must stay at 2067 in both.
TEST(ProgenyMode, CurrentRevisionGivesEquilibriumAndPotentialEnergies)
{
    for (std::uint8_t scheme : {0, 1}) {
        TSpectrometerConfiguration c = Alpha(smRadonProgeny, scheme);
        c.CalibrationConstants[0] = 1;
        // Factor from Bq/m³ to pCi/L, applied to the equilibrium concentrations only.
        const double us = scheme == 1 ? 0.027 : 1;
        const auto results =
            Evaluate(Spectrum(60, {{kPo218, 1000}, {kRegion1, 100}, {kPo214, 900}}), 25, c);
        ASSERT_EQ(results.size(), 5u);
        // Radon: P = 0.96 x 1000 + 1.23 x 900 nJ/m³ per minute and litre.
        EXPECT_DOUBLE_EQ(results[2].Result.MeanValue, 2067);
        // The potential energy divided by 5.56844: 2067 / 5.56844 = 371.199.
        EXPECT_NEAR(results[0].Result.MeanValue, 371.199115 * us, 1e-5);
        // Mean times relative deviation is the absolute uncertainty: sqrt(0.96² x 1000 + 1.23² x
        // 900) / 5.56844 = 47.78 / 5.56844 = 8.581.
        EXPECT_NEAR(results[0].Result.MeanValue * results[0].Result.Deviation, 8.581029 * us, 1e-5);
        // No Po-212 counts: thoron is a detection limit of 0, also in US units.
        for (std::size_t i : {1u, 3u}) {
            // Index 1 is the equilibrium concentration of thoron, index 3 its potential energy.
            EXPECT_EQ(results[i].Result.Specifier, kSpecBelowLimit) << i;
            EXPECT_EQ(results[i].Result.MeanValue, 0) << i;
        }
        // Actinon: 100 counts x 0.0192.
        EXPECT_NEAR(results[4].Result.MeanValue, 1.92 * us, 1e-12);
        // The relative uncertainty of 100 counts, sqrt(100) / 100, which no unit factor may
        // change.
        EXPECT_NEAR(results[4].Result.Deviation, 0.1, 1e-12);
    }
}

// The same 400 counts in ten minutes, with a first sum of 100, give values about 2900 times apart
// in revisions 19 and 20, so each side of that change is pinned separately.
TEST(ProgenyMode, ThoronFromPo212CorrectedForTheCarriedCounts)
{
    struct Case
    {
        std::uint32_t revision;
        double equilibrium;
        double uncertainty;
    };
    for (const Case& row : {Case{20, 0.02440531324058223, 0.0011156416406687363},
                            Case{19, 71.51767868849483, 5.283923830126125}}) {
        TSpectrometerConfiguration c = Alpha(smRadonProgeny);
        c.CalibrationConstants[0] = 1;
        const auto results = Evaluate(Spectrum(600, {{kPo212, 400}}, {100}), row.revision, c);
        ASSERT_EQ(results.size(), 5u);
        const TResult& r = results[1].Result;
        EXPECT_EQ(r.Specifier, kSpecWithUncertainty) << row.revision;
        // Tolerances are relative because the two expected values are orders of magnitude apart; a
        // fixed one would be meaningless for one of them.
        EXPECT_NEAR(r.MeanValue, row.equilibrium, row.equilibrium * 1e-9) << row.revision;
        EXPECT_NEAR(r.MeanValue * r.Deviation, row.uncertainty, row.uncertainty * 1e-8);
    }
}

// Up to revision 19 the third result replaces the two potential energies and the actinon value, so
// the list has three entries instead of five.
TEST(UnattachedMode, OldRevisionsGiveTheClusterInsteadOfPotentialEnergies)
{
    TSpectrometerConfiguration c = Alpha(smUnattached, 1);
    c.CalibrationConstants[0] = 1;
    // Scales the cluster result of the old revisions: 400 counts per minute x 2 / 5.56844 x 0.027,
    // about 3.88 pCi/L.
    c.CalibrationConstants[8] = 2;
    const MkbBytes withCluster = Spectrum(60, {{kPo218, 50}, {kPo214Star, 400}, {kPo212, 100}});
    EXPECT_EQ(Evaluate(withCluster, 20, c).size(), 5u);
    const auto old = Evaluate(withCluster, 19, c);
    ASSERT_EQ(old.size(), 3u);
    EXPECT_NEAR(old[2].Result.MeanValue, 400 * 2 / 5.56844 * 0.027, 1e-12);
    // The Po-212 counts act as a threshold and are not subtracted: all 400 cluster counts enter,
    // with a relative uncertainty of 1/20.
    EXPECT_NEAR(old[2].Result.Deviation, 1 / std::sqrt(400.0), 1e-12);

    // Fewer cluster counts than Po-212 counts: no cluster, a limit of 0 that stays a limit in
    // US units.
    const auto none = Evaluate(Spectrum(60, {{kPo214Star, 99}, {kPo212, 100}}), 19, c);
    ASSERT_EQ(none.size(), 3u);
    EXPECT_EQ(none[2].Result.Specifier, kSpecBelowLimit);
    EXPECT_EQ(none[2].Result.MeanValue, 0);
}

// Revisions 11 and 25 lie on either side of the changes at 12 and 20. The constants are different
// and not zero, so the calibrated formulas have usable divisors.
TEST(SpectrometerResults, EmptySpectrumGivesDetectionLimitsOnly)
{
    for (std::uint8_t mode : {smRadonThoron, smRadonProgeny, smUnattached}) {
        for (std::uint32_t revision : {11u, 25u}) {
            TSpectrometerConfiguration c = Alpha(mode);
            c.CalibrationConstants[0] = 1;
            c.CalibrationConstants[1] = 2;
            c.CalibrationConstants[2] = 3;
            for (const TComponentResultValue& value : Evaluate(Spectrum(60, {}), revision, c)) {
                EXPECT_EQ(value.Result.Specifier, kSpecBelowLimit) << int(mode) << "/" << revision;
                EXPECT_EQ(value.Result.Minimum, 0);
                EXPECT_EQ(value.Result.Maximum, value.Result.MeanValue);
            }
        }
    }
}

// When the evaluation cannot be carried out, the list keeps its full length of five, so each
// position still belongs to its result.
TEST(SpectrometerResults, UnusableSpectrumGivesEveryResultAsNoValidResult)
{
    struct Case
    {
        const char* name;
        std::uint64_t format;
        float tailing;
        std::size_t extraChannels; // stored beyond the 4096 of the spectrum
    };
    // Length code 7 announces 8192 stored channels, while Spectrum writes 4096.
    for (const Case& row : {Case{"longerThanItsBytes", MkbSpectrumFormat(6, 7, 2), 0, 0},
                            // 8192 channels fit the component but not the 32 KiB of a value.
                            Case{"longerThanAValueHolds", MkbSpectrumFormat(7, 7, 2), 0, 4096},
                            Case{"tailingOf100Percent", kFormat, 100, 0}}) {
        TSpectrometerConfiguration c = Alpha(smRadonProgeny);
        c.CalibrationConstants[3] = row.tailing;
        MkbBytes data = Spectrum(60, {{kPo212, 100}, {kPo214, 100}});
        // Four bytes for each channel. They are appended after the sums, which is enough because
        // only the total length matters for this case.
        data.insert(data.end(), 4 * row.extraChannels, 0);
        TComponentResultList results;
        EXPECT_EQ(CalculateSpectrometerResults(data, 1, row.format, 25, c, results), 5) << row.name;
        ASSERT_EQ(results.size(), 5u);
        for (const TComponentResultValue& value : results) {
            EXPECT_EQ(value.Result.Specifier, kSpecNoResult) << row.name;
            // The raw bytes are kept even without a valid result, cut at 32768. Only the second
            // case exceeds that: 8192 channels alone fill it, before the header and the sums.
            EXPECT_EQ(value.BasicData.Size(), std::min<std::size_t>(data.size(), 32768));
        }
    }
}

// Also covers byte order 0, which Spectrum and Evaluate must both be given.
TEST(SpectrometerResults, ValuesOfOneRecordShareOneCopyOfItsBytes)
{
    const MkbBytes data = Spectrum(60, {{kPo218, 10}}, {}, 0);
    TSpectrometerConfiguration c = Alpha(smRadonProgeny);
    const auto results = Evaluate(data, 25, c, 0);
    ASSERT_EQ(results.size(), 5u);
    for (const TComponentResultValue& value : results) {
        EXPECT_EQ(value.BasicData.Bytes, results[0].BasicData.Bytes);
        // Checked apart from the sharing: the copy has to hold the complete record, unchanged.
        EXPECT_TRUE(std::ranges::equal(value.BasicData.Buffer(), data));
    }
}

TEST(SpectrometerResults, ModesWithoutResultsGiveNone)
{
    // 11: the core gamma log of a peak list without its three lines.
    for (std::uint8_t mode : {11, 12, 255}) {
        // Starts with a leftover entry, so an empty list afterwards shows that the evaluation
        // cleared it.
        TComponentResultList results{TComponentResultValue{}};
        EXPECT_EQ(CalculateSpectrometerResults(Spectrum(60, {{kPo218, 10}}), 1, kFormat, 25,
                                               Alpha(mode), results),
                  0)
            << int(mode);
        EXPECT_TRUE(results.empty());
    }
}

// The rows cover the plain case, a minimum cut from -10 to 0, a mean of 0 whose deviation becomes
// 1 instead of a division by zero, a specifier that is kept, and a negative uncertainty, which
// marks a limit and overrides the given specifier.
TEST(AppendResult, MarksLimitsAndKeepsMinimumAtZeroOrAbove)
{
    struct Case
    {
        double value;
        double uncertainty;
        // 0 lets AppendResult choose the specifier.
        std::int32_t specifier;
        TResult expected;
    };
    const Case cases[] = {
        {10, 2, 0, {10, 0.2, 8, 12, kSpecWithUncertainty}},
        {10, 20, 0, {10, 2, 0, 30, kSpecWithUncertainty}},
        {0, 3, 0, {0, 1, 0, 3, kSpecWithUncertainty}},
        {10, 2, 4, {10, 0.2, 8, 12, 4}},
        {7, -1, 4, {7, 0, 0, 7, kSpecBelowLimit}},
    };
    TComponentResultList results;
    for (const Case& row : cases) {
        const int position = AppendResult(results, row.value, row.uncertainty, row.specifier);
        // The returned position counts from 1: the list grows through the loop, and the position
        // equals its size after each append.
        EXPECT_EQ(position, int(results.size()));
        const TResult& r = results.back().Result;
        EXPECT_EQ(std::tie(r.MeanValue, r.Deviation, r.Minimum, r.Maximum, r.Specifier),
                  std::tie(row.expected.MeanValue, row.expected.Deviation, row.expected.Minimum,
                           row.expected.Maximum, row.expected.Specifier))
            << row.value << " +- " << row.uncertainty;
    }
}

// Checks the number of regions and the label of the last one, which together catch a region added
// or dropped for a mode or revision.
TEST(SpectrometerRegions, CountsAndLabelsByMode)
{
    struct Case
    {
        std::uint8_t mode;
        std::uint32_t revision;
        int count;
        const char* last;
    };
    for (const Case& row :
         {Case{0, 25, 4, "Po-212"}, Case{1, 25, 4, "Po-212"}, Case{2, 25, 3, "Po-214"},
          Case{4, 20, 4, "Po-212"}, Case{4, 19, 5, "Po-214*"}, Case{7, 25, 6, "korr"},
          Case{9, 25, 3, "Po-212"}, Case{10, 25, 4, "At-217 Test"}, Case{11, 25, 0, ""},
          Case{255, 25, 0, ""}}) {
        TROIList rois;
        // A stale count, so the modes without regions must write 0 and cannot just leave the list
        // alone.
        rois.RoiCount = 9;
        GetROIList(kFormat, row.revision, Alpha(row.mode), rois);
        EXPECT_EQ(rois.RoiCount, row.count) << int(row.mode);
        // Without regions there is no last label, and count - 1 would index outside the list.
        if (row.count > 0) {
            EXPECT_EQ(rois.List[std::size_t(row.count - 1)].RoiLabel,
                      QString::fromLatin1(row.last));
        }
    }
}

// Only entries 1 and 4 are filled; the others are skipped and the regions move together to
// positions 0 and 1.
TEST(SpectrometerRegions, NaIWindowsWidenFromRevision8)
{
    TSpectrometerConfiguration c = Alpha(smNaIIdea);
    c.NaIPeakDefs.PeakDef[1] = {QStringLiteral("Cs"), 662, 100, 0, 0};
    c.NaIPeakDefs.PeakDef[4] = {QStringLiteral("K"), 1460, 50, 0, 0};
    for (std::uint32_t revision : {7u, 8u}) {
        TROIList rois;
        GetROIList(kFormat, revision, c, rois);
        ASSERT_EQ(rois.RoiCount, 2);
        // The width is in per mille of the energy, 66.2 keV here. Before revision 8 the window is
        // that width in total, 33.1 keV to each side; from 8 on it is 2.56 widths to each side,
        // 169.472 keV.
        const double half = revision < 8 ? 662 * 100 / 2000.0 : 662 * 100 * 2.56 / 1000;
        EXPECT_EQ(rois.List[0].RoiLabel, QStringLiteral("Cs"));
        EXPECT_DOUBLE_EQ(rois.List[0].E_Min, 662 - half);
        EXPECT_DOUBLE_EQ(rois.List[0].E_Max, 662 + half);
        EXPECT_EQ(rois.List[1].RoiLabel, QStringLiteral("K"));
    }
}

// The window is again 2.56 widths to each side, 25.6 keV for a width of 10. The seventh peak, P6,
// lies at 500 + 600 = 1100 keV.
TEST(SpectrometerRegions, PeakListCountAboveSevenGivesSevenRegions)
{
    TSpectrometerConfiguration c = Alpha(smGammaQuantifier);
    c.CalibrationConstants[0] = 10; // peak width 10 keV everywhere
    // More than the seven regions expected, so the count of the configuration must be limited and
    // not used as it is.
    c.PeakList.Size = 9;
    for (int k = 0; k < kPeakListCapacity; ++k)
        c.PeakList.Peak[std::size_t(k)] = {QStringLiteral("P%1").arg(k),
                                           std::uint16_t(500 + 100 * k), 1, 0};
    TROIList rois;
    GetROIList(kFormat, 25, c, rois);
    ASSERT_EQ(rois.RoiCount, 7);
    EXPECT_DOUBLE_EQ(rois.List[6].E_Min, 1100 - 25.6);
    EXPECT_DOUBLE_EQ(rois.List[6].E_Max, 1100 + 25.6);
    EXPECT_EQ(rois.List[6].RoiLabel, QStringLiteral("P6"));
}

// The constant is a carrier for packed bits: energy in bits 0-15, width in bits 16-23, background
// in bits 24-31. It must be copied bit by bit, as a numeric conversion would destroy the fields.
TEST(SpectrometerRegions, NetPeakAreaUnpacksEnergyWidthAndBackground)
{
    TSpectrometerConfiguration c = Alpha(smNetPeakArea);
    // Peak B: 1000 keV, 60 per mille wide, background 50 % of the width on each side.
    c.CalibrationConstants[11] =
        std::bit_cast<float>(std::uint32_t(1000 | (60 << 16) | (50 << 24)));
    TROIList rois;
    GetROIList(kFormat, 25, c, rois);
    // Three regions for each of three peaks, listed even though only one constant is set, so peak
    // B keeps positions 3 to 5.
    ASSERT_EQ(rois.RoiCount, 9);
    // The width is 60 keV, so the peak covers 970 to 1030, and half that width, 30 keV, lies on
    // each side as background.
    EXPECT_DOUBLE_EQ(rois.List[3].E_Min, 940);
    EXPECT_DOUBLE_EQ(rois.List[3].E_Max, 970);
    EXPECT_DOUBLE_EQ(rois.List[4].E_Min, 970);
    EXPECT_DOUBLE_EQ(rois.List[4].E_Max, 1030);
    EXPECT_DOUBLE_EQ(rois.List[5].E_Max, 1060);
    EXPECT_EQ(rois.List[5].RoiLabel, QString());
}

// A name lookup: mode, revision, unit scheme and index; the count returned, name and unit.
struct NameCase
{
    std::uint8_t mode;
    std::uint32_t revision;
    std::uint8_t scheme;
    std::uint8_t index;
    // The length of the list for the mode, also when the index lies beyond it.
    int count;
    const char* name;
    const char* unit;
};

// Runs `lookup` from a name and unit of "kept" and checks what it returns and leaves.
template <typename Lookup> void CheckNames(const std::vector<NameCase>& cases, Lookup lookup)
{
    for (const NameCase& row : cases) {
        // A marker text tells a lookup that leaves its outputs alone from one that empties them.
        QString name = QStringLiteral("kept");
        QString unit = QStringLiteral("kept");
        EXPECT_EQ(lookup(row, Alpha(row.mode, row.scheme), name, unit), row.count);
        // The expected texts contain characters such as ³ in UTF-8, which a Latin-1 conversion
        // would garble.
        EXPECT_EQ(name, QString::fromUtf8(row.name)) << int(row.mode) << "/" << int(row.index);
        EXPECT_EQ(unit, QString::fromUtf8(row.unit)) << int(row.mode) << "/" << int(row.index);
    }
}

// Three outcomes must stay apart: a mode without results writes "unknown" to both texts, an index
// beyond the list leaves both, and an unknown unit scheme leaves only the unit.
TEST(SpectrometerNames, ResultNamesAndUnitsByModeRevisionAndScheme)
{
    const std::vector<NameCase> cases{
        {0, 20, 1, 1, 3, "R Po-218/214", "cpm"},
        {0, 19, 0, 0, 3, "Rn (fast)", "Bq/m³"},
        {0, 19, 1, 2, 3, "Thoron", "pCi/L"},
        {1, 5, 1, 2, 5, "PAEC Radon", "nJ/m³"},
        {1, 25, 0, 4, 5, "EEC Actinon", "Bq/m³"},
        {4, 20, 1, 1, 5, "EEC Thoron", "pCi/L"},
        {4, 19, 0, 2, 3, "Cluster EEC Radon", "Bq/m³"},
        {4, 19, 2, 0, 3, "unatt. EEC Radon", "kept"}, // unknown scheme: unit unchanged
        {4, 19, 0, 3, 3, "kept", "kept"},             // beyond the list
        {12, 25, 0, 0, 0, "unknown", "unknown"},
        {200, 25, 0, 0, 0, "unknown", "unknown"},
    };
    CheckNames(cases, [](const NameCase& row, const TSpectrometerConfiguration& c, QString& name,
                         QString& unit) {
        return GetSpectrometerResultText(row.index, row.revision, c, name, unit);
    });
}

// Unlike the result names, a mode without constants leaves both texts untouched and returns 0.
// Mode 4 has ten constants in revision 19 and eight in revision 25, so index 9 is valid only in
// the older one.
TEST(SpectrometerNames, ConstantNamesComposeTheirTranslatedParts)
{
    const std::vector<NameCase> cases{
        {0, 25, 0, 2, 9, "Thoron", "cpm/(Bq/m³)"},
        {0, 25, 1, 0, 9, "Radon (fast)", "cps/(pCi/L)"},
        {0, 25, 0, 6, 9, "Tailing Po216 -> Po218", "%"},
        {0, 25, 0, 7, 9, "Ratio Po212/Bi212", "-"},
        {0, 25, 0, 8, 9, "m(aH)", "m³/g"},
        {1, 25, 1, 2, 8, "Dose Coeff. (Tn)", "mrem/WLM"},
        {1, 25, 0, 6, 8, "Tailing Bi211 -> Po218", "%"},
        {1, 25, 0, 8, 8, "kept", "kept"},
        {4, 25, 0, 1, 8, "Dose Coeff. (Rn)", "Sv/(nJh/m³)"},
        {4, 25, 0, 4, 8, "Tailing Po212 -> Bi211", "%"},
        {4, 25, 0, 9, 8, "kept", "kept"},
        {4, 19, 0, 9, 10, "Correct. Cluster", "-"},
        {4, 19, 0, 8, 10, "Cal. Cluster", "min/L"},
        {5, 25, 0, 0, 0, "kept", "kept"}, // the NaI modes have no constants
    };
    CheckNames(cases, [](const NameCase& row, const TSpectrometerConfiguration& c, QString& name,
                         QString& unit) {
        // The two lookups take index, revision and configuration in different orders; the lambdas
        // hide that from CheckNames.
        return GetCalibrationConstantText(row.revision, c, row.index, name, unit);
    });
}

} // namespace

// Dose and count rate of a whole spectrum: which channels fall into which 200 keV bin, and what
// happens at the ends of the stored window.

#include "evaluation/dose_rate.h"
#include "gamma_fixture.h"

#include <gtest/gtest.h>

namespace {

struct DoseCase
{
    const char* name;
    std::uint8_t detectorType;
    std::uint16_t windowOffset;
    std::uint8_t storedCode;                          // 6: 4096 channels, 4: 1024
    std::vector<std::pair<int, std::int32_t>> counts; // stored channel, counts
    double expectedTotal;                             // weighted counts
    std::int32_t specifier;
};

class DoseRateOf : public ::testing::TestWithParam<DoseCase>
{
};

TEST_P(DoseRateOf, WeighsEachBinAtItsCentre)
{
    const DoseCase& c = GetParam();
    TSpectrometerConfiguration config = GammaConfiguration(smNaIIdea);
    config.DetectorType = c.detectorType;
    config.DoseRateCal = 80;
    config.WindowOffset = c.windowOffset;
    auto spectrum = GammaSpectrum(60, 0, {});
    for (const auto& [channel, n] : c.counts)
        spectrum->Channel[static_cast<std::size_t>(channel)] = n;
    const TSpectrumFormat format = DecodeSpectrumFormat(MkbSpectrumFormat(6, c.storedCode, 5));
    std::int32_t specifier = 0;
    const double rate =
        DoseRateFromSpectrum(kGammaRevision, format, config, *spectrum, 30, specifier);
    EXPECT_EQ(specifier, c.specifier) << c.name;
    const double expected = c.specifier == kSpecCountRate ? c.expectedTotal / 30
                                                          : 80 * (c.expectedTotal * 3.6 / 30) / 100;
    EXPECT_NEAR(rate, expected, 1e-9 * (1 + expected)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, DoseRateOf,
    ::testing::Values(
        // Type 0: the count rate of every stored channel, unweighted.
        DoseCase{"count rate", 0, 0, 6, {{0, 3}, {1, 4}, {4095, 5}}, 12, kSpecCountRate},
        // 1 keV per channel: channels 0..200 are the first bin (0.1 MeV), 201..400 the second.
        DoseCase{"bins",
                 2,
                 0,
                 6,
                 {{1, 10}, {200, 10}, {201, 1}, {2999, 2}, {3001, 50}},
                 10 * 0.1 + 10 * 0.1 + 1 * 0.3 + 2 * 2.9,
                 kSpecDoseRate},
        DoseCase{
            "NaI weight", 1, 0, 6, {{1500, 1000}}, 1000 * DoseRateWeight(1, 1.5), kSpecDoseRate},
        // The window starts at 500 keV: the bins ending at 200 and 400 keV lie below it and add
        // nothing; the 0.5 MeV bin starts at stored channel 0 (it once took the whole spectrum
        // at 0.1 MeV).
        DoseCase{"window above the first bins",
                 2,
                 500,
                 6,
                 {{0, 7}, {50, 10}, {101, 1}},
                 7 * 0.5 + 10 * 0.5 + 1 * 0.7,
                 kSpecDoseRate},
        // 1024 stored channels: the 1.1 MeV bin ends above the window and is cut at channel
        // 1022; the last channel and everything after never count.
        DoseCase{"window below the last bins",
                 2,
                 0,
                 4,
                 {{1010, 10}, {1022, 1}, {1023, 100}},
                 10 * 1.1 + 1 * 1.1,
                 kSpecDoseRate}));

} // namespace

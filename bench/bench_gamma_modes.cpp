// Evaluates 10,000 spectra of 4096 channels through EvaluateSpectrometer, as the data-file reader
// does for every record of a spectrometer, in the gamma modes 3 (net peak areas), 5 and 6 (NaI),
// 8 (gamma quantifier, 7 peaks, Peak Shape) and 11 (core gamma log). items_per_second is the
// number of spectra per second; the goal is at least 50,000 per mode.
// Run a Release build:  build/bench-release/bin/bench_gamma_modes

#include "evaluation/spectrometer_evaluation.h"
#include "tests/support/mkb/mkb_builder.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace {

constexpr int kSpectra = 10000;
constexpr std::uint64_t kFormat = MkbSpectrumFormat(6, 6, 5); // 4096 channels, 4096 mV
constexpr std::uint8_t kLittle = 1;

struct GammaSetup
{
    TComponentInformation Component;
    std::vector<MkbBytes> Records;
};

GammaSetup Setup(std::uint8_t mode)
{
    const std::vector<double> energies = {1765, 2615, 1461, 662, 1173, 1332, 352};
    MkbSpectrometer s;
    s.EnergyGain = 1; // 1 keV per channel
    s.Mode = mode;
    s.DetectorType = 1;
    s.DoseRateCal = 100;
    s.Constants = {4, 0, 0, 0.01f, 0, 100, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0};
    if (mode == 3) {
        const auto name = MkbPackedName(QStringLiteral("Cs-137"));
        s.Constants = {1,       name[0], name[1],
                       1,       name[0], name[1],
                       name[0], name[1], MkbPackedPeak(662, 40, 100),
                       name[0], name[1], MkbPackedPeak(1461, 40, 100),
                       name[0], name[1], MkbPackedPeak(2615, 40, 100),
                       0};
    }
    s.ReferenceEfficiency = 1;
    for (std::size_t j = 0; j < 6; ++j)
        s.NaIPeaks.push_back({QStringLiteral("P"), std::uint16_t(energies[j]), 24, 100, 100});
    std::vector<MkbPeak> peaks;
    for (double e : energies)
        peaks.push_back({QStringLiteral("P"), std::uint16_t(e), 50, 0});

    GammaSetup setup;
    TComponentInformation& c = setup.Component;
    c.ComponentType = 6;
    c.ComponentRevision = 8;
    c.ComponentAvailability = kExtendedConfigurationFlag;
    c.HardwareCapability = kFormat;
    const MkbBytes block = MkbSpectrometerBlock(kLittle, 8, s);
    std::copy(block.begin(), block.end(), c.ComponentConfiguration.begin());
    const MkbBytes list = MkbPeakListBlock(kLittle, mode == 11 ? 3 : 7, 0, peaks);
    std::copy(list.begin(), list.end(), c.ExtComponentConfiguration.begin());

    // A few different spectra, so that nothing is evaluated from a warm copy of one.
    for (int k = 0; k < 8; ++k) {
        std::vector<MkbGammaLine> lines;
        for (double e : energies)
            lines.push_back({e + k * 0.3, 4, 20000.0 + 1000 * k});
        MkbSpectrum spectrum;
        spectrum.SampleTime = 600;
        spectrum.TotalCountsAlpha = 100000;
        spectrum.Channels = MkbGammaChannels(4096, 1, 0, 20 + k, lines);
        setup.Records.push_back(MkbSpectrumData(kLittle, spectrum));
    }
    return setup;
}

void EvaluateSpectra(benchmark::State& state)
{
    const GammaSetup setup = Setup(std::uint8_t(state.range(0)));
    std::uint8_t count = 0;
    for (auto _ : state) {
        for (int i = 0; i < kSpectra; ++i) {
            const MkbBytes& record = setup.Records[std::size_t(i) % setup.Records.size()];
            const TSpectrometerInput input{setup.Component, 0, kLittle, kFormat, 8, record};
            benchmark::DoNotOptimize(EvaluateSpectrometer(input, count));
        }
    }
    state.SetItemsProcessed(state.iterations() * kSpectra);
    state.counters["results"] = count;
}

BENCHMARK(EvaluateSpectra)
    ->ArgName("mode")
    ->Arg(3)
    ->Arg(5)
    ->Arg(6)
    ->Arg(8)
    ->Arg(11)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

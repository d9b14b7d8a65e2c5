// Writes large exports into a device that only counts bytes:
//   TrackTable      1,000,000 rows of 8 tracks in 11 columns, with GPS
//   Kml             the same rows as placemarks
//   SpectrumText    10,000 spectra of 4096 channels
// Goals in a Release build: at least 100,000 rows, 100,000 placemarks and 2,000 spectra per
// second; memory grows by at most 64 MB while writing; a progress report at least every 100 ms
// (max_report_gap_ms).
// Run a Release build:  build/release/bin/bench_exports

#include "exports/kml_export.h"
#include "exports/spectrum_text_export.h"
#include "exports/track_table_export.h"
#include "tests/support/mkb/mkb_builder.h"

#include <QFile>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <memory>

namespace {

// With one row a second, 1,000,000 rows span about 11.6 days from kStart. Times are counted in
// days, so a second is 1 / 86400 and the .5 in kStart is midday.
constexpr int kRows = 1000000;
constexpr int kSpectra = 10000;
constexpr int kChannels = 4096;
constexpr TDateTime kStart = 45356.5;

// Accepts every byte and keeps none.
class CountingDevice : public QIODevice
{
public:
    // Opened on construction because QIODevice refuses writes while it is closed.
    CountingDevice() { open(QIODevice::WriteOnly); }
    qint64 bytes = 0;

protected:
    qint64 readData(char*, qint64) override { return -1; }
    // Reporting the full size as written means an export never sees a short write or a full disk
    // here.
    qint64 writeData(const char*, qint64 size) override
    {
        bytes += size;
        return size;
    }
};

// The longest time between two progress reports.
class GapProgress : public TExportProgress
{
public:
    bool Progress(std::int64_t, std::int64_t) override
    {
        const auto now = std::chrono::steady_clock::now();
        // The first report has no predecessor, so it only sets the starting point. The time before
        // the first report and after the last one is not part of maxGap, which stays 0 if fewer
        // than two reports arrive.
        if (reports++ > 0)
            maxGap =
                std::max(maxGap, std::chrono::duration<double, std::milli>(now - last).count());
        last = now;
        return true;
    }
    // Holds a real time only once reports is above 0.
    std::chrono::steady_clock::time_point last;
    double maxGap = 0;
    int reports = 0;
};

// Resident memory in bytes, from the kernel's page counts.
double residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    // The second field of statm is the resident size in pages. The factor assumes pages of 4096
    // bytes: 2560 pages give 10,485,760 bytes. A file that cannot be opened or parsed yields 0.
    return fields.size() > 1 ? fields[1].toDouble() * 4096 : 0;
}

TExportFormats formats()
{
    // The last member is a function that returns the fixed kStart instead of the current time, so
    // it gives the same answer in each run.
    return TExportFormats{DefaultFormatSettings(), DefaultFormatSettings(), [] { return kStart; }};
}

// 8 tracks, 11 columns: five plain, one with error bars, one with minimum and maximum, one
// plain again; every value of the first track has a fix.
struct TrackSet
{
    TrackSet()
    {
        const std::uint8_t styles[] = {kLineStyleLine,   kLineStyleLine, kLineStyleLine,
                                       kLineStyleLine,   kLineStyleLine, kLineStyleErrorBars,
                                       kLineStyleMinMax, kLineStyleMarks};
        // Seeded with a constant and carried on from track to track: the data is the same in each
        // run, yet the tracks differ from one another.
        std::uint64_t noise = 1;
        for (std::uint8_t style : styles) {
            auto track = std::make_unique<TTrack>();
            // The track is appended only after it is filled, so the size of the list is its own
            // future position, 0 to 7.
            track->TrackIndex = static_cast<std::uint16_t>(tracks.size());
            track->Visible = true;
            track->Style.LineStyle = style;
            track->TrackValue = QStringLiteral("Track %1").arg(tracks.size());
            track->TrackUnit = QStringLiteral("Bq/m3");
            track->TotalMaximum = 400;
            track->Values.resize(kRows);
            for (int i = 0; i < kRows; ++i) {
                // A linear congruential step that relies on unsigned 64-bit wrap-around. The shift
                // below keeps the top 24 bits, and dividing by 2^24 = 16777216 gives a jitter from
                // 0 up to but not including 1.
                noise = noise * 6364136223846793005ULL + 1442695040888963407ULL;
                const double jitter = static_cast<double>(noise >> 40) / 16777216.0;
                TTrackValue& v = track->Values[std::size_t(i)];
                v.TimeStamp = kStart + i / 86400.0;
                // The mean stays between 80 (200 - 120) and 360 (200 + 120 + 40). Its upper bound,
                // mean * 1.1, therefore stays below 396 and within the TotalMaximum of 400.
                const double mean = 200 + 120 * std::sin(i / 20000.0) + 40 * jitter;
                v.Result = TResult{mean, 0.05, mean * 0.9, mean * 1.1, kSpecWithUncertainty};
                // The list is still empty only while the first track is being filled, so that
                // track alone gets positions.
                if (tracks.empty()) {
                    v.GlobalPosition.GPS_Status = kGpsValid;
                    v.GlobalPosition.Lattitude = 47 + i * 1e-6;
                    v.GlobalPosition.Longitude = 11 + jitter * 1e-3;
                    v.GlobalPosition.Altitude = 600 + jitter;
                }
            }
            tracks.push_back(std::move(track));
        }
    }
    // Hands out a pointer to the member list, so the set must outlive the range. The end lies one
    // second after the last value, at kStart + 999999 / 86400.
    TTrackRange range() const { return {&tracks, kStart, kStart + kRows / 86400.0}; }
    TTrackList tracks;
};

const TrackSet& trackSet()
{
    // Built on the first call and kept until the program ends, so TrackTable and Kml share one
    // set.
    static const TrackSet set;
    return set;
}

struct SpectrumSet
{
    SpectrumSet() : configuration(std::make_shared<TTOVR_Configuration>())
    {
        configuration->TOVR_ModuleID.DeviceType = 4;
        // Must agree with the byte order 1 passed to MkbSpectrometerBlock and MkbSpectrumData
        // below, just as ComponentRevision must agree with the 7 given to the block.
        configuration->TOVR_ModuleID.ByteOrder = 1;
        configuration->TOVR_ModuleID.SoftwareVersion = 3;
        MkbSpectrometer s;
        s.ADCResolution = 6; // 4096 channels
        s.EnergyGain = 0.25f;
        s.Mode = 0;
        for (int i = 0; i < 16; ++i)
            s.Constants[std::size_t(i)] = float(i + 1);
        TComponentInformation& slot = configuration->TOVR_Components[0];
        slot.ComponentType = ctSpectrometer;
        slot.ComponentRevision = 7;
        slot.HardwareCapability = MkbSpectrumFormat(6, 6, 2);
        const MkbBytes block = MkbSpectrometerBlock(1, 7, s);
        // The copy does not check sizes: the block has to fit into ComponentConfiguration.
        std::copy(block.begin(), block.end(), slot.ComponentConfiguration.begin());

        track.BasicData = true;
        track.Values.resize(kSpectra);
        // One buffer serves all spectra. Each pass overwrites every channel, so no counts carry
        // over from the spectrum before.
        MkbSpectrum spectrum;
        spectrum.SampleTime = 3600;
        spectrum.Channels.resize(kChannels);
        for (int i = 0; i < kSpectra; ++i) {
            for (int j = 0; j < kChannels; ++j)
                spectrum.Channels[std::size_t(j)] = (i * 7 + j * 13) % 5000;
            TTrackValue& v = track.Values[std::size_t(i)];
            // One spectrum an hour: 10,000 of them cover about 417 days.
            v.TimeStamp = kStart + i / 24.0;
            v.BasicData = MakeBasicData(MkbSpectrumData(1, spectrum));
        }
    }
    std::shared_ptr<TTOVR_Configuration> configuration;
    TTrack track;
};

const SpectrumSet& spectrumSet()
{
    static const SpectrumSet set;
    return set;
}

void report(benchmark::State& state, double units, const char* unitName, double seconds,
            double memoryBefore, const GapProgress& progress, const CountingDevice& device)
{
    state.counters[unitName] = units / seconds;
    // Compares the resident memory after the export with the reading taken before it, in units of
    // 1,000,000 bytes.
    state.counters["memory_growth_mb"] = (residentBytes() - memoryBefore) / 1e6;
    state.counters["max_report_gap_ms"] = progress.maxGap;
    state.counters["output_mb"] = double(device.bytes) / 1e6;
}

// Write is called with the device and the progress object and returns a result code. Both objects
// are new in each iteration, so byte counts and gaps never add up over several exports.
template <typename Write>
void run(benchmark::State& state, double units, const char* unitName, Write write)
{
    for (auto _ : state) {
        const double before = residentBytes();
        CountingDevice device;
        GapProgress progress;
        // Started after the memory reading, so that reading /proc does not count towards the rate.
        const auto start = std::chrono::steady_clock::now();
        if (write(device, progress) != kResultOk)
            state.SkipWithError("export failed");
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        report(state, units, unitName, took.count(), before, progress, device);
    }
}

void TrackTable(benchmark::State& state)
{
    // Fetched before run() so that building the million rows falls outside both the time and the
    // memory growth.
    const TrackSet& set = trackSet();
    run(state, kRows, "rows_per_second", [&](QIODevice& device, GapProgress& progress) {
        return TextExportTracks(set.range(), nullptr, true, formats(), device, &progress);
    });
}

void Kml(benchmark::State& state)
{
    const TrackSet& set = trackSet();
    run(state, kRows, "placemarks_per_second", [&](QIODevice& device, GapProgress& progress) {
        // The first track is passed because it is the one whose values carry positions.
        return CreateKmlFile(set.range(), set.tracks.front().get(), formats(), device, &progress);
    });
}

void SpectrumText(benchmark::State& state)
{
    const SpectrumSet& set = spectrumSet();
    // The end is kStart plus 10,000 days, far beyond the 417 days the spectra cover, so the range
    // takes in all of them.
    const TSpectrumExportInput input{set.configuration->TOVR_ModuleID,
                                     set.configuration->TOVR_Components[0], set.track, kStart,
                                     kStart + kSpectra};
    run(state, kSpectra, "spectra_per_second", [&](QIODevice& device, GapProgress& progress) {
        return ExportSpectrumText(input, formats(), device, &progress);
    });
}

} // namespace

// One export is long enough to measure, so the iteration count is fixed at one instead of being
// chosen by the library.
BENCHMARK(TrackTable)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(Kml)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(SpectrumText)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

BENCHMARK_MAIN();

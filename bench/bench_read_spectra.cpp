// Reads a data file of 10,000 records of one spectrometer (4096 channels, mode 1 "Radon
// Progeny", five results per record). Prints the records read per second and what the track
// list holds against the bytes of the spectra it carries:
//   records_per_second  data records read per second
//   held_mb             memory the track list holds (value vectors with their spare capacity,
//                       the shared raw bytes counted once, track records), from the containers
//   spectra_mb          the spectra's bytes in the file
//   held_per_spectra    held_mb / spectra_mb (goal: at most 1.1)
// Goal: at least 30,000 records per second. Run a Release build:
//   build/bench-release/bin/bench_read_spectra

#include "evaluation/data_file_reader.h"
#include "tests/support/mkb/mkb_builder.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <unordered_set>

namespace {

constexpr int kRecords = 10000;
constexpr int kChannels = 4096;
constexpr std::int32_t kSpectrumSize = 16 + 4 * kChannels + 24;

// Writes the file once per run of the program.
const QString& SpectrometerFile()
{
    static QTemporaryDir folder;
    static const QString path = [] {
        const QString file = folder.filePath(QStringLiteral("spectra.mkb"));
        MkbBuilder mkb(4);
        const std::uint8_t le = mkb.byteOrder();
        MkbSpectrometer s;
        s.ADCResolution = 6;
        s.EnergyGain = 0.2f;
        s.Mode = 1;
        s.Constants = {1, 0, 0, 2, 1, 1, 1, 0.01f};
        MkbComponent c;
        c.Slot = 0;
        c.Type = 6;
        c.Revision = 25;
        c.Name = QStringLiteral("Alpha");
        c.DataRecordSize = kSpectrumSize;
        c.HardwareCapability = MkbSpectrumFormat(6, 6, 2);
        c.Configuration = MkbSpectrometerBlock(le, 25, s);
        mkb.addComponent(c);
        mkb.addRecordHeaderForAllComponents();
        MkbSpectrum spectrum;
        spectrum.SampleTime = 3600;
        spectrum.Sums = {12, 34};
        spectrum.Channels.assign(kChannels, 0);
        for (int i = 0; i < kRecords; ++i) {
            for (int channel = 2173; channel < 3769; channel += 7)
                spectrum.Channels[std::size_t(channel)] = (channel * 31 + i) % 200;
            MkbDataRecord record;
            record.Time = {std::uint16_t(i % 60),
                           std::uint16_t(i / 60 % 60),
                           std::uint16_t(i / 3600 % 24),
                           std::uint16_t(1 + i / 86400),
                           1,
                           2024};
            record.Bytes[0] = MkbSpectrumData(le, spectrum);
            mkb.addDataRecord(record);
        }
        mkb.writeFile(file);
        return file;
    }();
    return path;
}

double HeldBytes(const TTrackList& tracks)
{
    double bytes = double(tracks.capacity() * sizeof(tracks[0]));
    std::unordered_set<const void*> shared;
    for (const auto& track : tracks) {
        bytes += sizeof(TTrack) + double(track->Values.capacity() * sizeof(TTrackValue));
        for (const TTrackValue& value : track->Values) {
            if (value.BasicData.Bytes && shared.insert(value.BasicData.Bytes.get()).second)
                bytes += double(value.BasicData.Bytes->capacity());
        }
    }
    return bytes;
}

void ReadSpectraBenchmark(benchmark::State& state)
{
    const QString& path = SpectrometerFile();
    double held = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto configuration = std::make_unique<TTOVR_Configuration>();
        PTrackList tracks;
        state.ResumeTiming();

        if (ReadDataFile(path, *configuration, tracks) != kResultOk || !tracks ||
            tracks->size() != 5)
            state.SkipWithError("the file was not read");

        state.PauseTiming();
        if (tracks)
            held = HeldBytes(*tracks);
        tracks.reset();
        state.ResumeTiming();
    }
    const double spectra = double(kRecords) * kSpectrumSize;
    state.counters["records_per_second"] =
        benchmark::Counter(double(kRecords), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["held_mb"] = held / 1e6;
    state.counters["spectra_mb"] = spectra / 1e6;
    state.counters["held_per_spectra"] = held / spectra;
}

BENCHMARK(ReadSpectraBenchmark)->Name("ReadSpectra")->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();

// Reads a data file of 100,000 records of a device type 4 logger with eight components (analogue
// inputs, counters in configurations 0 and 2, status inputs, a transmitter, an internal sensor and
// a calculator). Prints the throughput (bytes_per_second), the peak resident memory of the read
// and what the stored values cost:
//   values          values stored in the tracks
//   bytes_per_value memory the track list holds per value (value vectors with their spare
//                   capacity, raw bytes, track records), counted from the containers
//   rss_per_value   growth of the resident memory over the read, per value
//   peak_rss_mb     high-water mark of the resident memory during the read
// ReadDataFileWarmHeap reads the same file with the C library told to keep freed memory, as a
// program does that opens file after file: it shows the reading without the cost of the kernel
// handing out fresh pages, which dominates the first benchmark on machines with slow page faults.
// Run a Release build:  build/bench-release/bin/bench_read_data_file

#include "evaluation/data_file_reader.h"
#include "tests/support/mkb/mkb_builder.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <fstream>
#include <malloc.h>
#include <string>
#include <unordered_set>

namespace {

constexpr int kRecords = 100000;

// Writes the file once per run of the program.
const QString& LoggerFile()
{
    static QTemporaryDir folder;
    static const QString path = [] {
        const QString file = folder.filePath(QStringLiteral("logger.mkb"));
        MkbBuilder mkb(4);
        const std::uint8_t le = mkb.byteOrder();
        mkb.addComponent(MkbSlotComponent(
            0, 2, kMkbSensorDataSize,
            MkbSensorBlock(le, QStringLiteral("Temp"), QStringLiteral("C"), 1, -40, 0.1f)));
        mkb.addComponent(MkbSlotComponent(
            1, 2, kMkbSensorDataSize,
            MkbSensorBlock(le, QStringLiteral("Hum"), QStringLiteral("%"), 1, 0, 0.05f)));
        mkb.addComponent(
            MkbSlotComponent(2, 4, kMkbSensorDataSize,
                             MkbSensorBlock(le, QStringLiteral("Rn"), QStringLiteral("cpm"), 0)));
        mkb.addComponent(
            MkbSlotComponent(3, 4, kMkbSensorDataSize,
                             MkbSensorBlock(le, QStringLiteral("Tn"), QStringLiteral("cpm"), 2)));
        mkb.addComponent(MkbSlotComponent(
            4, 3, kMkbStatusInputDataSize,
            MkbStatusInputBlock(QStringLiteral("Door"), QStringLiteral("open"),
                                QStringLiteral("closed"), QStringLiteral("opened"))));
        mkb.addComponent(MkbSlotComponent(
            5, 12, kMkbTransmitterDataSize,
            MkbTransmitterBlock(le, QStringLiteral("Press"), QStringLiteral("hPa"), 1)));
        mkb.addComponent(MkbSlotComponent(
            6, 10, kMkbSensorDataSize,
            MkbSensorBlock(le, QStringLiteral("Batt"), QStringLiteral("V"), 0, 0, 0.001f)));
        MkbComponent calculator =
            MkbSlotComponent(7, 15, 0,
                             MkbCalculatorBlock(le, QStringLiteral("Rn+Tn"), QStringLiteral("cpm"),
                                                0, {{2, 0}, {3, 0}}, {1, 1, 0}));
        calculator.HardwareCapability = MkbCalculatorCapability(2, 3);
        mkb.addComponent(calculator);
        mkb.addRecordHeaderForAllComponents();
        for (int i = 0; i < kRecords; ++i) {
            MkbDataRecord record;
            record.Time = {std::uint16_t(i % 60),
                           std::uint16_t(i / 60 % 60),
                           std::uint16_t(i / 3600 % 24),
                           std::uint16_t(1 + i / 86400),
                           1,
                           2024};
            record.Gps = {1, 51.5f, 'N', 7.5f, 'E', 100, 'M', 2};
            record.Bytes = {{0, MkbSensorData(le, 2000 + i % 100, 10, 190, 210)},
                            {1, MkbSensorData(le, 5000, 10, 480, 520)},
                            {2, MkbSensorData(le, 100 + i % 50, 1, 0, 0)},
                            {3, MkbSensorData(le, 600, 6, 90, 110)},
                            {4, MkbStatusInputData(le, 30, 30, i % 3)},
                            {5, MkbTransmitterData(le, 1013.0f * 4, 4, 1010, 1015)},
                            {6, MkbSensorData(le, 12000, 1, 12000, 12000)}};
            mkb.addDataRecord(record);
        }
        mkb.writeFile(file);
        return file;
    }();
    return path;
}

// Resident memory in KiB from /proc/self/status (VmRSS or VmHWM).
long StatusKiB(const std::string& key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(key + ":", 0) == 0)
            return std::stol(line.substr(key.size() + 1));
    }
    return 0;
}

// Starts a new high-water mark of the resident memory (Linux 4.0 and later).
void ResetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

double HeldBytes(const TTrackList& tracks, double& values)
{
    double bytes = double(tracks.capacity() * sizeof(tracks[0]));
    values = 0;
    std::unordered_set<const void*> shared; // the values of one record share their raw bytes
    for (const auto& track : tracks) {
        bytes += sizeof(TTrack) + double(track->Values.capacity() * sizeof(TTrackValue));
        for (const TTrackValue& value : track->Values) {
            if (value.BasicData.Bytes && shared.insert(value.BasicData.Bytes.get()).second)
                bytes += double(value.BasicData.Bytes->capacity());
        }
        values += double(track->Values.size());
    }
    return bytes;
}

void ReadDataFileBenchmark(benchmark::State& state)
{
    if (state.range(0) != 0) {
        mallopt(M_MMAP_THRESHOLD, 1 << 30);
        mallopt(M_TRIM_THRESHOLD, 1 << 30);
    }
    const QString& path = LoggerFile();
    const qint64 fileSize = QFileInfo(path).size();
    double values = 0;
    double held = 0;
    double rssGrowth = 0;
    double peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto configuration = std::make_unique<TTOVR_Configuration>();
        PTrackList tracks;
        ResetPeak();
        const long before = StatusKiB("VmRSS");
        state.ResumeTiming();

        if (ReadDataFile(path, *configuration, tracks) != kResultOk || !tracks)
            state.SkipWithError("the file was not read");

        state.PauseTiming();
        if (tracks) {
            held = HeldBytes(*tracks, values);
            rssGrowth = double(StatusKiB("VmRSS") - before) * 1024;
        }
        peak = double(StatusKiB("VmHWM")) / 1024;
        tracks.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * fileSize);
    state.counters["values"] = values;
    state.counters["bytes_per_value"] = values > 0 ? held / values : 0;
    state.counters["rss_per_value"] = values > 0 ? rssGrowth / values : 0;
    state.counters["peak_rss_mb"] = peak;
    state.counters["file_mb"] = double(fileSize) / 1e6;
}

BENCHMARK(ReadDataFileBenchmark)
    ->Name("ReadDataFile")
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(ReadDataFileBenchmark)
    ->Name("ReadDataFileWarmHeap")
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

} // namespace

BENCHMARK_MAIN();

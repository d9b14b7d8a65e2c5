// Read-out of 20,000 records from the instrument simulator over loopback (scenario
// bulk_20000.json, a device type 4 logger with four components). Prints records per second of:
//   ReadOutWithWindow   ReadAllData showing its progress in the communication window, as the
//                       program runs it (offscreen here)
//   ReadOutWithoutWindow ReadAllData with a progress that only lets waiting events run
//   BlockingClientFloor the same request sequence from a minimal client with plain blocking
//                       socket calls, writing the same file: what the link and the simulator allow
// and, at the end, the program's time relative to the floor (goal: at most 1.5).
// The simulator's speed bounds both; compare the figures of one run, not across machines.
// Run a Release build:  QT_QPA_PLATFORM=offscreen build/bench-release/bin/bench_readout

#include "instrument/command_exchange.h"
#include "instrument/frame_transport.h"
#include "instrument/login_registry.h"
#include "instrument/readout.h"
#include "instrument/windows/communication_window.h"
#include "tests/support/simulator/simulator_process.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <arpa/inet.h>
#include <array>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

// Must match the number of data records the scenario delivers: each run is checked against it, and
// the rates are computed from it.
constexpr int kRecords = 20000;
// Caps the slot count an instrument reports in one byte (up to 255), which also keeps the shifts
// of the 64-bit slot mask below 64.
constexpr int kSlots = 62;
// First byte of a 128-byte block that holds a data record; both read-outs are counted by it.
constexpr std::uint8_t kDataRecordBlock = 0x55;

// Shortest time of each benchmark in seconds. The fields start at the largest double, so the first
// measured time replaces it in std::min; a benchmark that never ran keeps it, and its rate prints
// as 0.
struct BestTimes
{
    double window = std::numeric_limits<double>::max();
    double withoutWindow = std::numeric_limits<double>::max();
    double floor = std::numeric_limits<double>::max();
};
BestTimes best;

// One simulator for the whole run: generating the records takes it a while.
std::unique_ptr<SimulatorProcess> sharedSimulator;

// Starts the simulator on the first call and hands out the same one afterwards. A failed start is
// not retried: the object stays, its port of 0 marks it as not running, and callers get null,
// which they must check.
SimulatorProcess* Simulator()
{
    if (!sharedSimulator) {
        sharedSimulator = std::make_unique<SimulatorProcess>(
            SimulatorProcess::bundledScenario(QStringLiteral("bulk_20000.json")));
        sharedSimulator->disableJournal();
        if (!sharedSimulator->start(120000))
            std::fprintf(stderr, "simulator: %s\n", qPrintable(sharedSimulator->failure()));
    }
    return sharedSimulator->port() != 0 ? sharedSimulator.get() : nullptr;
}

// Lets events run and nothing else: the read-out's own cost.
class PumpingProgress : public TReadOutProgress
{
public:
    void readOutStarted(const QString&) override {}
    void setLabel(const QString&) override {}
    void setMaximum(int) override {}
    void setPosition(int) override {}
    void processEvents() override { QCoreApplication::processEvents(); }
    // Never asks for an early end, since a run that stops short would fail the record count.
    bool stopAfterNextRequested() const override { return false; }
    void readOutFinished() override {}
};

// Counts the data records by the first byte of each 128-byte block. A file that cannot be opened
// gives -1, which can never equal kRecords, so the caller reports it as incomplete.
int DataRecordsIn(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray bytes = file.readAll();
    int records = 0;
    // An incomplete block at the end is ignored: 300 bytes give the blocks at 0 and 128, because
    // 256 + 128 exceeds 300.
    for (qsizetype i = 0; i + 128 <= bytes.size(); i += 128)
        records += static_cast<std::uint8_t>(bytes.at(i)) == kDataRecordBlock ? 1 : 0;
    return records;
}

// Common body of the two ReadAllData benchmarks, which differ only in the progress object. The
// connection is made once before the loop, so connecting is not part of the figures, and the
// shortest iteration is left in bestSeconds for the summary.
void RunReadAllData(benchmark::State& state, TReadOutProgress& progress, double& bestSeconds)
{
    SimulatorProcess* simulator = Simulator();
    if (simulator == nullptr) {
        state.SkipWithError("the simulator did not start");
        return;
    }
    TTcpIpConnection connection;
    TLoginRegistry logins;
    // Declared after the connection and the logins it is built on, so it is destroyed before them.
    TCommandExchange exchange(connection, logins);
    if (!connection.TcpConnect(QStringLiteral("127.0.0.1"), simulator->port())) {
        state.SkipWithError("cannot connect");
        return;
    }
    QTemporaryDir folder;
    const QString name = QStringLiteral("bench.mkb");
    for (auto _ : state) {
        // A timer of its own, because the summary needs the best single iteration rather than the
        // library's total.
        QElapsedTimer timer;
        timer.start();
        std::uint8_t err = 0;
        ReadAllData(exchange, progress, folder.path(), kTransferAllData, {}, {}, err, name);
        bestSeconds = std::min(bestSeconds, static_cast<double>(timer.nsecsElapsed()) / 1e9);
        // Reading the whole file back to count its records must not enter the reported time;
        // bestSeconds is already taken.
        state.PauseTiming();
        if (err != 0 || DataRecordsIn(folder.filePath(name)) != kRecords)
            state.SkipWithError("incomplete read-out");
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}

void ReadOutWithWindow(benchmark::State& state)
{
    // Created before the timed loop, so building the window is not measured.
    TDataAccessForm form;
    RunReadAllData(state, form, best.window);
}

void ReadOutWithoutWindow(benchmark::State& state)
{
    PumpingProgress progress;
    RunReadAllData(state, progress, best.withoutWindow);
}

// The floor: blocking send and receive, one frame at a time, no event loop, no checks beyond
// what is needed to follow the sequence.
class BlockingClient
{
public:
    // Does not throw: when the socket or the connection fails, fd_ is -1 and connected() tells the
    // caller.
    explicit BlockingClient(quint16 port)
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (fd_ >= 0 &&
            ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ::close(fd_);
            // Keeps the destructor from closing the same descriptor again.
            fd_ = -1;
        }
    }
    ~BlockingClient()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    // The object owns its descriptor; a copy would close it a second time.
    BlockingClient(const BlockingClient&) = delete;
    BlockingClient& operator=(const BlockingClient&) = delete;

    bool connected() const { return fd_ >= 0; }

    // Sends a control request; false when the link failed. `control` tells the answer's kind.
    bool exchange(std::initializer_list<std::uint8_t> request, bool& control)
    {
        // Room for the longest frame: 3 header bytes, 128 of payload, 2 of checksum and 1 end byte
        // make 134.
        std::array<std::uint8_t, 134> frame{};
        const auto n = static_cast<std::uint8_t>(request.size());
        frame[0] = 0x42;
        // The low seven bits hold the length less one, so a request needs 1 to 128 bytes; the high
        // bit marks a control frame. The request {38, 2} becomes 42 81 7E 26 02 28 00 45 in
        // hexadecimal: 7E is the complement of 81, and 28 00 the sum 40, low byte first.
        frame[1] = static_cast<std::uint8_t>((n - 1) | 0x80);
        frame[2] = static_cast<std::uint8_t>(~frame[1]);
        unsigned sum = 0;
        std::size_t i = 3;
        for (const std::uint8_t byte : request) {
            frame[i++] = byte;
            sum += byte;
        }
        frame[i++] = static_cast<std::uint8_t>(sum & 0xFF);
        frame[i++] = static_cast<std::uint8_t>((sum >> 8) & 0xFF);
        frame[i++] = 0x45;
        if (::send(fd_, frame.data(), i, 0) != static_cast<ssize_t>(i))
            return false;
        std::array<std::uint8_t, 3> header{};
        if (!receive(header.data(), header.size()))
            return false;
        control = (header[1] & 0x80) != 0;
        // Gives 1 to 128, so the payload always fits its buffers.
        const std::size_t length = (header[1] & 0x7F) + 1u;
        std::array<std::uint8_t, 131> body{};
        // Takes the checksum and end byte along with the payload, without checking them; left in
        // the stream, they would be read as the next reply's header.
        if (!receive(body.data(), length + 3))
            return false;
        std::memcpy(payload.data(), body.data(), length);
        return true;
    }

    // The last reply, overwritten by the next exchange. A shorter reply replaces only its own
    // length, and the bytes behind it stay as they were.
    std::array<std::uint8_t, 128> payload{};

private:
    // A stream may deliver a reply in pieces, so this repeats until count bytes are there. A
    // closed connection (0) and an error (negative) both give false.
    bool receive(std::uint8_t* into, std::size_t count)
    {
        while (count > 0) {
            const ssize_t got = ::recv(fd_, into, count, 0);
            if (got <= 0)
                return false;
            into += got;
            count -= static_cast<std::size_t>(got);
        }
        return true;
    }

    int fd_ = -1;
};

// The read-out's request sequence for a device type 4 instrument; the number of data records.
int FloorReadOut(BlockingClient& client, std::FILE* file)
{
    bool control = false;
    int records = 0;
    // Appends the current reply as one full 128-byte block and counts it if it is a data record.
    // It has to run before the next exchange replaces the payload.
    auto keep = [&] {
        std::fwrite(client.payload.data(), 1, client.payload.size(), file);
        records += client.payload[0] == kDataRecordBlock ? 1 : 0;
    };
    if (!client.exchange({17}, control))
        return -1;
    keep();
    const int slots = std::min<int>(client.payload[15], kSlots);
    if (!client.exchange({27}, control))
        return -1;
    keep();
    if (!client.exchange({20}, control))
        return -1;
    keep();
    // Builds the slot mask from payload bytes 13 to 20, lowest byte first in the reply, hence the
    // loop from the top. A first byte of 0x0B with the rest zero gives 11: slots 0, 1 and 3 are
    // present.
    std::uint64_t mask = 0;
    for (int i = 7; i >= 0; --i)
        mask = (mask << 8) | client.payload[13 + static_cast<std::size_t>(i)];
    const auto present = [mask](int slot) { return ((mask >> slot) & 1u) != 0; };
    for (int slot = 0; slot < slots; ++slot)
        if (present(slot)) {
            if (!client.exchange({19, static_cast<std::uint8_t>(slot)}, control))
                return -1;
            keep();
        }
    for (int slot = 0; slot < slots; ++slot)
        if (present(slot)) {
            if (!client.exchange({38, static_cast<std::uint8_t>(slot)}, control))
                return -1;
            keep();
            // Request 39 is repeated until a control reply says there is no more; that reply is
            // not written.
            while (client.exchange({39}, control) && !control)
                keep();
        }
    if (!client.exchange({14}, control))
        return -1;
    keep();
    // A broken link ends this loop just as the closing control reply does, so the caller's
    // comparison with kRecords decides whether the run counts.
    while (client.exchange({15}, control) && !control)
        keep();
    std::fflush(file);
    return records;
}

void BlockingClientFloor(benchmark::State& state)
{
    SimulatorProcess* simulator = Simulator();
    if (simulator == nullptr) {
        state.SkipWithError("the simulator did not start");
        return;
    }
    BlockingClient client(simulator->port());
    if (!client.connected()) {
        state.SkipWithError("cannot connect");
        return;
    }
    QTemporaryDir folder;
    const QByteArray path = folder.filePath(QStringLiteral("floor.mkb")).toLocal8Bit();
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        // Mode "wb" empties the file, so each iteration starts afresh. Opening and closing it are
        // inside the measured time.
        std::FILE* file = std::fopen(path.constData(), "wb");
        const int records = file != nullptr ? FloorReadOut(client, file) : -1;
        if (file != nullptr)
            std::fclose(file);
        best.floor = std::min(best.floor, static_cast<double>(timer.nsecsElapsed()) / 1e9);
        if (records != kRecords)
            state.SkipWithError("incomplete read-out");
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}

// Wall-clock time is used because much of a read-out is waiting on the socket, which CPU time
// would miss. The summary's "best of 3" relies on the three iterations fixed here.
BENCHMARK(BlockingClientFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(ReadOutWithoutWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(ReadOutWithWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Uses the best times, so it must follow the benchmarks. With a floor of 0.40 s and 0.50 s with
// the window, it prints 50000 and 40000 records per second and a ratio of 1.25.
void PrintSummary()
{
    const auto rate = [](double seconds) { return seconds > 0 ? kRecords / seconds : 0.0; };
    std::printf("\nrecords per second (best of 3): floor %.0f, ReadAllData without window %.0f, "
                "with window %.0f\n",
                rate(best.floor), rate(best.withoutWindow), rate(best.window));
    std::printf(
        "time relative to the floor: without window %.2f, with window %.2f (goal: at most 1.50)\n",
        best.withoutWindow / best.floor, best.window / best.floor);
}

} // namespace

int main(int argc, char** argv)
{
    // Has to precede QApplication, which chooses its platform when constructed; a value set by the
    // user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintSummary();
    // Ends the simulator while the application object still exists, instead of leaving it to
    // static destruction after main.
    sharedSimulator.reset();
    return 0;
}

// Start-up time of the program: from starting the process to the main window being shown (the
// line "main window shown" on the debug category mkestra.ui), the median of ten starts. Each
// start gets a fresh temporary home that already holds the directory settings, so no first-run
// wizard appears, and the registration-service stand-in listing one instrument, whose first
// device list is part of the start; the window is offscreen. Goal: at most one second in a
// Release build.
//
//     build/bench-release/bin/bench_startup [runs]

#include "tests/support/program/program_home.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kDefaultRuns = 10;
constexpr int kStartTimeoutMs = 30000;
constexpr char kStandInScenario[] =
    R"({"service": "up", "devices": [{"id": "CELLAR.5.4", "name": "Cellar", "state": 1,
        "family": 5, "type": 4, "serial_number": 5, "host": "pc7",
        "socket": {"ip": "127.0.0.1", "port": 1}}]})";

// Milliseconds until the window was shown; -1 when it was not within the timeout.
qint64 TimeOneStart(const QString& program)
{
    ProgramHome home;
    if (!home.isValid() || !home.useRegistrationStandIn(kStandInScenario))
        return -1;
    QProcess process;
    process.setProcessEnvironment(home.environment(QStringLiteral("mkestra.ui.debug=true")));
    process.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer clock;
    clock.start();
    process.start(program, {});
    QByteArray output;
    qint64 shownAfter = -1;
    while (shownAfter < 0 && clock.elapsed() < kStartTimeoutMs &&
           process.state() != QProcess::NotRunning) {
        process.waitForReadyRead(100);
        output += process.readAll();
        if (output.contains("main window shown"))
            shownAfter = clock.elapsed();
    }
    process.terminate();
    if (!process.waitForFinished(5000))
        process.kill();
    process.waitForFinished(5000);
    if (shownAfter < 0)
        std::fprintf(stderr, "no window within %d ms:\n%s\n", kStartTimeoutMs, output.constData());
    return shownAfter;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const int runs = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : kDefaultRuns;
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/mKestra_V4");
    std::vector<qint64> times;
    for (int i = 0; i < runs; ++i) {
        const qint64 ms = TimeOneStart(program);
        if (ms < 0)
            return 1;
        times.push_back(ms);
        std::printf("start %d: %lld ms\n", i + 1, static_cast<long long>(ms));
    }
    std::sort(times.begin(), times.end());
    const std::size_t middle = times.size() / 2;
    const double median = times.size() % 2
                              ? double(times[middle])
                              : (double(times[middle - 1]) + double(times[middle])) / 2;
    std::printf("start-up to main window shown: median %.1f ms of %d starts (goal: 1000 ms)\n",
                median, runs);
    return 0;
}

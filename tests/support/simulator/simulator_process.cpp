/*
 * Starts the simulator script under python3 and exchanges data with it through files in a
 * temporary directory. start() writes the scenario there, then polls for the port file that shows
 * the simulator is ready. Afterwards the journal file is the only source for what was exchanged:
 * journal() parses it anew at each call, and requests() and sentDataPayloads() filter its result.
 * Calls made while the simulator runs therefore see only what it has written so far.
 */
#include "simulator_process.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>

namespace {

constexpr int kPollMs = 20;
constexpr int kStopWaitMs = 5000;
// The simulator ends by itself when a test leaves it idle this long (a crashed test run).
const QString kIdleTimeoutSeconds = QStringLiteral("120");

QString journalPath(const QTemporaryDir& directory)
{
    return directory.filePath(QStringLiteral("journal.jsonl"));
}

} // namespace

SimulatorProcess::SimulatorProcess(QJsonObject scenario) : scenario_(std::move(scenario))
{
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Nobody reads the simulator's standard output, so it is thrown away; its errors appear in the
    // test's output.
    process_.setStandardOutputFile(QProcess::nullDevice());
}

SimulatorProcess::~SimulatorProcess()
{
    if (process_.state() != QProcess::NotRunning) {
        // kill() returns at once. The wait lets the process end before the members, and with them
        // the temporary directory, are destroyed.
        process_.kill();
        process_.waitForFinished(kStopWaitMs);
    }
}

QString SimulatorProcess::simulatorDirectory()
{
    return QDir(QStringLiteral(MKESTRA_BUILD_SOURCE_DIR))
        .filePath(QStringLiteral("tools/instrument-simulator"));
}

QJsonObject SimulatorProcess::bundledScenario(const QString& fileName)
{
    QFile file(QDir(simulatorDirectory()).filePath(QStringLiteral("scenarios/") + fileName));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

bool SimulatorProcess::start(int timeoutMs)
{
    if (!directory_.isValid()) {
        failure_ = QStringLiteral("no temporary directory");
        return false;
    }
    const QString scenarioPath = directory_.filePath(QStringLiteral("scenario.json"));
    const QString portPath = directory_.filePath(QStringLiteral("simulator.port"));
    QFile scenarioFile(scenarioPath);
    // write() may only fill a buffer, so flush() is checked too; a full disk shows up there.
    if (!scenarioFile.open(QIODevice::WriteOnly) ||
        scenarioFile.write(QJsonDocument(scenario_).toJson()) < 0 || !scenarioFile.flush()) {
        failure_ = QStringLiteral("cannot write the scenario file");
        return false;
    }
    scenarioFile.close();

    QStringList arguments = {QStringLiteral("-B"),
                             QDir(simulatorDirectory()).filePath(QStringLiteral("simulator.py")),
                             QStringLiteral("--scenario"),
                             scenarioPath,
                             QStringLiteral("--port-file"),
                             portPath,
                             QStringLiteral("--idle-timeout"),
                             kIdleTimeoutSeconds};
    if (journalEnabled_)
        arguments << QStringLiteral("--journal") << journalPath(directory_);
    process_.start(QStringLiteral("python3"), arguments);
    // The deadline is set before the wait for python3, so starting the process and waiting for the
    // port share one time limit.
    const QDeadlineTimer deadline(timeoutMs);
    if (!process_.waitForStarted(timeoutMs)) {
        failure_ = QStringLiteral("python3 did not start: ") + process_.errorString();
        return false;
    }
    while (!deadline.hasExpired()) {
        QFile portFile(portPath);
        // The file may be missing or still empty when it is looked at. An empty text does not
        // convert to a number, so ok stays false and the next round opens the file again.
        if (portFile.open(QIODevice::ReadOnly)) {
            bool ok = false;
            const uint port = portFile.readAll().trimmed().toUInt(&ok);
            if (ok && port > 0 && port <= 65535) {
                port_ = static_cast<quint16>(port);
                return true;
            }
        }
        // A simulator that ends early, for example over a bad scenario, fails the start at once
        // instead of using up the whole time limit.
        if (process_.state() == QProcess::NotRunning) {
            failure_ = QStringLiteral("the simulator ended with code %1").arg(process_.exitCode());
            return false;
        }
        // Serves as the pause between rounds and also lets QProcess notice that the child has
        // ended; without an event loop, state() would not change by itself.
        process_.waitForFinished(kPollMs);
    }
    failure_ = QStringLiteral("the simulator did not report its port within %1 ms").arg(timeoutMs);
    return false;
}

std::vector<SimulatorFrame> SimulatorProcess::journal() const
{
    std::vector<SimulatorFrame> frames;
    QFile file(journalPath(directory_));
    if (!file.open(QIODevice::ReadOnly))
        return frames;
    while (!file.atEnd()) {
        // The simulator may be in the middle of writing the last line. Such a piece does not
        // parse, gives an empty object and is skipped.
        const QJsonObject line = QJsonDocument::fromJson(file.readLine()).object();
        if (line.isEmpty())
            continue;
        SimulatorFrame frame;
        const QString direction = line.value(QStringLiteral("dir")).toString();
        if (direction == QStringLiteral("event")) {
            frame.event = line.value(QStringLiteral("event")).toString();
        } else {
            // A line with "dir" "tx", "flag" "control" and "payload" "06" becomes a sent control
            // frame with the single byte 0x06. Any direction other than "tx" or "event" counts as
            // received.
            frame.sent = direction == QStringLiteral("tx");
            frame.control =
                line.value(QStringLiteral("flag")).toString() == QStringLiteral("control");
            frame.payload =
                QByteArray::fromHex(line.value(QStringLiteral("payload")).toString().toLatin1());
        }
        frames.push_back(frame);
    }
    return frames;
}

// Received control frames are included when they carry a payload. Lines without one, such as bytes
// that formed no frame, are left out.
std::vector<QByteArray> SimulatorProcess::requests() const
{
    std::vector<QByteArray> payloads;
    for (const SimulatorFrame& frame : journal())
        if (frame.event.isEmpty() && !frame.sent && !frame.payload.isEmpty())
            payloads.push_back(frame.payload);
    return payloads;
}

// Frame borders are lost in the result: data frames "AB" and "C" with a control frame between them
// give "ABC".
QByteArray SimulatorProcess::sentDataPayloads() const
{
    QByteArray joined;
    for (const SimulatorFrame& frame : journal())
        if (frame.event.isEmpty() && frame.sent && !frame.control)
            joined += frame.payload;
    return joined;
}

#pragma once
// The instrument simulator (tools/instrument-simulator/simulator.py) as a child process: started
// with a scenario, listening on an ephemeral loopback port, journaling every frame; killed when
// this object goes away.
//
//     SimulatorProcess simulator(SimulatorProcess::bundledScenario("logger_type4.json"));
//     ASSERT_TRUE(simulator.start()) << simulator.failure();
//     connection.TcpConnect("127.0.0.1", simulator.port());
//
// The simulator is found in the source tree the test was built from.

#include <QByteArray>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <vector>

// One line of the simulator's journal.
struct SimulatorFrame
{
    bool sent = false;    // true: the simulator's answer ("tx"); false: a request it received
    bool control = false; // control frame (false: data frame)
    QByteArray payload;   // empty for bytes that did not form a frame
    QString event;        // non-empty for event lines (connections, faults, exit)
};

class SimulatorProcess
{
public:
    // The scenario as a JSON object (tests add faults or change counts this way).
    explicit SimulatorProcess(QJsonObject scenario);
    ~SimulatorProcess();

    SimulatorProcess(const SimulatorProcess&) = delete;
    SimulatorProcess& operator=(const SimulatorProcess&) = delete;

    // A scenario from tools/instrument-simulator/scenarios; an empty object when it cannot be read.
    static QJsonObject bundledScenario(const QString& fileName);
    static QString simulatorDirectory();

    // Before start(): no journal (it costs the simulator a write per frame; for benchmarks).
    void disableJournal() { journalEnabled_ = false; }
    // Starts the simulator and waits (bounded) until it listens. False with failure() otherwise.
    // The wait ends as soon as the simulator listens; its bound is long, so that a loaded machine
    // does not fail a test that is about something else.
    bool start(int timeoutMs = 60000);
    quint16 port() const { return port_; }
    QString failure() const { return failure_; }
    QString workDirectory() const { return directory_.path(); }

    // Every journal line written so far, in order.
    std::vector<SimulatorFrame> journal() const;
    // The payloads of the requests received, in order.
    std::vector<QByteArray> requests() const;
    // The payloads of the data frames the simulator sent, joined in order.
    QByteArray sentDataPayloads() const;

private:
    QJsonObject scenario_;
    QTemporaryDir directory_;
    QProcess process_;
    quint16 port_ = 0;
    QString failure_;
    bool journalEnabled_ = true;
};

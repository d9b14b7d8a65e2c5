#pragma once
// Shared by the read-out, start-sampling and period tests: a progress recorder standing in for
// the communication window, and a link to a simulated instrument.

#include "instrument/command_exchange.h"
#include "instrument/frame_transport.h"
#include "instrument/instrument_session.h"
#include "instrument/login_registry.h"
#include "instrument/readout.h"
#include "tests/instrument/test_timeouts.h"
#include "tests/support/simulator/simulator_process.h"

#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>
#include <functional>

// Records what a read-out shows; the test decides when "Stop after next value" is ticked.
class RecordingProgress : public TReadOutProgress
{
public:
    void readOutStarted(const QString& label) override
    {
        ++starts;
        running = true;
        labels << label;
        position = 0;
    }
    void setLabel(const QString& text) override { labels << text; }
    void setMaximum(int value) override
    {
        maxima.push_back(value);
        position = 0;
    }
    void setPosition(int value) override { position = value; }
    void processEvents() override
    {
        ++pumps;
        if (onPump)
            onPump(*this);
    }
    bool stopAfterNextRequested() const override { return stop; }
    void readOutFinished() override
    {
        ++finishes;
        running = false;
    }

    int starts = 0;
    int finishes = 0;
    bool running = false;
    int pumps = 0;
    int position = 0;
    bool stop = false;
    QStringList labels;
    std::vector<int> maxima;
    std::function<void(RecordingProgress&)> onPump;
};

// A simulated instrument and a connected command exchange.
struct SimulatorLink
{
    explicit SimulatorLink(QJsonObject scenario, TFrameTimeouts timeouts = PatientTimeouts())
        : simulator(std::move(scenario)), connection(timeouts), exchange(connection, logins),
          session(exchange, QStringLiteral("sim-1"))
    {
    }

    // Starts the simulator and connects; false with a reason in `failure`.
    bool open()
    {
        if (!simulator.start()) {
            failure = simulator.failure();
            return false;
        }
        if (!connection.TcpConnect(QStringLiteral("127.0.0.1"), simulator.port())) {
            failure = QStringLiteral("cannot connect to the simulator");
            return false;
        }
        return true;
    }

    SimulatorProcess simulator;
    TTcpIpConnection connection;
    TLoginRegistry logins;
    TCommandExchange exchange;
    TInstrumentSession session;
    QString failure;
};

inline QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A scenario with one fault rule added.
inline QJsonObject WithFault(QJsonObject scenario, const QJsonObject& fault)
{
    QJsonArray faults = scenario.value(QStringLiteral("faults")).toArray();
    faults.append(fault);
    scenario.insert(QStringLiteral("faults"), faults);
    return scenario;
}

#pragma once
// The instrument list against the registration-service stand-in (tools/app-adapter), its Python
// texts run by a python3 child process; the scenario and the stand-in's journal live in a
// temporary folder.

#include "instrument/instrument_list.h"
#include "tests/support/python/python_child_session.h"
#include "tests/support/scripted_dialog_service.h"
#include "tests/support/simulator/simulator_process.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

inline const QString kDeviceFilter =
    QStringLiteral("[{\"family\": 5, \"type\": list(range(1, 16))},{\"family\": 6, \"type\": "
                   "list(range(1, 32))}]");

inline QJsonObject Device(const QString& id, int state = 1, int port = 50000)
{
    return {{"id", id},       {"name", id.section(QLatin1Char('.'), 0, 0)},
            {"state", state}, {"family", 5},
            {"type", 4},      {"serial_number", 17},
            {"host", "pc7"},  {"socket", QJsonObject{{"ip", "127.0.0.1"}, {"port", port}}}};
}

// One line of the stand-in's journal: a call with its arguments and what it raised.
struct AdapterCall
{
    QString call;
    QStringList args;
    QString raised;
};

class InstrumentListFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("MKESTRA_APP_ADAPTER_SCENARIO"), scenarioPath());
        environment.insert(QStringLiteral("MKESTRA_APP_ADAPTER_JOURNAL"), journalPath());
        session = std::make_unique<PythonChildSession>(
            QDir(SimulatorProcess::simulatorDirectory()).filePath(QStringLiteral("../app-adapter")),
            environment);
        ASSERT_TRUE(session->started());
        list = std::make_unique<TInstrumentList>();
        list->App = QStringLiteral("viewer - anna - pc-7.lab");
        list->ZfdIp = QStringLiteral("[::1]");
        list->ZfdPort = QStringLiteral("8008");
        list->DevFilter = kDeviceFilter;
        list->settleMs = 0;
    }

    void TearDown() override
    {
        list.reset();
        session.reset();
    }

    QString scenarioPath() const { return folder.filePath(QStringLiteral("scenario.json")); }
    QString journalPath() const { return folder.filePath(QStringLiteral("journal.jsonl")); }

    void writeScenario(const QJsonObject& scenario)
    {
        QFile file(scenarioPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QJsonDocument(scenario).toJson());
    }
    void writeDevices(const QJsonArray& devices) { writeScenario({{"devices", devices}}); }

    void initialize(const QJsonArray& devices)
    {
        writeDevices(devices);
        list->Initialize(*session);
    }

    std::vector<QJsonObject> journal() const
    {
        std::vector<QJsonObject> lines;
        QFile file(journalPath());
        if (!file.open(QIODevice::ReadOnly))
            return lines;
        while (!file.atEnd()) {
            const QJsonObject line = QJsonDocument::fromJson(file.readLine()).object();
            if (!line.isEmpty())
                lines.push_back(line);
        }
        return lines;
    }

    // The calls that name a device (reservations, states, releases), in order.
    std::vector<AdapterCall> deviceCalls() const
    {
        std::vector<AdapterCall> calls;
        for (const QJsonObject& line : journal()) {
            const QString call = line.value(QStringLiteral("call")).toString();
            if (call.isEmpty() || call == QStringLiteral("get_device_list"))
                continue;
            AdapterCall entry{call, {}, line.value(QStringLiteral("raised")).toString()};
            for (const QJsonValue arg : line.value(QStringLiteral("args")).toArray())
                entry.args << arg.toString();
            calls.push_back(entry);
        }
        return calls;
    }

    QStringList callNames() const
    {
        QStringList names;
        for (const AdapterCall& call : deviceCalls())
            names << call.call + QLatin1Char(' ') + call.args.value(call.args.size() - 1);
        return names;
    }

    QTemporaryDir folder;
    ScriptedDialogService dialogs;
    std::unique_ptr<PythonChildSession> session;
    std::unique_ptr<TInstrumentList> list;
};

#pragma once
// The instrument list against the registration-service stand-in (tools/app-adapter), its Python
// texts run in the program's embedded runtime or in a python3 child process (both must behave
// alike); the scenario and the stand-in's journal live in a temporary folder.

#include "instrument/embedded_python_session.h"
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

enum class SessionKind { Embedded, Child };

inline std::string SessionName(const ::testing::TestParamInfo<SessionKind>& info)
{
    return info.param == SessionKind::Embedded ? "Embedded" : "Child";
}

// Counts the texts run, whatever runs them.
class CountingSession : public TPythonSession
{
public:
    explicit CountingSession(std::unique_ptr<TPythonSession> inner) : inner_(std::move(inner)) {}
    void run(const QStringList& lines) override
    {
        ++runs;
        inner_->run(lines);
    }
    void setText(const QString& name, const QString& value) override
    {
        inner_->setText(name, value);
    }
    void setInteger(const QString& name, std::int64_t value) override
    {
        inner_->setInteger(name, value);
    }
    void bindVariable(const QString& name,
                      std::function<void(const TPyValue& value)> onChange) override
    {
        inner_->bindVariable(name, std::move(onChange));
    }
    int runs = 0;

private:
    std::unique_ptr<TPythonSession> inner_;
};

inline QString AppAdapterFolder()
{
    return QDir(SimulatorProcess::simulatorDirectory()).filePath(QStringLiteral("../app-adapter"));
}

class InstrumentListFixture : public ::testing::TestWithParam<SessionKind>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        if (GetParam() == SessionKind::Embedded) {
            PythonRuntime& runtime = PythonRuntime::instance();
            PythonLoadError error;
            ASSERT_TRUE(runtime.Load(QStringLiteral(MKESTRA_PYTHON_RUNTIME), &error))
                << error.message.toStdString();
            runtime.Initialize({AppAdapterFolder()});
            auto embedded = std::make_unique<TEmbeddedPythonSession>(runtime);
            // One interpreter for the whole program: a fresh stand-in and its files per test.
            embedded->setText(QStringLiteral("_mk_scenario"), scenarioPath());
            embedded->setText(QStringLiteral("_mk_journal"), journalPath());
            embedded->run(
                {QStringLiteral("import importlib, os, app_adapter.app_adapter"),
                 QStringLiteral("os.environ['MKESTRA_APP_ADAPTER_SCENARIO'] = _mk_scenario"),
                 QStringLiteral("os.environ['MKESTRA_APP_ADAPTER_JOURNAL'] = _mk_journal"),
                 QStringLiteral("importlib.reload(app_adapter.app_adapter)")});
            session = std::make_unique<CountingSession>(std::move(embedded));
        } else {
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("MKESTRA_APP_ADAPTER_SCENARIO"), scenarioPath());
            environment.insert(QStringLiteral("MKESTRA_APP_ADAPTER_JOURNAL"), journalPath());
            auto child = std::make_unique<PythonChildSession>(AppAdapterFolder(), environment);
            ASSERT_TRUE(child->started());
            session = std::make_unique<CountingSession>(std::move(child));
        }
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
    std::unique_ptr<CountingSession> session;
    std::unique_ptr<TInstrumentList> list;
};

/*
 * Runs the instrument list against a scripted service, once per kind of Python session. A test
 * writes a scenario file, calls the list, which sends its Python texts through the counting
 * session, and then reads the journal file to see which calls reached the service. The scenario
 * can be rewritten between two calls of the list, and the next call sees the new content. The list
 * works on a session handed to it by reference, so the session is built first and torn down last.
 */
#pragma once
// The instrument list against the registration-service stand-in (tools/app-adapter), its Python
// texts run in the program's embedded runtime or in a python3 child process (both must behave
// alike); the scenario and the stand-in's journal live in a temporary folder.

#include "instrument/embedded_python_session.h"
#include "instrument/instrument_list.h"
#include "tests/instrument/adapter_scenario.h"
#include "tests/instrument/embedded_adapter_session.h"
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

enum class SessionKind { Embedded, Child };

// Gives the last part of the test name, as in
// Sessions/InstrumentListTest.NoRefreshWhileTheDropDownIsOpen/Child. It is inline because two test
// sources include this header.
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
        // Counted before the text is passed on, so a run that throws still counts.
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

class InstrumentListFixture : public ::testing::TestWithParam<SessionKind>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        if (GetParam() == SessionKind::Embedded) {
            QString failure;
            auto embedded = EmbeddedAdapterSession(scenarioPath(), journalPath(), failure);
            ASSERT_TRUE(embedded) << failure.toStdString();
            session = std::make_unique<CountingSession>(std::move(embedded));
        } else {
            // The two paths go into a copy of the environment, so this process's own variables
            // stay as they are.
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("MKESTRA_APP_ADAPTER_SCENARIO"), scenarioPath());
            environment.insert(QStringLiteral("MKESTRA_APP_ADAPTER_JOURNAL"), journalPath());
            auto child = std::make_unique<PythonChildSession>(AppAdapterFolder(), environment);
            ASSERT_TRUE(child->started());
            session = std::make_unique<CountingSession>(std::move(child));
        }
        list = std::make_unique<TInstrumentList>();
        // Three parts joined by " - ": application, user, host. The tests on blockers and on the
        // first reservation argument depend on this order.
        list->App = QStringLiteral("viewer - anna - pc-7.lab");
        list->ZfdIp = QStringLiteral("[::1]");
        list->ZfdPort = QStringLiteral("8008");
        list->DevFilter = kDeviceFilter;
        list->settleMs = 0;
    }

    void TearDown() override
    {
        // Destroying the list releases what is still reserved, and that runs Python texts, so the
        // session must still exist here.
        list.reset();
        session.reset();
    }

    QString scenarioPath() const { return folder.filePath(QStringLiteral("scenario.json")); }
    QString journalPath() const { return folder.filePath(QStringLiteral("journal.jsonl")); }

    void writeScenario(const QJsonObject& scenario)
    {
        QFile file(scenarioPath());
        // Truncating replaces the whole scenario, so nothing of an earlier one remains. A failed
        // open returns from this helper, not from the calling test.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QJsonDocument(scenario).toJson());
    }
    void writeDevices(const QJsonArray& devices) { writeScenario({{"devices", devices}}); }

    void initialize(const QJsonArray& devices)
    {
        // The file must be there before Initialize, which already does the first refresh.
        writeDevices(devices);
        list->Initialize(*session);
    }

    std::vector<QJsonObject> journal() const { return ReadAdapterJournal(journalPath()); }
    std::vector<AdapterCall> deviceCalls() const { return AdapterDeviceCalls(journalPath()); }
    QStringList callNames() const { return AdapterCallNames(journalPath()); }

    QTemporaryDir folder;
    ScriptedDialogService dialogs;
    std::unique_ptr<CountingSession> session;
    std::unique_ptr<TInstrumentList> list;
};

#pragma once
// The main window over its own instrument services: the registration-service stand-in (its Python
// texts run in a python3 child or in the embedded runtime) lists and reserves the instruments, the
// simulator plays the one that is served, and both journals show what the window's actions did.

#include "core/model/result_codes.h"
#include "instrument/windows/instrument_list_frame.h"
#include "tests/instrument/adapter_scenario.h"
#include "tests/instrument/embedded_adapter_session.h"
#include "tests/instrument/test_timeouts.h"
#include "tests/support/python/python_child_session.h"
#include "tests/support/scripted_dialog_service.h"
#include "tests/support/simulator/simulator_process.h"
#include "tests/ui/main/window_services.h"
#include "ui/instrument_actions.h"
#include "ui/instrument_services.h"
#include "ui/logic/main_actions.h"
#include "ui/main_window.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

inline const QString kDevice = QStringLiteral("SIM.4711.1");

inline const QStringList kOneServedOperation = {
    "get_socket_address " + kDevice, "get_device_state " + kDevice, "release_device " + kDevice,
    "get_device_state " + kDevice};

class MainWindowInstruments : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder_.isValid());
        ASSERT_TRUE(QDir().mkpath(temporaryFolder()));
    }

    QString temporaryFolder() const { return folder_.filePath(QStringLiteral("tmp")); }
    QString scenarioPath() const { return folder_.filePath(QStringLiteral("scenario.json")); }
    QString journalPath() const { return folder_.filePath(QStringLiteral("journal.jsonl")); }

    // Starts the simulated instrument of `scenario` and lists it as kDevice in state `state`,
    // followed by the other ids (available, at the same address).
    void startInstrument(const QString& scenario, int state = kInstrumentStateAvailable,
                         const QStringList& otherIds = {})
    {
        startInstrument(SimulatorProcess::bundledScenario(scenario), state, otherIds);
    }

    void startInstrument(const QJsonObject& scenario, int state = kInstrumentStateAvailable,
                         const QStringList& otherIds = {})
    {
        simulator_ = std::make_unique<SimulatorProcess>(scenario);
        ASSERT_TRUE(simulator_->start()) << simulator_->failure().toStdString();
        QJsonArray devices{Device(kDevice, state, simulator_->port())};
        for (const QString& id : otherIds)
            devices.append(Device(id, kInstrumentStateAvailable, simulator_->port()));
        writeService({{"devices", devices}});
    }

    void writeService(const QJsonObject& scenario)
    {
        QFile file(scenarioPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QJsonDocument(scenario).toJson());
    }

    // The window over its own instrument services, hooked up as the program does before showing
    // it; `clientFolder` is where the registration service's client package is looked for.
    void openWindow(const QString& clientFolder = AppAdapterFolder())
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("MKESTRA_APP_ADAPTER_SCENARIO"), scenarioPath());
        environment.insert(QStringLiteral("MKESTRA_APP_ADAPTER_JOURNAL"), journalPath());
        auto session = std::make_unique<PythonChildSession>(clientFolder, environment);
        ASSERT_TRUE(session->started());
        openWindow(std::move(session));
    }

    // The same in the program's own embedded runtime (one interpreter per process: a fresh
    // stand-in reading this test's files).
    void openWindowEmbedded()
    {
        QString failure;
        auto session = EmbeddedAdapterSession(scenarioPath(), journalPath(), failure);
        ASSERT_TRUE(session) << failure.toStdString();
        openWindow(std::move(session));
    }

    void openWindow(std::unique_ptr<TPythonSession> session)
    {
        services_ = std::make_unique<TInstrumentServices>(std::move(session), PatientTimeouts());
        services_->temporaryFolder = temporaryFolder();
        services_->isClockSetAutomatically = [this] { return clockSetAutomatically_; };
        services_->askPeriod = [this](std::uint8_t& mode, TRealTime&, TRealTime&) {
            ++periodsAsked_;
            // Runs at the read-out's first event pumping.
            if (duringReadOut_)
                QTimer::singleShot(0, window_.get(), duringReadOut_);
            mode = 0;
            return true;
        };
        window_ = std::make_unique<TV4Main>(windowServices_.context(*services_));
        window_->instruments().initInstrumentList();
        // Messages the hook-up queued for after the window is up.
        QCoreApplication::processEvents();
    }

    QAction* action(const char* name) const { return window_->action(QString::fromLatin1(name)); }
    TInstrumentList& list() const { return window_->instruments().iLInstrumentListFrame->list(); }
    QStringList serviceCalls() const { return AdapterCallNames(journalPath()); }

    // The command codes the instrument received since `from` requests.
    std::vector<int> commandsSince(std::size_t from) const
    {
        std::vector<int> codes;
        const std::vector<QByteArray> requests = simulator_->requests();
        for (std::size_t i = from; i < requests.size(); ++i)
            codes.push_back(requests[i].isEmpty() ? -1 : std::uint8_t(requests[i][0]));
        return codes;
    }

    // The instrument actions (device, data and settings control) that are enabled.
    QStringList enabledInstrumentActions() const
    {
        QStringList names;
        for (const TMainActionDef& def : MainActions())
            if (IsInstrumentCategory(def.Category) && action(def.Name)->isEnabled())
                names << QString::fromLatin1(def.Name);
        return names;
    }

    QTemporaryDir folder_;
    ScriptedDialogService dialogs_;
    WindowServices windowServices_;
    ScriptedFileDialogs& files_ = windowServices_.files;
    std::unique_ptr<SimulatorProcess> simulator_;
    std::unique_ptr<TInstrumentServices> services_;
    std::unique_ptr<TV4Main> window_;
    bool clockSetAutomatically_ = false;
    int periodsAsked_ = 0;
    std::function<void()> duringReadOut_;
};

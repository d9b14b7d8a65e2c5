#include "app/application_context.h"

#include "app/logic/startup_commands.h"
#include "core/platform/environment.h"
#include "core/settings/style_config.h"
#include "core/settings/user_ini.h"
#include "instrument/embedded_python_session.h"
#include "ui/instrument_services.h"
#include "ui/main_window.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <cstdio>

TApplicationContext::TApplicationContext(const QStringList& arguments)
    : arguments_(arguments), styleConfig_(std::make_unique<TDMStyleConfig>(localizer_)),
      configManager_(std::make_unique<TConfigManager>(QString(), *styleConfig_))
{
    loadCulture();
    instruments_ = std::make_unique<TInstrumentServices>(
        std::make_unique<TEmbeddedPythonSession>(PythonRuntime::instance()));
    instruments_->useStyleConfig(*styleConfig_);
    TMainWindowServices services;
    services.manualPath = styleConfig_->PdfPath();
    services.instruments = instruments_.get();
    mainWindow_ = std::make_unique<TV4Main>(services);
}

TApplicationContext::~TApplicationContext()
{
    mainWindow_.reset();
    instruments_.reset();
    configManager_.reset();
}

void TApplicationContext::loadCulture()
{
    // A culture the catalogue does not list leaves the localizer's own.
    localizer_.SetCurrentCulture(configManager_->Culture());
}

void TApplicationContext::start()
{
    // The registration service's question, when it does not answer, comes before the window.
    mainWindow_->initInstrumentList();
    mainWindow_->show();
    TStartupCommandHooks hooks;
    hooks.writeLine = [](const QString& line) {
        // Without a usable standard output the line is lost; the program still ends.
        std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
        std::fflush(stdout);
    };
    // quit() does nothing before the event loop runs: queue it.
    hooks.requestQuit = [] {
        QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                                  Qt::QueuedConnection);
    };
    hooks.loadFile = [this](const QString& file) { mainWindow_->loadFile(file); };
    hooks.startDirectory = [this](const QString& folder, bool recursive) {
        mainWindow_->startDirectory(folder, recursive);
    };
    RunStartupCommands(ScanCommandLine(arguments_), environment().programPath(), hooks);
}

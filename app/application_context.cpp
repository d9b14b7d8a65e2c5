#include "app/application_context.h"

#include "app/logic/startup_commands.h"
#include "core/dialogs/quelt_dialogues.h"
#include "core/platform/environment.h"
#include "core/settings/style_config.h"
#include "core/settings/user_ini.h"
#include "core/text/format_settings.h"
#include "evaluation/vreg08_configuration.h"
#include "instrument/embedded_python_session.h"
#include "modules/windows/template_buttons.h"
#include "ui/data_file_dialogs.h"
#include "ui/file_actions.h"
#include "ui/instrument_actions.h"
#include "ui/instrument_services.h"
#include "ui/logic/locale_list.h"
#include "ui/main_window.h"
#include "ui/settings_cache_stores.h"
#include "ui/settings_form.h"

#include <cstdio>

TApplicationContext::TApplicationContext(const QStringList& arguments)
    : arguments_(arguments), styleConfig_(std::make_unique<TDMStyleConfig>(localizer_)),
      configManager_(std::make_unique<TConfigManager>(QString(), *styleConfig_))
{
    loadCulture();
    // The regional format of the user's default locale, for the whole run: the pages' texts and
    // the regulators' control values use it.
    const TFormatSettings regional = UserRegionalFormat();
    SetRegionalFormatSettings(regional);
    InstallRegulatorNumberFormat([regional] { return regional; });
    settingsForm_ = std::make_unique<TmKestraSettingsForm>(*configManager_, localizer_);
    queltDialogues_ = std::make_unique<TfrmQueltDialgues>(*configManager_);
    InstallTemplateDialogues(queltDialogues_.get());
    dataFileDialogs_ = std::make_unique<TQueltDataFileDialogs>(*queltDialogues_);
    viewSettings_ = std::make_unique<TCachedViewSettings>(styleConfig_->SettingsCache());
    instruments_ = std::make_unique<TInstrumentServices>(
        std::make_unique<TEmbeddedPythonSession>(PythonRuntime::instance()));
    instruments_->useStyleConfig(*styleConfig_);
    const TMainWindowContext services{*dataFileDialogs_, styleConfig_->SettingsCache(),
                                      *viewSettings_, *this, *instruments_};
    mainWindow_ = std::make_unique<TV4Main>(services);
}

// The members go in the reverse order of their declaration, which is the order of creation.
TApplicationContext::~TApplicationContext()
{
    InstallTemplateDialogues(nullptr);
}

void TApplicationContext::loadCulture()
{
    // A culture the catalogue does not list leaves the localizer's own.
    localizer_.SetCurrentCulture(configManager_->Culture());
}

void TApplicationContext::editConfiguration()
{
    settingsForm_->editConfiguration();
}

QString TApplicationContext::manualPath()
{
    // The settings window may have changed the culture.
    styleConfig_->updatePdfPath();
    return styleConfig_->PdfPath();
}

bool TApplicationContext::start()
{
    // The registration service's question, when it does not answer, comes before the window.
    mainWindow_->instruments().initInstrumentList();
    mainWindow_->show();
    TStartupCommandHooks hooks;
    hooks.writeLine = [](const QString& line) {
        // Without a usable standard output the line is lost; the program still ends.
        std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
        std::fflush(stdout);
    };
    hooks.loadFiles = [this](const QStringList& files) { mainWindow_->files().loadFiles(files); };
    hooks.startDirectory = [this](const QString& folder, bool recursive) {
        mainWindow_->files().startDirectory(folder, recursive);
    };
    return RunStartupCommands(ScanCommandLine(arguments_), environment().programPath(), hooks);
}

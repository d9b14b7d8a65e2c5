#pragma once
// Everything the program creates at start-up, in its order: the localizer, the logging set-up,
// the start-up data module (folders, first-run wizard, Python runtime, settings cache), the user
// INI, the culture it names, what the main window uses (settings window, file dialogs, the
// instrument side), then the main window. The main window goes first at the end, what it uses and
// the user INI after it (a window may still use them while it closes), the data modules last.

#include "core/i18n/dm_localizer.h"
#include "core/settings/logging_init.h"
#include "ui/main_window_context.h"

#include <QStringList>
#include <memory>

class TCachedViewSettings;
class TConfigManager;
class TDMStyleConfig;
class TInstrumentServices;
class TQueltDataFileDialogs;
class TV4Main;
class TfrmQueltDialgues;
class TmKestraSettingsForm;

class TApplicationContext : private TApplicationSettings
{
public:
    explicit TApplicationContext(const QStringList& arguments);
    ~TApplicationContext();

    TApplicationContext(const TApplicationContext&) = delete;
    TApplicationContext& operator=(const TApplicationContext&) = delete;

    // Shows the main window and runs the command line's requests. True when the command line asked
    // for the program to end (a help switch): the caller then ends it instead of running the
    // event loop.
    bool start();

    TV4Main& mainWindow() { return *mainWindow_; }

private:
    void loadCulture();
    // The settings window and the handbook, as the main window sees them.
    void editConfiguration() override;
    QString manualPath() override;

    QStringList arguments_;
    TDMLocalizer localizer_;
    TDMLogging logging_;
    std::unique_ptr<TDMStyleConfig> styleConfig_;
    std::unique_ptr<TConfigManager> configManager_;
    std::unique_ptr<TmKestraSettingsForm> settingsForm_;
    std::unique_ptr<TfrmQueltDialgues> queltDialogues_;
    std::unique_ptr<TQueltDataFileDialogs> dataFileDialogs_;
    std::unique_ptr<TCachedViewSettings> viewSettings_;
    // Before the main window, which installs the access routine's hooks and uses them until it
    // goes.
    std::unique_ptr<TInstrumentServices> instruments_;
    std::unique_ptr<TV4Main> mainWindow_;
};

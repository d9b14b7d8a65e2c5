#pragma once
// The start-up data module: created once, after the localizer and the logging set-up, it finds
// the program's environment. Creation runs, in this order:
//   1. the directory settings (TAppConfig; the first-run wizard runs inside when needed);
//   2. the folders: the program's, <parent>/lib and <parent>/doc beside it (the build tree has
//      the installation's layout), the temporary folder $XDG_STATE_HOME/QUELT/<program>
//      (~/.local/state/...; it survives a reboot and holds read-outs until they are saved; the
//      data folder when it cannot be created), the Python runtime in <lib>/python, loaded and
//      started when that folder exists, the translation catalogue in <doc> and the manual of
//      the current culture;
//   3. SetConfigPath with the configuration folder: the settings cache and its defaults.
// A runtime folder whose library cannot be loaded shows two error boxes and ends the program
// with exit code 1 through the installed exit hook. Destruction frees the directory settings
// without saving them.

#include "core/settings/app_config.h"
#include "core/settings/settings_cache.h"
#include "core/settings/user_ini.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class TDMLocalizer;

// Ends the program with an exit code; tests install one that records it. Returns the previous
// hook (empty: std::exit).
using TExitHook = std::function<void(int exitCode)>;
TExitHook installExitHook(TExitHook hook);

// The module search path that the embedded interpreter gets for a runtime folder: the folder;
// then, when <home>/site-packages exists, that folder and <home>/../app-adapter (the folder of
// the registration service's client package, not checked).
QStringList PythonSearchPath(const QString& home);

class TDMStyleConfig : public ConfigFolders
{
public:
    static inline const QString kCatalogueName = QStringLiteral("languages_kWmRxT.i18n");

    // The localizer must outlive this module.
    explicit TDMStyleConfig(TDMLocalizer& localizer);
    ~TDMStyleConfig() override;

    TDMStyleConfig(const TDMStyleConfig&) = delete;
    TDMStyleConfig& operator=(const TDMStyleConfig&) = delete;

    // Empty when creation ended before it was made (an error was shown).
    TAppConfig* AppConfig() { return appConfig_.get(); }
    TSettingsCache& SettingsCache() { return cache_; }

    QString GetConfigPath() const override { return configpath; }
    QString GetDataPath() const override { return dataPath; }
    QString GetTemplatePath() const override { return templatePath; }

    // Makes the folder (created when missing) the home of the settings cache, imports the
    // defaults and finds the data and template folders. When anything fails the
    // configuration path stays empty; an empty path never means the working folder.
    void SetConfigPath(const QString& path);
    // The manual of the localizer's current culture, empty when there is none.
    void updatePdfPath();

    // The registration service's address and clock flag (service_config.h).
    bool GetZfdValues(QString& ZfdIp, QString& ZfdPort, const QString& f_applicationName) const;
    bool IsSetRealtimeClockAutomatic() const;

    const QString& ExePath() const { return exePath; }
    const QString& LibPath() const { return libPath; }
    const QString& DocPath() const { return docPath; }
    const QString& TomlPath() const { return tomlPath; }
    const QString& PdfPath() const { return pdfPath; }
    const QString& TmpPath() const { return tmpPath; }
    // The Python runtime folder; empty when there is none.
    const QString& PythonHome() const { return pythonHome; }
    const QString& CatalogueFile() const { return catalogueFile; }

private:
    // False when the program must end (the exit hook ran).
    bool findPaths();
    bool loadPython();
    void findTemporaryFolder();
    void loadCatalogue();

    TDMLocalizer& localizer_;
    std::unique_ptr<TAppConfig> appConfig_;
    TSettingsCache cache_;

    QString configpath;
    QString exePath;
    QString libPath;
    QString docPath;
    QString tomlPath;
    QString dataPath;
    QString templatePath;
    QString pdfPath;
    QString tmpPath;
    QString pythonHome;
    QString catalogueFile;
};

#pragma once
// The program's directory settings: one section "Directories" with the source of the base
// folder, six folder names and two numbers. The folder getters turn the stored names into
// absolute folders and create them; a folder that cannot be created raises EDirectoryError
// instead of handing out a path that does not exist.
//
// Construction finds and loads the store; when there is none, or it cannot be read, the
// installed first-run wizard runs modally inside the constructor (config_wizard.h).

#include "core/settings/app_config_manager.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <stdexcept>

class EDirectoryError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The path join of the directory settings: an empty side yields the other side, an absolute
// second part wins, otherwise one delimiter between them. A NUL character raises
// std::invalid_argument.
QString CombinePath(const QString& AFirst, const QString& ASecond);

class TAppConfig : public TAppConfigManager
{
public:
    static inline const QString kSection = QStringLiteral("Directories");
    // The base-folder source that stands for the parent of the program's folder.
    static inline const QString kProgramParent = QStringLiteral("-");

    TAppConfig();

    TConfigNames GetConfigNames() const override;

    // "-": the parent of the program's folder; otherwise the value of the environment variable
    // the stored name names. A variable that is not set (or holds no absolute path) falls back
    // to MKESTRABASE, APPDATA, HOME (the first set to an existing folder), else the parent of
    // the program's folder: never a folder relative to the working folder.
    QString BaseDirectorySource() const;
    QString BaseDirectory() const;
    QString ConfigDirectory() const;
    QString DataDirectory() const;
    QString TemplateDirectory() const;
    QString DefaultsDirectory() const;
    QString ExportDirectory() const;
    std::int32_t DirectoryAutoUpdate() const { return FDirectoryAutoUpdate; }
    std::int32_t DirectoryHistory() const { return FDirectoryHistory; }

    void SetBaseDirectorySource(const QString& AValue) { FBaseDirectorySource = AValue; }
    void SetBaseDirectory(const QString& AValue) { FBaseDirectory = AValue; }
    void SetConfigDirectory(const QString& AValue) { FConfigDirectory = AValue; }
    void SetDataDirectory(const QString& AValue) { FDataDirectory = AValue; }
    void SetTemplateDirectory(const QString& AValue) { FTemplateDirectory = AValue; }
    void SetDefaultsDirectory(const QString& AValue) { FDefaultsDirectory = AValue; }
    void SetExportDirectory(const QString& AValue) { FExportDirectory = AValue; }
    void SetDirectoryAutoUpdate(std::int32_t AValue) { FDirectoryAutoUpdate = AValue; }
    void SetDirectoryHistory(std::int32_t AValue) { FDirectoryHistory = AValue; }

protected:
    void SaveToIni() override { saveValues(); }
    QByteArray SaveToStream() override;
    void SaveToRegistry() override { saveValues(); }
    void LoadFromIni() override { loadValues(); }
    void LoadFromStream(const QByteArray& AData) override;
    void LoadFromRegistry() override { loadValues(); }
    void NoSettingsFound(bool AFlag) override;
    void ApplyStandardSettings() override;

private:
    void loadValues();
    void saveValues();
    // The folder below the base folder, created when missing.
    QString folderBelowBase(const QString& AName) const;

    QString FBaseDirectorySource;
    QString FBaseDirectory;
    QString FConfigDirectory;
    QString FDataDirectory;
    QString FTemplateDirectory;
    QString FDefaultsDirectory;
    QString FExportDirectory;
    std::int32_t FDirectoryAutoUpdate = 0;
    std::int32_t FDirectoryHistory = 0;
};

// The first-run wizard (core/settings/config_wizard.h, its window in core/settings/windows) runs
// through this hook when TAppConfig finds no store it can load; tests install their own answer.
// Returns the previous hook (empty: none).
using TConfigWizardHook = std::function<void(TAppConfig&)>;
TConfigWizardHook installConfigWizard(TConfigWizardHook AHook);
// The installed wizard; without one, standard settings for this session (CancelConfigWizard).
void RunConfigWizard(TAppConfig& AConfig);
// Standard settings for this session only, without asking (a run without a wizard window).
void CancelConfigWizard(TAppConfig& AConfig);

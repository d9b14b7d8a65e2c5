#pragma once
// The user INI: the user's small preferences (the culture of the user interface, the folders the
// file dialogs start in) in <configuration folder>/<program name>.ini, section "Main". Nothing is
// kept in memory: every read and write goes to the file, so a value written is what the next
// read finds. Defaults are computed at each read and never written back. A write that fails is
// reported (warning in the log and a message box), not dropped silently.

#include "core/text/ini_file.h"

#include <QString>

// Where the start-up found its folders (implemented by the start-up data module).
class ConfigFolders
{
public:
    virtual ~ConfigFolders() = default;
    // The configuration folder; empty when the settings cache has none.
    virtual QString GetConfigPath() const = 0;
    // The data and template folders; empty when they do not exist.
    virtual QString GetDataPath() const = 0;
    virtual QString GetTemplatePath() const = 0;
};

class TConfigManager
{
public:
    static constexpr int kSelectedLastUsed = 10;
    static constexpr int kSelectedWorkspace = 20;

    // An empty name gives the default file: the program's name with ".ini" in the configuration
    // folder, or, when there is none, in $XDG_CONFIG_HOME/QUELT. `folders` must outlive this.
    TConfigManager(const QString& f_IniFileName, const ConfigFolders& folders);

    const QString& FileName() const { return _IniFileName; }

    QString Culture() const;
    void setCulture(const QString& value);
    QString WorkDirectory() const;
    void setWorkDirectory(const QString& value);
    QString TemplateDirectory() const;
    void setTemplateDirectory(const QString& value);
    QString LastDirectory() const;
    void setLastDirectory(const QString& value);
    // LastDirectory, or WorkDirectory when the selected-directory setting is 20.
    QString ChosenDirectory() const;

    // 10 (the last used folder) or 20 (the workspace); any other stored value reads as 10.
    int ReadSelectedDirectory() const;
    void WriteSelectedDirectory(int value);

private:
    QString LoadString(const QString& section, const QString& key, const QString& def) const;
    bool SaveString(const QString& section, const QString& key, const QString& value);
    int LoadInteger(const QString& section, const QString& key, int def) const;
    bool SaveInteger(const QString& section, const QString& key, int value);
    // Raises EIniFileException when the file has no folder or it cannot be created.
    void requireFolder() const;
    // Shows and logs a write that failed.
    void reportFailure(const QString& line) const;

    const ConfigFolders& folders_;
    QString _IniFileName;
    IniFile _IniFile;
};

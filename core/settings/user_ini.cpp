/*
 * Keeps user preferences in an INI file whose name is fixed when the manager is constructed. The
 * property methods pass through one load and one save helper per value type, which also write the
 * trace lines. Reads fall back to a default, while saves first make sure the folder exists and
 * turn an exception into a report and a false. The folder defaults come from the ConfigFolders
 * object at the moment of the read, so they follow later changes there although the file name does
 * not.
 */
#include "core/settings/user_ini.h"

#include "core/platform/debug_output.h"
#include "core/platform/dialog_service.h"
#include "core/platform/environment.h"
#include "core/platform/special_folders.h"
#include "core/text/file_paths.h"

#include <QDir>

namespace {

const QString kMain = QStringLiteral("Main");

// With the configuration folder /home/u/cfg and a program called tool, the result is
// /home/u/cfg/tool.ini. An empty result means that neither folder is known; loads then give their
// defaults and saves fail.
QString defaultFileName(const ConfigFolders& folders)
{
    const QString name =
        ChangeFileExt(ExtractFileName(environment().programPath()), QStringLiteral(".ini"));
    QString folder = folders.GetConfigPath();
    if (folder.isEmpty()) {
        // No configuration folder: never the current folder, but the user's configuration.
        const QString roaming = RoamingAppDataFolder();
        folder = roaming.isEmpty() ? QString() : PathJoin(roaming, QStringLiteral("QUELT"));
    }
    return folder.isEmpty() ? QString() : PathJoin(ExcludeTrailingPathDelimiter(folder), name);
}

void trace(const QString& text)
{
    DebugOutput(DebugArea::Settings, text);
}

} // namespace

// Members are initialised in the order of their declaration, so _IniFileName must stay declared
// before _IniFile, which is built from it. An explicit name is taken as it is, without adding a
// folder.
TConfigManager::TConfigManager(const QString& f_IniFileName, const ConfigFolders& folders)
    : folders_(folders),
      _IniFileName(f_IniFileName.isEmpty() ? defaultFileName(folders) : f_IniFileName),
      _IniFile(_IniFileName)
{
    trace(QStringLiteral("Created ini file at: %1").arg(_IniFileName));
}

QString TConfigManager::LoadString(const QString& section, const QString& key,
                                   const QString& def) const
{
    // With no file name the INI object is not asked at all and the default is returned, so reading
    // works without a folder.
    const QString value = _IniFileName.isEmpty() ? def : _IniFile.ReadString(section, key, def);
    trace(QStringLiteral("Loaded Value %1->%2 with value %3 (Default = %4)")
              .arg(section, key, value, def));
    return value;
}

int TConfigManager::LoadInteger(const QString& section, const QString& key, int def) const
{
    const int value = _IniFileName.isEmpty() ? def : _IniFile.ReadInteger(section, key, def);
    // The first call fills %1 and %2 with the texts, and the two numbers then take %3 and %4.
    trace(QStringLiteral("Loaded Value %1->%2 with value %3 (Default = %4)")
              .arg(section, key)
              .arg(value)
              .arg(def));
    return value;
}

// The property setters ignore the result, since the user has already been told of a failure by
// then; the trace line appears only after a write that did not throw.
bool TConfigManager::SaveString(const QString& section, const QString& key, const QString& value)
{
    try {
        // Inside the try, so that a missing folder is reported the same way as a failed write.
        requireFolder();
        _IniFile.WriteString(section, key, value);
    } catch (const std::exception& e) {
        reportFailure(QStringLiteral("Failed Saving Value %1->%2 with value %3 due to: %4")
                          .arg(section, key, value, QString::fromUtf8(e.what())));
        return false;
    }
    trace(QStringLiteral("Saved Value %1->%2 with value %3").arg(section, key, value));
    return true;
}

bool TConfigManager::SaveInteger(const QString& section, const QString& key, int value)
{
    try {
        // Must come before the write, because the folder of a default file may not exist yet at
        // the first save.
        requireFolder();
        _IniFile.WriteInteger(section, key, value);
    } catch (const std::exception& e) {
        reportFailure(QStringLiteral("Failed Saving Value %1->%2 with value %3 due to: %4")
                          .arg(section, key)
                          .arg(value)
                          .arg(QString::fromUtf8(e.what())));
        return false;
    }
    trace(QStringLiteral("Saved Value %1->%2 with value %3").arg(section, key).arg(value));
    return true;
}

// Called by the save helpers and not by the loads, so that merely reading a preference creates
// nothing on disk.
void TConfigManager::requireFolder() const
{
    if (_IniFileName.isEmpty())
        throw EIniFileException("The user INI has no folder");
    const QString folder = ExtractFileDir(_IniFileName);
    // A bare name such as my.ini has no folder part, and nothing needs creating then. mkpath makes
    // missing parent folders too and succeeds on an existing one.
    if (!folder.isEmpty() && !QDir().mkpath(folder))
        throw EIniFileException("Cannot create the folder \"" + folder.toStdString() + "\"");
}

void TConfigManager::reportFailure(const QString& line) const
{
    // noquote keeps the text free of the quotation marks and escapes that QDebug puts around a
    // QString. The box adds the file name on a second line, which the log line does not carry.
    qCWarning(debugCategory(DebugArea::Settings)).noquote() << line;
    showMessageText(line + QStringLiteral("\n") + _IniFileName, MessageIcon::Warning);
}

QString TConfigManager::Culture() const
{
    return LoadString(kMain, QStringLiteral("Culture"), QStringLiteral("en-US"));
}

void TConfigManager::setCulture(const QString& value)
{
    SaveString(kMain, QStringLiteral("Culture"), value);
}

QString TConfigManager::WorkDirectory() const
{
    // The default is the data folder, which may be empty, so callers must be ready for an empty
    // path.
    return LoadString(kMain, QStringLiteral("WorkDirectory"), folders_.GetDataPath());
}

void TConfigManager::setWorkDirectory(const QString& value)
{
    SaveString(kMain, QStringLiteral("WorkDirectory"), value);
}

QString TConfigManager::TemplateDirectory() const
{
    return LoadString(kMain, QStringLiteral("TemplateDirectory"), folders_.GetTemplatePath());
}

void TConfigManager::setTemplateDirectory(const QString& value)
{
    SaveString(kMain, QStringLiteral("TemplateDirectory"), value);
}

QString TConfigManager::LastDirectory() const
{
    return LoadString(kMain, QStringLiteral("LastDirectory"), folders_.GetDataPath());
}

void TConfigManager::setLastDirectory(const QString& value)
{
    SaveString(kMain, QStringLiteral("LastDirectory"), value);
}

QString TConfigManager::ChosenDirectory() const
{
    // The choice is read from the file at each call. A stored 20 gives the work directory; a
    // missing entry counts as 10 and gives the last directory.
    return ReadSelectedDirectory() == kSelectedWorkspace ? WorkDirectory() : LastDirectory();
}

int TConfigManager::ReadSelectedDirectory() const
{
    const int value = LoadInteger(kMain, QStringLiteral("SelectedDirectory"), kSelectedLastUsed);
    // Narrows the result to the two known values, so callers can compare with one constant: a
    // stored 15 comes back as 10.
    return value == kSelectedWorkspace ? kSelectedWorkspace : kSelectedLastUsed;
}

void TConfigManager::WriteSelectedDirectory(int value)
{
    // The number is stored unchanged; the narrowing happens on reading.
    SaveInteger(kMain, QStringLiteral("SelectedDirectory"), value);
}

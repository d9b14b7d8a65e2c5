/*
 * Keeps the program's folder settings and turns them into real folders on disk. The fields hold
 * unresolved texts, such as a variable name and relative folder names, which loadValues and
 * saveValues move between the fields and the current access manager. The folder getters resolve
 * these texts anew at every call and create the folder if it is missing. When no settings can be
 * loaded, NoSettingsFound runs the installed wizard or, without one, falls back to standard
 * settings for the session.
 */
#include "core/settings/app_config.h"

#include "core/model/records.h"
#include "core/platform/environment.h"
#include "core/platform/special_folders.h"
#include "core/text/file_paths.h"
#include "core/text/format.h"

#include <QDir>
#include <QFileInfo>
#include <initializer_list>
#include <utility>

namespace {

// Holds the one hook of the process. As a function-local static it is constructed at the first
// call, so installing a hook does not depend on the initialisation order of other source files.
TConfigWizardHook& installedWizard()
{
    static TConfigWizardHook hook;
    return hook;
}

// Takes one placeholder, the section. The registry access manager fills in the key path instead,
// and also uses this text when a key cannot be opened for writing.
const QString kSectionTemplate = QStringLiteral(
    "Es ist ein Fehler beim Laden der Einstellungen aufgetreten!\r\n\r\nIn der "
    "Konfigurationsdatei konnte die Sektion\r\n\r\n%s\r\n\r\nnicht geöffnet werden!");
// Takes two placeholders, section and then value name, in the order in which requireValue supplies
// them.
const QString kValueTemplate = QStringLiteral(
    "Es ist ein Fehler beim Laden der Einstellungen aufgetreten!\r\n\r\nIn der "
    "Konfigurationsdatei konnte in der Sektion\r\n\r\n%s\r\n\r\nder Wert\r\n\r\n%s\r\n\r\nnicht "
    "gefunden werden!");
const QString kStreamKindText = QStringLiteral(
    "Es ist ein Fehler beim Laden der Einstellungen aufgetreten!\r\n\r\nDie Einstellungen "
    "liegen in einem Format vor, das dieses Programm nicht lesen kann.");

// These names are shared by loadValues and saveValues. Changing one makes existing stores fail to
// load, since a value missing under the new name raises an exception.
const QString kBaseDirectorySource = QStringLiteral("BaseDirectorySource");
const QString kBaseDirectory = QStringLiteral("BaseDirectory");
const QString kConfigDirectory = QStringLiteral("ConfigDirectory");
const QString kDataDirectory = QStringLiteral("DataDirectory");
const QString kTemplateDirectory = QStringLiteral("TemplateDirectory");
const QString kDefaultsDirectory = QStringLiteral("DefaultsDirectory");
const QString kExportDirectory = QStringLiteral("ExportDirectory");
const QString kDirectoryAutoUpdate = QStringLiteral("DirectoryAutoUpdate");
const QString kDirectoryHistory = QStringLiteral("DirectoryHistory");

// The variables a base folder may come from, in the order they are tried.
const QString kBaseVariables[] = {QStringLiteral("MKESTRABASE"), QStringLiteral("APPDATA"),
                                  QStringLiteral("HOME")};

QString programParent()
{
    return ParentPath(ProgramFolder());
}

// What a stored source names: the parent of the program's folder for "-", else the variable's
// value when it is an absolute path; empty otherwise.
QString resolveSource(const QString& source)
{
    if (source == TAppConfig::kProgramParent)
        return programParent();
    if (source.isEmpty())
        return QString();
    // A relative value is treated like an unset variable, because it would otherwise depend on the
    // current working directory. Whether the folder exists is not checked here; firstBaseVariable
    // does that itself.
    const QString value = GetEnvironmentVariable(source);
    return QDir::isAbsolutePath(value) ? value : QString();
}

// The first base variable that names an existing folder.
QString firstBaseVariable()
{
    // Returns the variable's name, not its value, so that the stored setting follows the variable
    // when its value changes. With MKESTRABASE unset and APPDATA naming no existing folder, an
    // existing HOME folder gives "HOME".
    for (const QString& name : kBaseVariables) {
        if (!resolveSource(name).isEmpty() && DirectoryExists(resolveSource(name)))
            return name;
    }
    // Empty tells the caller that no variable was usable and that the program's parent folder has
    // to serve.
    return QString();
}

// Returns the folder unchanged once it exists, so getters can wrap their result in it. Raises
// EDirectoryError when it cannot be created.
QString ensureFolder(const QString& folder)
{
    // mkpath also creates missing parent folders. The second existence check makes sure that a
    // reported success left a folder that can be found.
    if (!DirectoryExists(folder) && !(QDir().mkpath(folder) && DirectoryExists(folder)))
        throw EDirectoryError(QStringLiteral("Der Ordner %1 kann nicht angelegt werden.")
                                  .arg(QDir::toNativeSeparators(folder))
                                  .toStdString());
    return folder;
}

} // namespace

// Joins two paths, with an absolute second path winning: "/srv" and "/data" give "/data", while
// "/srv" and "data" are joined. This lets a stored folder setting lie outside the base folder.
QString CombinePath(const QString& AFirst, const QString& ASecond)
{
    // Null characters are rejected before the shortcuts below, so even a path that would be
    // returned alone is checked.
    if (AFirst.contains(QChar(0)) || ASecond.contains(QChar(0)))
        throw std::invalid_argument("Illegal characters in path.");
    if (AFirst.isEmpty())
        return ASecond;
    if (ASecond.isEmpty())
        return AFirst;
    if (QDir::isAbsolutePath(ASecond))
        return ASecond;
    return PathJoin(AFirst, ASecond);
}

// Locating the settings is part of construction, so an exception that escapes Locate leaves no
// TAppConfig object behind.
TAppConfig::TAppConfig()
{
    Locate();
}

// Supplies a fixed name, the program's file name without its folder and extension, and the version
// as three numbers joined by dots, for example 1.2.3.
TConfigNames TAppConfig::GetConfigNames() const
{
    const QString program = ExtractFileName(environment().programPath());
    return {QStringLiteral("QUELT"), Format(QStringLiteral("%0:s"), {ChangeFileExt(program, {})}),
            Format(QStringLiteral("%0:d.%1:d.%2:d"),
                   {kProgramVersionMajor, kProgramVersionMinor, kProgramVersionBuild})};
}

// Falls back without altering the stored source: if its variable is unset today, another folder is
// used, and the stored one applies again once the variable resolves.
QString TAppConfig::BaseDirectorySource() const
{
    const QString source = resolveSource(FBaseDirectorySource);
    if (!source.isEmpty())
        return source;
    const QString fallback = firstBaseVariable();
    return fallback.isEmpty() ? programParent() : resolveSource(fallback);
}

// With source "HOME", its value "/home/u" and FBaseDirectory "QUELT", this yields the QUELT folder
// below "/home/u". An absolute FBaseDirectory makes the source irrelevant.
QString TAppConfig::BaseDirectory() const
{
    return ensureFolder(CombinePath(BaseDirectorySource(), FBaseDirectory));
}

// Resolving the base creates it as well, even when AName is absolute and the result lies
// elsewhere. An empty AName gives the base folder itself.
QString TAppConfig::folderBelowBase(const QString& AName) const
{
    return ensureFolder(CombinePath(BaseDirectory(), AName));
}

QString TAppConfig::ConfigDirectory() const
{
    return folderBelowBase(FConfigDirectory);
}

QString TAppConfig::DataDirectory() const
{
    return folderBelowBase(FDataDirectory);
}

QString TAppConfig::TemplateDirectory() const
{
    return folderBelowBase(FTemplateDirectory);
}

QString TAppConfig::DefaultsDirectory() const
{
    return folderBelowBase(FDefaultsDirectory);
}

QString TAppConfig::ExportDirectory() const
{
    return folderBelowBase(FExportDirectory);
}

void TAppConfig::loadValues()
{
    TCustomAccessManager& access = AccessManager();
    // The section must be selected before any read, as the reads pass only value names. The first
    // missing value ends the load with an exception; fields read before it keep their new contents
    // and later ones their old.
    access.InitReadLocation(kSection, kSectionTemplate);
    FBaseDirectorySource = access.ReadString(kBaseDirectorySource, kValueTemplate);
    FBaseDirectory = access.ReadString(kBaseDirectory, kValueTemplate);
    FConfigDirectory = access.ReadString(kConfigDirectory, kValueTemplate);
    FDataDirectory = access.ReadString(kDataDirectory, kValueTemplate);
    FTemplateDirectory = access.ReadString(kTemplateDirectory, kValueTemplate);
    FDefaultsDirectory = access.ReadString(kDefaultsDirectory, kValueTemplate);
    FExportDirectory = access.ReadString(kExportDirectory, kValueTemplate);
    FDirectoryAutoUpdate = access.ReadInteger(kDirectoryAutoUpdate, kValueTemplate);
    FDirectoryHistory = access.ReadInteger(kDirectoryHistory, kValueTemplate);
}

// Writes the raw field texts, not the resolved folders, so variable names and relative paths
// survive a round trip. A payload store still needs the access manager's SaveToFile afterwards.
void TAppConfig::saveValues()
{
    TCustomAccessManager& access = AccessManager();
    access.InitWriteLocation(kSection, kSectionTemplate);
    access.WriteString(kBaseDirectorySource, FBaseDirectorySource);
    access.WriteString(kBaseDirectory, FBaseDirectory);
    access.WriteString(kConfigDirectory, FConfigDirectory);
    access.WriteString(kDataDirectory, FDataDirectory);
    access.WriteString(kTemplateDirectory, FTemplateDirectory);
    access.WriteString(kDefaultsDirectory, FDefaultsDirectory);
    access.WriteString(kExportDirectory, FExportDirectory);
    access.WriteInteger(kDirectoryAutoUpdate, FDirectoryAutoUpdate);
    access.WriteInteger(kDirectoryHistory, FDirectoryHistory);
}

// Never returns data: every call raises the save exception, the counterpart of LoadFromStream.
QByteArray TAppConfig::SaveToStream()
{
    throw ESaveConfigException(QStringLiteral("Die Einstellungen können in diesem Format nicht "
                                              "gespeichert werden."));
}

void TAppConfig::LoadFromStream(const QByteArray& /*AData*/)
{
    // A store of this kind cannot be read: a failed load, so the wizard follows.
    throw ELoadConfigException(kStreamKindText);
}

void TAppConfig::NoSettingsFound(bool /*AFlag*/)
{
    RunConfigWizard(*this);
}

// Completes the settings without discarding usable ones: a source that resolves and folder texts
// that are not empty are kept.
void TAppConfig::ApplyStandardSettings()
{
    if (resolveSource(FBaseDirectorySource).isEmpty()) {
        FBaseDirectorySource = firstBaseVariable();
        if (FBaseDirectorySource.isEmpty())
            FBaseDirectorySource = kProgramParent;
    }
    const auto fill = [](QString& field, const QString& value) {
        if (field.isEmpty())
            field = value;
    };
    fill(FBaseDirectory, QStringLiteral("QUELT"));
    fill(FConfigDirectory, QStringLiteral("conf"));
    fill(FDataDirectory, QStringLiteral("data"));
    // Must follow the filling of FDataDirectory, and the defaults folder that of FConfigDirectory,
    // because the nested names build on them. A data folder already set to "mydata" thus gets its
    // template and export folders below "mydata".
    fill(FTemplateDirectory, PathJoin(FDataDirectory, QStringLiteral("template")));
    fill(FDefaultsDirectory, PathJoin(FConfigDirectory, QStringLiteral("defaults")));
    fill(FExportDirectory, PathJoin(FDataDirectory, QStringLiteral("export")));
    // These getters are called for their side effect of creating the folders. If one fails,
    // EDirectoryError leaves here and the two numbers below stay unset.
    ConfigDirectory();
    DataDirectory();
    DefaultsDirectory();
    ExportDirectory();
    TemplateDirectory();
    // Unlike the folder texts, these two are overwritten even if they held other values.
    FDirectoryAutoUpdate = 1;
    FDirectoryHistory = 10;
}

// Returns the previous hook, so a caller can install its own for a while and put the old one back.
TConfigWizardHook installConfigWizard(TConfigWizardHook AHook)
{
    return std::exchange(installedWizard(), std::move(AHook));
}

void RunConfigWizard(TAppConfig& AConfig)
{
    // An empty hook tests false, so a program without an installed wizard behaves as if the user
    // had cancelled it.
    if (const TConfigWizardHook& wizard = installedWizard())
        wizard(AConfig);
    else
        CancelConfigWizard(AConfig);
}

void CancelConfigWizard(TAppConfig& AConfig)
{
    // Moves the configuration location to the session before the standard settings are loaded.
    AConfig.ConfigLocManager().SetConfigLocation(cloSession, cltDefault);
    AConfig.LoadStandardSettings();
}

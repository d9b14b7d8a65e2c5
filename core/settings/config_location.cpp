/*
 * Finds the settings store in use, builds the path or key of each location, and moves or deletes
 * stores. The constructor scans the locations once and keeps the result as a pair of location and
 * kind, which the path, the display text and the owner's load and save code all read. A move sets
 * this pair first, lets the owner save through it, and removes the old store only after that save
 * succeeded. Deletion takes separate routes for files, the payload in the program file and
 * registry keys, and its exceptions end in the debug log.
 */
#include "core/settings/config_location.h"

#include "core/platform/debug_output.h"
#include "core/platform/environment.h"
#include "core/platform/special_folders.h"
#include "core/platform/trash.h"
#include "core/settings/exe_data_stream.h"
#include "core/text/file_paths.h"

#include <QDir>
#include <QFile>
#include <exception>

namespace {

bool isFileKind(TInternalConfigLocationType kind)
{
    return kind == icltXml || kind == icltINI || kind == icltFile;
}

// The program file is left out on purpose: its store path is the program itself, which
// deleteFileStore() would otherwise remove.
bool hasFileStore(TConfigLocation location)
{
    return location == cloAppDir || location == cloLocalAppData || location == cloRoamingAppData ||
           location == cloAllUserAppData;
}

bool isRegistry(TConfigLocation location)
{
    return location == cloRegistryCurUser || location == cloRegistryAllUsers;
}

QString specialFolder(TConfigLocation location)
{
    switch (location) {
    case cloLocalAppData:
        return LocalAppDataFolder();
    case cloRoamingAppData:
        return RoamingAppDataFolder();
    case cloAllUserAppData:
        return AllUsersAppDataFolder();
    default:
        return QString();
    }
}

// Removes an empty folder; false when it is not there, not empty or cannot go.
bool removeEmptyFolder(const QString& folder)
{
    return DirectoryExists(folder) && QDir().rmdir(folder);
}

} // namespace

// Texts ending in a colon and a space are completed with a path by AsString(); those for cloNone
// and cloSession stand alone.
QString ConfigLocationText(TConfigLocation ALocation)
{
    switch (ALocation) {
    case cloNone:
        return QStringLiteral("Keine Einstellungen vorhanden");
    case cloSession:
        return QStringLiteral("Arbeitsspeicher - Einstellungen gelten nur für die Sitzung");
    case cloAppDir:
        return QStringLiteral("Anwendungsverzeichnis: ");
    case cloAppExe:
        return QStringLiteral("Eigene Exe: ");
    case cloLocalAppData:
    case cloRoamingAppData:
    case cloAllUserAppData:
        return QStringLiteral("Anwendungsdatenverzeichnis: ");
    case cloRegistryCurUser:
        return QStringLiteral("Registry - aktueller Benutzer: ");
    case cloRegistryAllUsers:
        return QStringLiteral("Registry - alle Benutzer: ");
    }
    return QString();
}

TInternalConfigLocationType DefaultLocationType(TConfigLocation ALocation)
{
    if (ALocation == cloSession)
        return icltMem;
    // This range test depends on the numbering of the enum: 2 to 6 are the locations that hold
    // files or the payload, 7 and 8 the registry. A new location has to fit into that order.
    if (ALocation >= cloAppDir && ALocation <= cloAllUserAppData)
        return icltINI;
    if (isRegistry(ALocation))
        return icltRegistry;
    return icltNone;
}

RegistryRoot LocationRootKey(TConfigLocation ALocation)
{
    return ALocation == cloRegistryAllUsers ? RegistryRoot::LocalMachine
                                            : RegistryRoot::CurrentUser;
}

TConfigLocationManager::TConfigLocationManager(TConfigStoreOwner& AConfigManager)
    : FConfigManager(AConfigManager)
{
    chooseStore();
}

// Only INI and stream are reported by name. Registry, session and no store give cltDefault, which
// SetConfigLocation() turns back into the same kind through DefaultLocationType().
TConfigLocationType TConfigLocationManager::LocationType() const
{
    switch (FConfigLocationType) {
    case icltINI:
        return cltIniFile;
    case icltFile:
        return cltFileStream;
    default:
        return cltDefault;
    }
}

QString TConfigLocationManager::StorePath(TConfigLocation ALocation,
                                          TInternalConfigLocationType AKind) const
{
    const TConfigNames names = FConfigManager.GetConfigNames();
    // With the base name "ApplicationConfig" and the config name "7" this gives
    // "ApplicationConfig7.ini" for the INI kind and "ApplicationConfig7.data" for every other
    // kind.
    const QString fileName = FConfigManager.GetConfigFileBaseName() + names.ConfigName +
                             (AKind == icltINI ? QStringLiteral(".ini") : QStringLiteral(".data"));
    if (ALocation == cloAppDir)
        return PathJoin(ProgramFolder(), fileName);
    if (ALocation == cloAppExe)
        return environment().programPath();
    // The key has no leading backslash; StoreExists() adds one itself. Passing the three names in
    // one arg() call keeps a percent sign in a name from being taken for a placeholder.
    if (isRegistry(ALocation))
        return QStringLiteral("Software\\%1\\%2\\%3")
            .arg(names.Company, names.Product, names.ConfigName);
    const QString folder = specialFolder(ALocation);
    // Never a path relative to the working folder.
    if (folder.isEmpty())
        return QString();
    return PathJoin(PathJoin(PathJoin(folder, names.Company), names.Product), fileName);
}

// An empty payload and one that cannot be read both give no value. The error is only logged, so
// the scan at start goes on to the next location.
std::optional<char> TConfigLocationManager::payloadFirstByte() const
{
    try {
        TZqExeDataStream stream(true, kExeDataSignature);
        char first = 0;
        if (stream.Read(&first, 1) == 1)
            return first;
    } catch (const EExeDataStreamError& e) {
        DebugOutput(DebugArea::Settings, QString::fromStdString(e.what()));
    }
    return std::nullopt;
}

bool TConfigLocationManager::StoreExists(TConfigLocation ALocation,
                                         TInternalConfigLocationType AKind) const
{
    if (AKind == icltINI || AKind == icltFile) {
        if (ALocation == cloAppExe) {
            const std::optional<char> first = payloadFirstByte();
            if (!first)
                return false;
            // The payload has no file extension, so its first byte tells the kind: "[Directories]"
            // begins with a bracket and is INI, a first byte of 5 means stream. A payload starting
            // with "<" matches neither kind, and the scan passes over it.
            return AKind == icltINI ? *first == '[' : *first != '<' && *first != '[';
        }
        return hasFileStore(ALocation) && FileExists(StorePath(ALocation, AKind));
    }
    if (AKind == icltRegistry && isRegistry(ALocation)) {
        const Registry registry(LocationRootKey(ALocation), true);
        return registry.KeyExists(QLatin1Char('\\') + StorePath(ALocation, AKind));
    }
    return false;
}

void TConfigLocationManager::chooseStore()
{
    // The numeric order of the enum is the order of precedence, so renumbering it would change
    // which store wins. A file in the program folder (2) hides a registry key of the current user
    // (7).
    for (int value = cloAppDir; value <= cloRegistryAllUsers; ++value) {
        const auto location = TConfigLocation(value);
        if (isRegistry(location)) {
            if (StoreExists(location, icltRegistry)) {
                FConfigLocation = location;
                FConfigLocationType = icltRegistry;
                return;
            }
            continue;
        }
        // The stream kind wins over an INI file at the same place.
        for (const TInternalConfigLocationType kind : {icltFile, icltINI}) {
            if (StoreExists(location, kind)) {
                FConfigLocation = location;
                FConfigLocationType = kind;
                return;
            }
        }
    }
    FConfigLocation = cloNone;
    FConfigLocationType = icltNone;
}

QString TConfigLocationManager::AsString(bool AWithLineBreak) const
{
    QString text = ConfigLocationText(FConfigLocation);
    // cloNone and cloSession have no path to show. When the system cannot name the folder the path
    // is empty, and the text ends after its colon.
    if (FConfigLocation >= cloAppDir && FConfigLocation <= cloRegistryAllUsers) {
        if (AWithLineBreak)
            text += QStringLiteral("\r\n");
        text += StorePath();
    }
    return text;
}

bool TConfigLocationManager::SetConfigLocation(TConfigLocation ALocation,
                                               TConfigLocationType ALocationType)
{
    // The old pair is remembered here because the next steps overwrite it, and it is needed to
    // find the old store after the save.
    const TConfigLocation oldLocation = FConfigLocation;
    const TInternalConfigLocationType oldKind = FConfigLocationType;
    // Has to be set before the save: SaveCurrentSettings() asks this object for location, kind and
    // path, and would otherwise write to the old place.
    FConfigLocation = ALocation;
    // Only the file locations have a choice of kind.
    const TConfigLocationType requested =
        ALocation >= cloAppDir && ALocation <= cloAllUserAppData ? ALocationType : cltDefault;
    // A kind requested for a location outside the file range has been replaced by cltDefault:
    // cltFileStream for the current user's registry ends as icltRegistry.
    switch (requested) {
    case cltIniFile:
        FConfigLocationType = icltINI;
        break;
    case cltFileStream:
        FConfigLocationType = icltFile;
        break;
    case cltDefault:
        FConfigLocationType = DefaultLocationType(ALocation);
        break;
    case cltXmlFile:
        break;
    }
    const bool saved = FConfigManager.SaveCurrentSettings();
    // Changing from ".ini" to ".data" in the program folder keeps the location but changes the
    // kind, so the old ".ini" goes. Saving again with the same pair removes nothing.
    if (saved && oldLocation != cloNone &&
        (oldLocation != FConfigLocation || oldKind != FConfigLocationType)) {
        if (FLoadFailed)
            retireFailedStore(oldLocation, oldKind, ALocation);
        else
            DeleteStore(oldLocation, oldKind);
    }
    // The unreadable store has been left or overwritten by now, so later moves delete their old
    // store in the ordinary way.
    if (saved)
        FLoadFailed = false;
    return saved;
}

void TConfigLocationManager::retireFailedStore(TConfigLocation ALocation,
                                               TInternalConfigLocationType AKind,
                                               TConfigLocation ANewLocation)
{
    // A file the user might still rescue goes to the trash, whatever the new location is.
    if (isFileKind(AKind) && hasFileStore(ALocation)) {
        deleteFileStore(StorePath(ALocation, AKind), true);
        return;
    }
    // Rewriting the program file (and restarting) or dropping a key is no way to end a
    // cancelled set-up: the store stays and is reported again at the next start.
    if (ANewLocation != cloSession)
        DeleteStore(ALocation, AKind);
}

// Combinations that do not fit, such as cloNone or cloSession with their kinds, match no branch
// and do nothing. Exceptions stop here, so SetConfigLocation() still reports the successful save
// when the old store cannot be removed.
void TConfigLocationManager::DeleteStore(TConfigLocation ALocation,
                                         TInternalConfigLocationType AKind)
{
    try {
        if (isFileKind(AKind) && ALocation == cloAppExe)
            emptyPayload();
        else if (isFileKind(AKind) && hasFileStore(ALocation))
            deleteFileStore(StorePath(ALocation, AKind), false);
        else if (AKind == icltRegistry && isRegistry(ALocation))
            deleteRegistryStore(ALocation);
    } catch (const std::exception& e) {
        DebugOutput(DebugArea::Settings,
                    QStringLiteral("Deleting the settings store failed: %1").arg(e.what()));
    }
}

void TConfigLocationManager::emptyPayload() const
{
    // Without a payload there is nothing to empty, and no reason to rewrite and restart.
    if (!payloadFirstByte())
        return;
    // Reached only when at least one byte could be read; a payload that raised an error counts as
    // absent and stays untouched.
    TZqExeDataStream stream(false, kExeDataSignature);
    stream.SetSize(0);
    stream.Close();
}

void TConfigLocationManager::deleteFileStore(const QString& APath, bool AToTrash) const
{
    // An empty path comes from a folder the system cannot name; there is nothing to delete and no
    // parent folder to tidy up.
    if (APath.isEmpty())
        return;
    if (FileExists(APath)) {
        const bool gone = AToTrash ? MoveToTrash(APath) : QFile::remove(APath);
        if (!gone) {
            DebugOutput(DebugArea::Settings, QStringLiteral("Cannot remove %1").arg(APath));
            // The file is still in its folder, so trying to remove the folder would be pointless.
            return;
        }
    }
    // Also reached when the file was missing, so empty folders left behind are tidied up. In
    // application data the product folder goes first, and the company folder is tried only if that
    // worked; a folder with anything left in it stays.
    const QString folder = ExtractFileDir(APath);
    if (removeEmptyFolder(folder))
        removeEmptyFolder(ParentPath(folder));
}

void TConfigLocationManager::deleteRegistryStore(TConfigLocation ALocation) const
{
    const TConfigNames names = FConfigManager.GetConfigNames();
    Registry registry(LocationRootKey(ALocation));
    const QString company = QStringLiteral("\\Software\\") + names.Company;
    const QString product = company + QLatin1Char('\\') + names.Product;
    // Only the key of this config name is deleted. With keys "6" and "7" under the product and "7"
    // as the config name, "6" remains and the check below ends the clean-up.
    if (registry.OpenKeyReadOnly(product) && registry.KeyExists(names.ConfigName))
        registry.DeleteKey(product + QLatin1Char('\\') + names.ConfigName);
    // Other versions of the program keep their settings under the product key.
    if (!registry.OpenKeyReadOnly(product) || !registry.GetKeyNames().isEmpty())
        return;
    // The check above left the product key open, so it is closed before being deleted.
    registry.CloseKey();
    registry.DeleteKey(product);
    // The company key may hold other products, so it goes only when removing this product left it
    // without subkeys.
    if (registry.OpenKeyReadOnly(company) && registry.GetKeyNames().isEmpty()) {
        registry.CloseKey();
        registry.DeleteKey(company);
    }
}

/*
 * Carries a settings object through loading, saving and deleting its store: the location manager
 * says where the store is and of which kind, the subclass reads or writes the values. Locate() has
 * to run first, because loading, saving and deleting all use the location manager it creates. INI
 * and registry stores go through an access manager that lives for one operation, while the stream
 * kind passes plain bytes. Failures inside a load or save arrive as exceptions and end as an error
 * window and a false result. Moving a store comes back into SaveCurrentSettings() from
 * SetConfigLocation(), which has switched to the new place by then.
 */
#include "core/settings/app_config_manager.h"

#include "core/settings/config_error_window.h"
#include "core/settings/exe_data_stream.h"
#include "core/text/file_paths.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <span>

namespace {

// Frees the access manager of one load or save, however it ends.
class AccessManagerScope
{
public:
    // Keeps a reference to the owner's pointer, so the scope can be set up while the pointer is
    // still empty and frees whatever is assigned to it later.
    explicit AccessManagerScope(std::unique_ptr<TCustomAccessManager>& manager) : manager_(manager)
    {
    }
    ~AccessManagerScope() { manager_.reset(); }
    AccessManagerScope(const AccessManagerScope&) = delete;
    AccessManagerScope& operator=(const AccessManagerScope&) = delete;

private:
    std::unique_ptr<TCustomAccessManager>& manager_;
};

// A file that cannot be opened raises an exception with its path and the system's reason, which
// LoadCurrentSettings() shows; an empty file simply gives an empty array.
QByteArray readStoreFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ELoadConfigException(
            QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
    return file.readAll();
}

// QSaveFile writes to a temporary file and replaces the target only in commit(), so a short write
// or a full disk leaves the previous store intact.
void writeStoreFile(const QString& path, const QByteArray& data)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
        throw ESaveConfigException(
            QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
}

} // namespace

TAppConfigManager::~TAppConfigManager() = default;

QString TAppConfigManager::GetConfigFileBaseName() const
{
    return QStringLiteral("ApplicationConfig");
}

void TAppConfigManager::Locate()
{
    // The constructor scans for a store at once and asks this object for its names, so the
    // subclass's overrides are already called here.
    FConfigLocManager = std::make_unique<TConfigLocationManager>(*this);
    // Without a store the load is skipped; after a failed load the error window has been shown
    // before NoSettingsFound() runs.
    if (FConfigLocManager->Location() == cloNone || !LoadCurrentSettings())
        NoSettingsFound(true);
}

bool TAppConfigManager::LoadCurrentSettings()
{
    const TInternalConfigLocationType kind = FConfigLocManager->InternalLocationType();
    if (kind == icltNone || kind == icltMem)
        return false;
    try {
        loadFromStore(kind, FConfigLocManager->StorePath());
    } catch (const ELoadConfigException& e) {
        // Marked before Locate() reaches NoSettingsFound(), so a move to another location made
        // from there does not treat the unreadable store like an ordinary old one.
        FConfigLocManager->MarkLoadFailed();
        ShowConfigErrorWin(e.Message());
        return false;
    } catch (const std::runtime_error& e) {
        // A store the platform objects cannot read (a registry value of another type, a
        // payload that cannot be opened) is a failed load too, not the end of the start-up.
        FConfigLocManager->MarkLoadFailed();
        ShowConfigErrorWin(QString::fromStdString(e.what()));
        return false;
    }
    return true;
}

void TAppConfigManager::loadFromStore(TInternalConfigLocationType AKind, const QString& APath)
{
    const bool exe = FConfigLocManager->Location() == cloAppExe;
    AccessManagerScope scope(FAccessManager);
    switch (AKind) {
    case icltINI:
        FAccessManager = std::make_unique<TINIAccessManager>(APath, exe);
        LoadFromIni();
        break;
    case icltFile:
        if (exe) {
            TZqExeDataStream stream(true, kExeDataSignature);
            LoadFromStream(stream.ReadAll());
        } else {
            LoadFromStream(readStoreFile(APath));
        }
        break;
    case icltRegistry:
        FAccessManager = std::make_unique<TRegAccessManager>(
            LocationRootKey(FConfigLocManager->Location()), APath, true);
        LoadFromRegistry();
        break;
    default:
        break;
    }
}

bool TAppConfigManager::SaveCurrentSettings()
{
    const TInternalConfigLocationType kind = FConfigLocManager->InternalLocationType();
    // Having nowhere to write counts as success. SetConfigLocation() relies on this: a change to
    // cloNone or cloSession must report a successful save before the old store is removed.
    if (kind == icltNone || kind == icltMem)
        return true;
    try {
        saveToStore(kind, FConfigLocManager->StorePath());
    } catch (const std::runtime_error& e) {
        // ESaveConfigException, and the write errors of files, registry and program file.
        const auto* config = dynamic_cast<const EConfigException*>(&e);
        ShowConfigErrorWin(config ? config->Message() : QString::fromStdString(e.what()));
        return false;
    }
    return true;
}

void TAppConfigManager::saveToStore(TInternalConfigLocationType AKind, const QString& APath)
{
    const bool exe = FConfigLocManager->Location() == cloAppExe;
    // StorePath() is empty when the system cannot name the application data folder; stopping here
    // keeps the code below from working with an empty path.
    if (APath.isEmpty())
        throw ESaveConfigException(
            QStringLiteral("Der Speicherort der Einstellungen ist auf diesem System unbekannt: ") +
            ConfigLocationText(FConfigLocManager->Location()));
    // The first save into an application data folder has to create the company and product
    // folders. A registry path is no folder, and the program file's folder already exists.
    if (AKind != icltRegistry && !exe) {
        const QString folder = ExtractFileDir(APath);
        if (!QDir().mkpath(folder))
            throw ESaveConfigException(QStringLiteral("Der Ordner %1 kann nicht angelegt werden.")
                                           .arg(QDir::toNativeSeparators(folder)));
    }
    AccessManagerScope scope(FAccessManager);
    switch (AKind) {
    case icltINI:
        FAccessManager = std::make_unique<TINIAccessManager>(APath, exe);
        SaveToIni();
        break;
    case icltFile:
        if (exe) {
            TZqExeDataStream stream(false, kExeDataSignature);
            stream.Write(SaveToStream());
            stream.Close();
        } else {
            writeStoreFile(APath, SaveToStream());
        }
        break;
    case icltRegistry:
        FAccessManager = std::make_unique<TRegAccessManager>(
            LocationRootKey(FConfigLocManager->Location()), APath, false);
        SaveToRegistry();
        break;
    default:
        break;
    }
    // Only INI and registry saves have an access manager; the stream kind has written its bytes
    // already. This must stay inside the scope, which frees the manager on return.
    if (FAccessManager)
        FAccessManager->SaveToFile(APath, exe);
}

void TAppConfigManager::DeleteCurrentSettings()
{
    // With cloNone the save step writes nothing and succeeds, after which SetConfigLocation()
    // removes the store that was in use.
    FConfigLocManager->SetConfigLocation(cloNone, cltDefault);
}

void TAppConfigManager::DeleteAllSettings()
{
    for (int value = cloAppDir; value <= cloAllUserAppData; ++value) {
        const auto location = TConfigLocation(value);
        // The payload is emptied once, whatever its kind.
        static constexpr TInternalConfigLocationType kPayloadKinds[] = {icltINI};
        static constexpr TInternalConfigLocationType kFileKinds[] = {icltXml, icltINI, icltFile};
        const std::span<const TInternalConfigLocationType> kinds =
            location == cloAppExe ? std::span<const TInternalConfigLocationType>(kPayloadKinds)
                                  : std::span<const TInternalConfigLocationType>(kFileKinds);
        // DeleteStore() logs exceptions instead of passing them on, so one store that cannot be
        // removed does not stop the loop.
        for (const TInternalConfigLocationType kind : kinds)
            FConfigLocManager->DeleteStore(location, kind);
    }
    FConfigLocManager->DeleteStore(cloRegistryCurUser, icltRegistry);
    FConfigLocManager->DeleteStore(cloRegistryAllUsers, icltRegistry);
    // Leaves the location at cloNone, so a later SaveCurrentSettings() writes nothing and does not
    // bring a store back.
    DeleteCurrentSettings();
}

#pragma once
// Where a settings store can live and in which kind, how the store in use is found at start,
// and how settings move from one location to another. The paths are made from the names of
// the settings manager that owns the location manager (base name, company, product, config
// name). Precedence at start: program folder, program file, local, roaming and all-users
// application data, current user's registry, local machine's registry.

#include "core/platform/registry.h"

#include <QString>
#include <cstdint>
#include <optional>

enum TConfigLocation : std::uint8_t {
    cloNone = 0,
    cloSession = 1,
    cloAppDir = 2,
    cloAppExe = 3,
    cloLocalAppData = 4,
    cloRoamingAppData = 5,
    cloAllUserAppData = 6,
    cloRegistryCurUser = 7,
    cloRegistryAllUsers = 8,
};

// The kind of store in use.
enum TInternalConfigLocationType : std::uint8_t {
    icltNone = 0,
    icltMem = 1,
    icltXml = 2,
    icltINI = 3,
    icltFile = 4, // a binary stream: the ".data" file or the payload read as a stream
    icltRegistry = 5,
};

// The kind a caller asks for.
enum TConfigLocationType : std::uint8_t {
    cltXmlFile = 0,
    cltIniFile = 1,
    cltFileStream = 2,
    cltDefault = 3,
};

// The location's text, without the path.
QString ConfigLocationText(TConfigLocation ALocation);
// icltMem for the session, icltINI for the file locations, icltRegistry for the registry.
TInternalConfigLocationType DefaultLocationType(TConfigLocation ALocation);
// The local machine's hive for cloRegistryAllUsers, the current user's for every other.
RegistryRoot LocationRootKey(TConfigLocation ALocation);

struct TConfigNames
{
    QString Company;
    QString Product;
    QString ConfigName;
};

// What the location manager asks of the settings object whose store it keeps.
class TConfigStoreOwner
{
public:
    virtual ~TConfigStoreOwner() = default;

    virtual QString GetConfigFileBaseName() const = 0;
    virtual TConfigNames GetConfigNames() const = 0;
    // False when the store could not be written.
    virtual bool SaveCurrentSettings() = 0;
};

class TConfigLocationManager
{
public:
    // Scans the locations and chooses the store.
    explicit TConfigLocationManager(TConfigStoreOwner& AConfigManager);

    TConfigLocation Location() const { return FConfigLocation; }
    TConfigLocationType LocationType() const;
    TInternalConfigLocationType InternalLocationType() const { return FConfigLocationType; }

    // Saves the settings at the new place; when that succeeded, the store at the old place goes
    // (unless it is the one just written). Returns whether the save succeeded.
    bool SetConfigLocation(TConfigLocation ALocation, TConfigLocationType ALocationType);

    // The location's text; for the locations with a store followed (after CR LF when asked)
    // by the store's path for the current kind.
    QString AsString(bool AWithLineBreak) const;

    // The current store's path; empty for a location without a store, or whose folder the
    // system cannot name.
    QString StorePath() const { return StorePath(FConfigLocation, FConfigLocationType); }
    QString StorePath(TConfigLocation ALocation, TInternalConfigLocationType AKind) const;
    bool StoreExists(TConfigLocation ALocation, TInternalConfigLocationType AKind) const;
    // Ignores every failure. A file store's folder goes when it is left empty, then the folder
    // above it; a registry store's product key only when no other version's key is left in it.
    void DeleteStore(TConfigLocation ALocation, TInternalConfigLocationType AKind);

    // The store found at start could not be loaded: a move away from it keeps the user's file
    // (in the trash) instead of deleting it, and a move to the session leaves a store in the
    // program file or the registry as it is.
    void MarkLoadFailed() { FLoadFailed = true; }
    bool LoadFailed() const { return FLoadFailed; }

private:
    void chooseStore();
    void retireFailedStore(TConfigLocation ALocation, TInternalConfigLocationType AKind,
                           TConfigLocation ANewLocation);
    void deleteFileStore(const QString& APath, bool AToTrash) const;
    void deleteRegistryStore(TConfigLocation ALocation) const;
    void emptyPayload() const;
    // The payload's first byte; none when the program file has no payload.
    std::optional<char> payloadFirstByte() const;

    TConfigLocation FConfigLocation = cloNone;
    TInternalConfigLocationType FConfigLocationType = icltNone;
    TConfigStoreOwner& FConfigManager;
    bool FLoadFailed = false;
};

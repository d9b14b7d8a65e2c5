#pragma once
// The settings cache: one SQLite file "settingscache" in the configuration folder that keeps,
// per instrument, the drawing style of every track and the view settings of the diagram, plus a
// few named global settings. Beside the user's tables it holds default tables, refilled at every
// start from the default databases in the defaults folders; a track or instrument without a
// stored style gets its first one from there.
//
// The file is opened and closed around every operation, with UTF-16 text, full synchronous
// writes and normal locking, so no transaction spans two operations and a crash loses at most
// the operation that ran. Tables have no unique keys: one row per key is kept by reading before
// writing. Table names come from a fixed list; every value is bound, never pasted into SQL.
// No error reaches a caller: it goes to the debug output, and reads then give an invalid
// result. Without a configuration folder (IsOn() false) every operation does nothing.

#include "core/model/records.h"

#include <QString>
#include <QStringList>
#include <cstdint>

// An instrument's view settings.
struct RSettings
{
    bool Valid = false; // a row was found
    bool GridTime = false;
    bool GridValues = false;
    bool BlackSheet = false;
};

class TSettingsCache
{
public:
    static inline const QString kFileName = QStringLiteral("settingscache");

    TSettingsCache();
    ~TSettingsCache();
    TSettingsCache(const TSettingsCache&) = delete;
    TSettingsCache& operator=(const TSettingsCache&) = delete;

    // Makes <folder>/settingscache the cache: creates the file with the five tables, or upgrades
    // an older one in place. False (and the cache off) when that fails.
    bool SetUp(const QString& folder);
    // Refills the default tables from every file directly in each existing folder of `folders`,
    // then in the folder named by the global setting "defaultsFolder", files sorted by name.
    // Later rows and files overwrite earlier ones with the same key. A file that is not a
    // readable database is skipped with a line in the debug output.
    void loadStandardDefaults(const QStringList& folders);
    // The cache file; empty when the cache is off.
    QString FileName() const { return fileName_; }
    bool IsOn() const { return !fileName_.isEmpty(); }
    void SwitchOff() { fileName_.clear(); }

    // A track's style; Valid false when none is stored. With loadDefault a style found only in
    // the default table is copied into the user's table and returned.
    TTrackStyle getStyle(const TTOVR_ModuleID& Device, const TTrack& Track, bool loadDefault);
    TTrackStyle getStyle(std::uint32_t DeviceType, std::uint32_t DeviceNumber,
                         std::uint8_t ComponentIndex, std::uint8_t ComponentSubIndex,
                         bool loadDefault);
    // Stores a style: a new row with every column, or an update of an existing one that keeps
    // its stored Visible flag (updateVisible changes that).
    void setStyle(const TTOVR_ModuleID& Device, const TTrack& Track, const TTrackStyle& style);
    void setStyle(std::uint32_t DeviceType, std::uint32_t DeviceNumber, std::uint8_t ComponentIndex,
                  std::uint8_t ComponentSubIndex, const TTrackStyle& style);
    void updateStyle(std::uint32_t DeviceType, std::uint32_t DeviceNumber,
                     std::uint8_t ComponentIndex, std::uint8_t ComponentSubIndex,
                     const TTrackStyle& style);
    // Only the Visible flag of a stored style; nothing when none is stored.
    void updateVisible(const TTOVR_ModuleID& Device, const TTrack& Track, bool visible);

    RSettings getSettings(const TTOVR_ModuleID& Device, bool loadDefault);
    RSettings getSettings(std::uint32_t DeviceType, std::uint32_t DeviceNumber, bool loadDefault);
    void setSettings(const TTOVR_ModuleID& Device, const RSettings& settings);
    void setSettings(std::uint32_t DeviceType, std::uint32_t DeviceNumber,
                     const RSettings& settings);
    void updateSettings(std::uint32_t DeviceType, std::uint32_t DeviceNumber,
                        const RSettings& settings);
    // One flag of stored view settings; nothing when none are stored.
    void updateGridTime(const TTOVR_ModuleID& Device, bool enabled);
    void updateGridValues(const TTOVR_ModuleID& Device, bool enabled);
    void updateBlackSheet(const TTOVR_ModuleID& Device, bool enabled);

    // The text stored under the name, exactly as stored; empty when there is none.
    QString getGlobalSettings(const QString& settingname);
    // Stores the value under the name (one row per name).
    void setGlobalSettings(const QString& settingname, const QString& value);
    void updateGlobalSettings(const QString& settingname, const QString& value);

private:
    void importFile(const QString& filename);

    QString fileName_;
    QString connectionName_; // the cache's connection
    QString defaultsName_;   // the connection of the default database being imported
};

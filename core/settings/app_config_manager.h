#pragma once
// The settings object that finds its store at construction, loads itself from it, saves itself
// into it and hands the first-run decision to its subclass when there is nothing to load. A
// subclass reads and writes its values through AccessManager() and runs Locate() at the end of
// its constructor (a base constructor cannot reach the subclass's overrides).

#include "core/settings/access_managers.h"
#include "core/settings/config_location.h"

#include <QByteArray>
#include <QString>
#include <memory>

class TAppConfigManager : public TConfigStoreOwner
{
public:
    virtual ~TAppConfigManager();

    TAppConfigManager(const TAppConfigManager&) = delete;
    TAppConfigManager& operator=(const TAppConfigManager&) = delete;

    TConfigLocationManager& ConfigLocManager() { return *FConfigLocManager; }
    const TConfigLocationManager& ConfigLocManager() const { return *FConfigLocManager; }

    // False when there was nothing to load or the store could not be read (the error window
    // showed why).
    bool LoadCurrentSettings();
    // False when the store could not be written (the error window showed why).
    bool SaveCurrentSettings() override;
    void LoadStandardSettings() { ApplyStandardSettings(); }
    // Nothing is written and the current store is deleted.
    void DeleteCurrentSettings();
    // The stores of every kind at every location, then no store.
    void DeleteAllSettings();

    QString GetConfigFileBaseName() const override;

protected:
    TAppConfigManager() = default;

    // Creates the location manager (which finds the store) and loads; with nothing to load,
    // NoSettingsFound.
    void Locate();

    // The access manager of the load or save in progress.
    TCustomAccessManager& AccessManager() { return *FAccessManager; }

    virtual void SaveToIni() = 0;
    // The bytes of a store of the stream kind.
    virtual QByteArray SaveToStream() = 0;
    virtual void SaveToRegistry() = 0;
    virtual void LoadFromIni() = 0;
    virtual void LoadFromStream(const QByteArray& AData) = 0;
    virtual void LoadFromRegistry() = 0;
    virtual void NoSettingsFound(bool AFlag) = 0;
    virtual void ApplyStandardSettings() = 0;

private:
    void loadFromStore(TInternalConfigLocationType AKind, const QString& APath);
    void saveToStore(TInternalConfigLocationType AKind, const QString& APath);

    std::unique_ptr<TCustomAccessManager> FAccessManager;
    std::unique_ptr<TConfigLocationManager> FConfigLocManager;
};

#pragma once
// What the main window and its controllers work with but do not own, handed in once by the
// program's start-up (tests assemble their fakes once in a fixture). Every member must outlive
// the window.

#include <QString>

class TDataFileDialogs;
class TInstrumentServices;
class TSettingsCache;
class TViewSettingsStore;

// The application settings window and the handbook of the culture it leaves chosen.
class TApplicationSettings
{
public:
    virtual ~TApplicationSettings() = default;
    // Opens the settings window modally.
    virtual void editConfiguration() = 0;
    // The handbook of the current culture; empty when there is none.
    virtual QString manualPath() = 0;
};

struct TMainWindowContext
{
    // Which data files to open and where to save them.
    TDataFileDialogs& dataFileDialogs;
    // Track styles and global settings; a cache that is off keeps nothing.
    TSettingsCache& settingsCache;
    // The diagrams' grid and background per instrument.
    TViewSettingsStore& viewSettings;
    TApplicationSettings& applicationSettings;
    // The instrument side; its list stays empty until the window's initInstrumentList.
    TInstrumentServices& instruments;
};

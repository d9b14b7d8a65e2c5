#pragma once
// What the main window is given by the program's start-up: the objects it works with but does
// not own. Tests hand in their own.

#include <QString>
#include <functional>

class TDataFileDialogs;
class TInstrumentServices;
class TSettingsCache;
class TViewSettingsStore;

struct TMainWindowServices
{
    // The handbook of the current culture, empty when there is none.
    QString manualPath;
    // Picks the handbook of the culture chosen last (after the settings window changed it).
    std::function<QString()> manualForCulture;

    // Which data files to open and where to save them; none: Open, Folder and Save do nothing.
    TDataFileDialogs* dataFileDialogs = nullptr;
    // Track styles and global settings; none: new tracks get the default styles, nothing kept.
    TSettingsCache* settingsCache = nullptr;
    // The diagrams' grid and background per instrument; none: the defaults, nothing kept.
    TViewSettingsStore* viewSettings = nullptr;
    // Opens the application settings window modally.
    std::function<void()> editConfiguration;
    // The instrument side; without it the window has no instrument list.
    TInstrumentServices* instruments = nullptr;
};

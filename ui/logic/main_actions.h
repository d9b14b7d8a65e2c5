#pragma once
// The actions of the main window: name, caption, hint, category, key combination (an index into
// the shortcut table of the workstation utilities), icon, and where each appears. The window
// builds its menus and toolbar from these tables; an action that appears nowhere but has a key
// combination is added to the window itself, so its shortcut works.

#include <QString>
#include <array>
#include <span>

enum class TActionCategory {
    DeviceControl,
    DataControl,
    SettingsControl,
    FileControl,
    ApplicationControl
};

// True for the three categories that the instrument operations disable.
bool IsInstrumentCategory(TActionCategory category);

struct TMainActionDef
{
    const char* Name;
    const char* Caption; // translated; empty for actions that only have a key combination
    const char* Hint;    // translated; may be empty
    TActionCategory Category;
    int Shortcut;     // index into the shortcut table, -1 for none
    const char* Icon; // name in the icon list ("actions/go-last"); empty for none
};

std::span<const TMainActionDef> MainActions();
// The action of that name; nullptr when there is none.
const TMainActionDef* FindMainAction(const QString& name);

// One entry of a menu or the toolbar: an action with its own caption (accelerator included), or
// a separator (empty name).
struct TMenuEntry
{
    const char* Action;
    const char* Caption;
};

struct TMenuDef
{
    const char* Caption;
    std::span<const TMenuEntry> Entries;
};

std::span<const TMenuDef> MainMenus();
std::span<const TMenuEntry> MainToolbar();

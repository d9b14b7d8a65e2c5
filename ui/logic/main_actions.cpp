/*
 * Holds the main window's actions, menus and toolbar as constant tables and hands them out as
 * spans. The tables are joined by action name: a menu or toolbar entry carries just a name and its
 * own caption, and FindMainAction turns that name into the definition with category, shortcut and
 * icon. An entry's name must therefore match its definition exactly, including irregular case such
 * as "AcStart" or "acPrevfile".
 */
#include "ui/logic/main_actions.h"

#include <algorithm>

namespace {

using C = TActionCategory;

// Shortcut table indexes (workstation utilities).
constexpr int kKeyOpen = 0;
// These are positions in the shortcut table, not key codes. If that table is reordered they must
// change with it, or an action answers to another entry's keys. The numbers left out are not used
// by the actions below.
constexpr int kKeySave = 1;
constexpr int kKeySaveCopy = 2;
constexpr int kKeyHandbook = 5;
constexpr int kKeyNextTab = 12;
constexpr int kKeyPrevTab = 13;
constexpr int kKeyNextFile = 14;
constexpr int kKeyPrevFile = 15;
constexpr int kKeyFullScreen = 17;
constexpr int kKeySettings = 19;

// Reset (clear the memory card), Settings (identification only) and About (no handler) are
// hidden and reachable through no menu, toolbar or key: they are not built.
constexpr TMainActionDef kActions[] = {
    {"AcGetData", "Get Data",
     "Download data from the device and display it. You can either download everything or "
     "restrict the download to a specific time period.",
     C::DataControl, -1, "actions/go-last"},
    {"acDelete", "Delete", "", C::DataControl, -1, "status/image-missing"},
    {"acRecentValues", "Recent Values", "", C::DataControl, -1, "actions/document-print-preview"},
    {"AcStart", "Start", "", C::DeviceControl, -1, "actions/media-playback-start"},
    {"AcStop", "Stop", "", C::DeviceControl, -1, "actions/media-playback-stop"},
    {"acManageUsers", "Manage Users", "", C::DeviceControl, -1, ""},
    {"acUserClear", "Clear Login", "", C::DeviceControl, -1, ""},
    {"acTime", "Time", "", C::SettingsControl, -1, "actions/appointment-new"},
    {"acComponentList", "Components", "", C::SettingsControl, -1, "actions/document-print-preview"},
    {"acOpen", "Open", "", C::FileControl, kKeyOpen, "actions/document-open"},
    {"actFolderOpen", "Folder", "", C::FileControl, -1, "places/folder"},
    {"acSave", "Save", "", C::FileControl, kKeySave, "actions/document-save"},
    {"acSaveAs", "Save Copy", "", C::FileControl, kKeySaveCopy, "actions/document-save-as"},
    {"acExport", "Export", "", C::FileControl, -1, "actions/document-send"},
    {"acPrint", "Print", "", C::FileControl, -1, "actions/document-print"},
    {"acCustomize", "App Settings", "", C::ApplicationControl, kKeySettings,
     "categories/preferences-system"},
    {"acHandbook", "Handbook", "", C::ApplicationControl, kKeyHandbook, ""},
    {"acFullScreen", "", "", C::ApplicationControl, kKeyFullScreen, ""},
    {"acNextFile", "", "", C::ApplicationControl, kKeyNextFile, ""},
    {"acPrevfile", "", "", C::ApplicationControl, kKeyPrevFile, ""},
    {"acNextTab", "", "", C::ApplicationControl, kKeyNextTab, ""},
    {"acPrevTab", "", "", C::ApplicationControl, kKeyPrevTab, ""},
};

// No action has an empty name, so looking up a separator with FindMainAction gives nullptr; code
// that walks the entries has to test for the empty name first.
constexpr TMenuEntry kSeparator{"", ""};

constexpr TMenuEntry kDataMenu[] = {
    {"AcGetData", "Get Data"}, {"acDelete", "&Delete"}, {"acRecentValues", "&Recent Values"}};
// The letter after "&" must stay unique within one menu. Save already takes S, so Save Copy uses
// A.
constexpr TMenuEntry kFileMenu[] = {
    {"acOpen", "&Open"},     {"actFolderOpen", "&Folder"}, kSeparator,
    {"acSave", "&Save"},     {"acSaveAs", "S&ave Copy"},   kSeparator,
    {"acExport", "&Export"}, {"acPrint", "&Print"}};
constexpr TMenuEntry kControlMenu[] = {{"AcStart", "&Start"},
                                       {"AcStop", "S&top"},
                                       {"acManageUsers", "&Manage Users"},
                                       {"acUserClear", "Clear Login"}};
constexpr TMenuEntry kSettingsMenu[] = {{"acTime", "&Time"}, {"acComponentList", "&Components"}};
constexpr TMenuEntry kApplicationMenu[] = {{"acCustomize", "&App Settings"},
                                           {"acHandbook", "Handbook"}};

// Each span points into one of the arrays above and copies nothing, so those arrays need static
// storage. The order here and within each array is the order a reader of the spans gets.
constexpr TMenuDef kMenus[] = {
    {"&Data", kDataMenu},
    {"&File", kFileMenu},
    {"&Control", kControlMenu},
    {"&Settings", kSettingsMenu},
    {"&Application", kApplicationMenu},
};

// The captions differ from the menu ones because all these entries share one set of accelerator
// letters: Start keeps S, so Save moves to A, Save Copy to V, Stop takes T and Time moves to I. A
// new entry needs a letter not yet used here.
constexpr TMenuEntry kToolbar[] = {
    {"AcGetData", "&Get Data"},
    {"acDelete", "De&lete"},
    kSeparator,
    {"acOpen", "&Open"},
    {"actFolderOpen", "&Folder"},
    {"acSave", "S&ave"},
    {"acSaveAs", "Sa&ve Copy"},
    kSeparator,
    {"AcStart", "&Start"},
    {"AcStop", "S&top"},
    kSeparator,
    {"acTime", "T&ime"},
    {"acRecentValues", "&Recent Values"},
    kSeparator,
    {"acExport", "&Export"},
    {"acPrint", "&Print"},
};

} // namespace

// File and application actions give false: "AcStart" is an instrument action, "acOpen" is not. A
// new category counts as not instrument-bound until it is added here.
bool IsInstrumentCategory(TActionCategory category)
{
    return category == C::DeviceControl || category == C::DataControl ||
           category == C::SettingsControl;
}

std::span<const TMainActionDef> MainActions()
{
    return kActions;
}

// A linear, case-sensitive search. The pointer refers to the constant table itself, so it stays
// valid for the whole run and must not be deleted.
const TMainActionDef* FindMainAction(const QString& name)
{
    const auto found = std::find_if(std::begin(kActions), std::end(kActions),
                                    [&](const TMainActionDef& a) { return name == a.Name; });
    return found == std::end(kActions) ? nullptr : found;
}

std::span<const TMenuDef> MainMenus()
{
    return kMenus;
}

std::span<const TMenuEntry> MainToolbar()
{
    return kToolbar;
}

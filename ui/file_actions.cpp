/*
 * Turns file names, chosen or given by the caller, into data sets of the workspace and saves data
 * sets under a new name. Opening gathers the contents in a local list and hands it over in one
 * call. Saving starts from a workspace entry, passes through the save dialog and ends in the same
 * entry, found again by its id. The stepping actions only move the workspace's active page or data
 * set.
 */
#include "ui/file_actions.h"

#include "core/settings/settings_cache.h"
#include "core/text/file_paths.h"
#include "ui/data_file_dialogs.h"
#include "ui/logic/file_opening.h"
#include "ui/logic/main_action_state.h"
#include "ui/logic/save_loop.h"
#include "ui/logic/workspace.h"
#include "ui/settings_cache_stores.h"

#include <QAction>
#include <QMainWindow>
#include <QScopeGuard>
#include <QTabWidget>

namespace {

// Where the data files of the last Open Folder came from (the chosen folder's parent).
const QString kExportDirSetting = QStringLiteral("exportdir-mkb");

} // namespace

TFileActions::TFileActions(TMainWindowHost& host) : TMainController(host)
{
    onAction("acOpen", [this] { openFiles(false); });
    onAction("actFolderOpen", [this] { openFiles(true); });
    onAction("acSave", [this] { saveActive(); });
    // Both save actions run the same routine, so plain Save asks for a target as well.
    onAction("acSaveAs", [this] { saveActive(); });
    onAction("acNextTab", [this] { stepPage(1); });
    onAction("acPrevTab", [this] { stepPage(-1); });
    onAction("acNextFile", [this] { stepFile(1); });
    onAction("acPrevfile", [this] { stepFile(-1); });
    connect(&workspace(), &TWorkspace::saveRequested, this, &TFileActions::saveDataSet);
}

void TFileActions::loadFiles(const QStringList& fileNames)
{
    const TTrackStyler styler = CachedTrackStyler(services().settingsCache);
    std::vector<TTOVR_FileContent> list;
    for (const QString& fileName : fileNames)
        list.push_back(OpenMkbFileByName(fileName, fstDisk, styler));
    workspace().openData(list, true);
}

void TFileActions::startDirectory(const QString& folder, bool recursive)
{
    workspace().openData(
        loadDirectory(folder, recursive, CachedTrackStyler(services().settingsCache)), false);
}

void TFileActions::openFiles(bool folderSelect)
{
    QAction* own = action(folderSelect ? "actFolderOpen" : "acOpen");
    // The action that was used stays disabled while the dialog is open and the files load, so it
    // cannot start a second round; the guard enables it again on every way out, exceptions
    // included.
    own->setEnabled(false);
    const auto enableAgain = qScopeGuard([own] { own->setEnabled(true); });
    host().window().repaint();

    const TDataFileChoice choice = services().dataFileDialogs.chooseToOpen(folderSelect);
    const TTrackStyler styler = CachedTrackStyler(services().settingsCache);
    std::vector<TTOVR_FileContent> list;
    for (const QString& item : choice.Items) {
        if (!folderSelect) {
            list.push_back(OpenMkbFileByName(item, fstDisk, styler));
            continue;
        }
        std::vector<TTOVR_FileContent> found = loadDirectory(item, choice.Recursive, styler);
        list.insert(list.end(), std::make_move_iterator(found.begin()),
                    std::make_move_iterator(found.end()));
    }
    // With several folders the last one decides what is remembered; a cancelled dialog leaves the
    // stored folder as it was.
    if (folderSelect && !choice.Items.isEmpty())
        services().settingsCache.setGlobalSettings(kExportDirSetting,
                                                   ExtractFilePath(choice.Items.last()));
    // A cancelled dialog gets here too, with an empty list.
    workspace().openData(list, true);
}

void TFileActions::saveDataSet(int id)
{
    const TWorkspaceDataSet* entry = workspace().entry(id);
    if (!entry)
        return;
    // An empty result leaves the workspace untouched.
    const std::optional<TTOVR_FileContent> saved =
        SaveDataSet(entry->Data, SaveTargetDialog(services().dataFileDialogs));
    // The data set may have gone while the dialog was open.
    if (saved)
        workspace().replaceData(id, *saved);
}

void TFileActions::saveActive()
{
    if (const TWorkspaceDataSet* active = workspace().activeEntry())
        saveDataSet(active->Id);
}

void TFileActions::stepPage(int step)
{
    // The welcome page is one of the pages the user steps through.
    const int count = workspace().pageCount() + 1;
    // Workspace indices start at -1 for the welcome page, so they are shifted up by one for the
    // stepping and back afterwards. With three instrument pages count is 4, page 2 becomes 3, and
    // a result of 0 leads to the welcome page as -1.
    const int index = CycleIndex(workspace().activePageIndex() + 1, count, step);
    if (index >= 0)
        workspace().setActivePage(index - 1);
}

void TFileActions::stepFile(int step)
{
    // Next and previous file act on the active instrument page only.
    const int page = workspace().activePageIndex();
    // On the welcome page the index is negative and there is no file to step through.
    if (page >= 0)
        workspace().stepDataSet(page, step);
}

// The main window's file and application actions: Open, Folder, Save and Save Copy with the
// data-file dialogs, the application settings, full screen and the welcome picture's link.

#include "core/i18n/translate.h"
#include "core/platform/environment.h"
#include "core/platform/shell_open.h"
#include "core/settings/settings_cache.h"
#include "core/text/file_paths.h"
#include "ui/data_file_dialogs.h"
#include "ui/instrument_page.h"
#include "ui/logic/product_page.h"
#include "ui/logic/track_styles.h"
#include "ui/main_window.h"
#include "ui/window_utils.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QScopeGuard>
#include <QToolBar>

namespace {

// Where the data files of the last Open Folder came from (the chosen folder's parent).
const QString kExportDirSetting = QStringLiteral("exportdir-mkb");

// Runs `onClick` when the watched widget is clicked with the left button.
class ClickFilter : public QObject
{
public:
    // The filter is a child of the watched widget and is deleted with it, so the caller can create
    // it with new and keep no pointer.
    ClickFilter(QWidget* watched, std::function<void()> onClick)
        : QObject(watched), onClick_(std::move(onClick))
    {
        watched->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The type is tested before the cast, since only mouse events may be read as QMouseEvent.
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            onClick_();
            // Returning true ends the handling of the click here; the widget itself does not see
            // this release.
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> onClick_;
};

} // namespace

// Needs the actions, the toolbar and the welcome page, all of which it uses without creating them.
void TV4Main::createFileActions()
{
    connect(action(QStringLiteral("acOpen")), &QAction::triggered, this,
            [this] { OpenFiles(false); });
    connect(action(QStringLiteral("actFolderOpen")), &QAction::triggered, this,
            [this] { OpenFiles(true); });
    // Both actions share one handler. The page is looked up when the action is triggered, and on
    // the welcome tab there is none, so nothing happens.
    for (const char* name : {"acSave", "acSaveAs"}) {
        connect(action(QString::fromLatin1(name)), &QAction::triggered, this, [this] {
            if (TInstrumentPage* page = instrumentPage(pgcDevices->currentIndex()))
                SaveData(*page);
        });
    }
    QAction* customize = action(QStringLiteral("acCustomize"));
    connect(customize, &QAction::triggered, this, [this] { editConfiguration(); });
    auto* toolbarMenu = new QMenu(acXToolBar);
    toolbarMenu->addAction(customize);
    // With this policy the toolbar emits a signal instead of letting the main window show its own
    // menu for hiding toolbars. The signal's position is relative to the toolbar, while popup
    // expects screen coordinates.
    acXToolBar->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(
        acXToolBar, &QWidget::customContextMenuRequested, toolbarMenu,
        [this, toolbarMenu](const QPoint& at) { toolbarMenu->popup(acXToolBar->mapToGlobal(at)); });
    connect(action(QStringLiteral("acFullScreen")), &QAction::triggered, this,
            [this] { ToggleFullScreen(*this); });

    const QString program = ChangeFileExt(ExtractFileName(environment().programPath()), QString());
    _Url = ProductPageUrl(ProductPageAddress(), program, ProgramVersionText());
    if (auto* image = tsWelcome->findChild<QLabel*>(QStringLiteral("imgWelcome"))) {
        image->setToolTip(translate(QStringLiteral("TV4Main"),
                                    QStringLiteral("Click to visit mKestra product page!")));
        image->setCursor(Qt::PointingHandCursor);
        // The handler captures the window and reads _Url at the moment of the click.
        new ClickFilter(image, [this] { ShellOpen(_Url); });
    }
}

void TV4Main::OpenFiles(bool folderSelect)
{
    if (!services_.dataFileDialogs)
        return;
    QAction* own =
        action(folderSelect ? QStringLiteral("actFolderOpen") : QStringLiteral("acOpen"));
    own->setEnabled(false);
    // The guard enables the action again on every way out of the function, exceptions included.
    const auto enableAgain = qScopeGuard([own] { own->setEnabled(true); });
    // Paints at once, before the dialog and the reading of files hold up the event loop.
    repaint();

    const TDataFileChoice choice = services_.dataFileDialogs->chooseToOpen(folderSelect);
    const TTrackStyler styler = trackStyler();
    std::vector<TTOVR_FileContent> list;
    // A chosen file gives one entry, a chosen folder as many as loadDirectory finds. Two folders
    // yielding 3 and 2 data sets make a list of 5, in the order chosen.
    for (const QString& item : choice.Items) {
        if (!folderSelect) {
            list.push_back(OpenMkbFileByName(item, fstDisk, styler));
            continue;
        }
        std::vector<TTOVR_FileContent> found = loadDirectory(item, choice.Recursive, styler);
        list.insert(list.end(), std::make_move_iterator(found.begin()),
                    std::make_move_iterator(found.end()));
    }
    // When several folders were chosen, the last one decides what is remembered; an empty choice
    // leaves the stored folder as it was.
    if (folderSelect && !choice.Items.isEmpty() && services_.settingsCache)
        services_.settingsCache->setGlobalSettings(kExportDirSetting,
                                                   ExtractFilePath(choice.Items.last()));
    openData(list, false);
}

void TV4Main::SaveData(TInstrumentPage& page)
{
    // The card asked about, whichever card is active when the dialog closes.
    const QPointer<TFileCard> card = page.ActiveCard();
    if (!card)
        return;
    const std::optional<TTOVR_FileContent> saved = SaveDataSet(card->Data(), saveTargetDialog());
    // The card may be deleted while the dialog is open, and the QPointer is then null, so it is
    // tested again. Without a saved result the card keeps its data.
    if (saved && card)
        page.setCardData(*card, *saved);
}

TSaveTargetDialog TV4Main::saveTargetDialog() const
{
    // The pointer is copied so that the returned function does not refer to the window; the
    // dialogs must outlive it.
    TDataFileDialogs* dialogs = services_.dataFileDialogs;
    return [dialogs](const TTOVR_FileContent& content) {
        // Without dialogs the target is an empty name.
        return dialogs ? dialogs->chooseSaveTarget(content) : QString();
    };
}

TTrackStyler TV4Main::trackStyler() const
{
    TSettingsCache* cache = services_.settingsCache;
    // The store is created anew in each call and holds only a reference to the cache, so styles
    // persist in the cache and not in the styler.
    return [cache](TTrackList& tracks, const TTOVR_ModuleID& module) {
        if (cache) {
            TCachedTrackStyles stored(*cache);
            ApplyTrackStyles(tracks, module, stored);
        } else {
            TUnkeptDiagramSettings none;
            ApplyTrackStyles(tracks, module, none);
        }
    };
}

TViewSettingsStore& TV4Main::viewSettings()
{
    if (services_.viewSettings)
        return *services_.viewSettings;
    // The fallback is a member, so the returned reference stays valid as long as the window does.
    return unkeptSettings_;
}

void TV4Main::editConfiguration()
{
    if (services_.editConfiguration)
        services_.editConfiguration();
    // The language may have changed: the handbook follows it.
    if (services_.manualForCulture)
        services_.manualPath = services_.manualForCulture();
    // The action is hidden when the handbook's file does not exist. Without manualForCulture the
    // earlier path is checked again.
    action(QStringLiteral("acHandbook"))->setVisible(FileExists(services_.manualPath));
}

/*
 * Runs the main window's file, export, print and tool commands on real data files in a temporary
 * folder and checks the result on disk, in the workspace and in the messages shown. Scripted
 * services stand in for the dialogs: a test queues its file choices and answers, triggers an
 * action, then reads back what was asked. Files enter either through the open actions and
 * loadFiles(), as saved data, or through readOut(), as unsaved device data; the save and close
 * tests depend on that difference. Tab 0 of the window is the welcome page, so workspace page 0 is
 * tab 1.
 */
#include "basicdata/windows/basic_data_window.h"
#include "core/platform/shell_open.h"
#include "core/settings/settings_cache.h"
#include "diagram/windows/diagram_panel.h"
#include "diagram/windows/track_style_dialog.h"
#include "exports/windows/text_export_dialog.h"
#include "spectrometry/windows/calibration_tool_form.h"
#include "tests/core/text/qstring_printer.h"
#include "tests/support/scripted_dialog_service.h"
#include "tests/support/temporary_trash.h"
#include "tests/ui/logic/data_files.h"
#include "tests/ui/main/window_services.h"
#include "ui/application_actions.h"
#include "ui/data_file_dialogs.h"
#include "ui/diagram_actions.h"
#include "ui/file_actions.h"
#include "ui/gamma_tools_actions.h"
#include "ui/instrument_page.h"
#include "ui/logic/file_opening.h"
#include "ui/main_window.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <cmath>
#include <deque>
#include <gtest/gtest.h>

namespace {

// A window with scripted dialogs, a settings cache and the desktop trash in a temporary folder.
class MainWindowFiles : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        // The trash and the settings cache are set up in the temporary folder before the first
        // window is made, so that the window finds them in place from its start.
        trash_ = std::make_unique<TemporaryTrash>(path("data"));
        ASSERT_TRUE(QDir().mkpath(path("conf")));
        ASSERT_TRUE(services_.cache.SetUp(path("conf")));
        makeWindow();
    }

    // A fresh window with empty scripts.
    void makeWindow()
    {
        // The old window goes first, while the scripts it may still use are unchanged. The cache
        // and the trash are kept, so a later window in the same test sees the settings of an
        // earlier one.
        window_.reset();
        script_.clear();
        // Assigned in place, so the reference dialogs_ stays valid. This also drops an onAsk
        // handler of the previous case, which refers to that case's local variables.
        services_.files = ScriptedFileDialogs();
        window_ = std::make_unique<TV4Main>(services_.context());
    }

    QString path(const QString& name) const { return dir_.filePath(name); }
    const TWorkspace& workspace() const { return window_->workspace(); }
    int pages() const { return workspace().pageCount(); }
    // Takes the tab index, not the workspace index: page(1) is the widget for workspace().page(0).
    TInstrumentPage* page(int index) const { return window_->instrumentPage(index); }
    // The file names of a workspace page's data sets.
    QStringList cardFiles(int index) const
    {
        QStringList files;
        for (const TWorkspaceDataSet& entry : workspace().page(index).DataSets)
            files << QFileInfo(entry.Data.filename).fileName();
        return files;
    }
    // A disabled QAction ignores trigger(), so a test sees no error from here when the action was
    // not enabled.
    void trigger(const char* name) { window_->action(QString::fromLatin1(name))->trigger(); }
    // A read-out not saved yet, made from a data file, on the page shown.
    void readOut(const QString& file)
    {
        window_->workspace().openData({OpenMkbFileByName(file, fstDevice)}, true);
        // The last page is the one just filled only if the file's instrument is new or already has
        // the last page, which holds for the calls in these tests.
        window_->workspace().setActivePage(pages() - 1);
    }

    // The order matters on destruction, which runs from the bottom up: the window goes before the
    // services and scripts it uses, and the folder last, after everything that keeps files in it.
    QTemporaryDir dir_;
    std::unique_ptr<TemporaryTrash> trash_;
    ScriptedDialogService script_;
    WindowServices services_;
    ScriptedFileDialogs& dialogs_ = services_.files;
    TSettingsCache& cache_ = services_.cache;
    std::unique_ptr<TV4Main> window_;
};

} // namespace

TEST_F(MainWindowFiles, OpenPlacesTheChosenFilesByInstrument)
{
    struct Case
    {
        const char* what;
        QStringList files;           // written for instrument 1 or, with a "2" in the name, 2
        QList<QStringList> expected; // the cards of each instrument page
        QStringList failed;
    };
    // In the last case only b1.mkb opens: the suffix test is case-sensitive, so x.MKB is reported
    // although its content is a valid data file.
    const Case cases[] = {
        {"one instrument", {"a1.mkb", "b1.mkb"}, {{"a1.mkb", "b1.mkb"}}, {}},
        {"two instruments", {"a1.mkb", "c2.mkb"}, {{"a1.mkb"}, {"c2.mkb"}}, {}},
        {"capital extension", {"x.MKB", "b1.mkb"}, {{"b1.mkb"}}, {"x.MKB"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makeWindow();
        QStringList chosen;
        for (const QString& name : c.files) {
            ASSERT_TRUE(WriteDataFile(path(name), name.contains('2') ? 2 : 1));
            chosen << path(name);
        }
        dialogs_.opens.push_back({chosen, false});
        // Starts as true, so the check fails as well if the handler never runs. While the dialog
        // is open its own action must be disabled, or a second one could be opened on top.
        bool ownActionEnabled = true;
        dialogs_.onAsk = [&] { ownActionEnabled = window_->action("acOpen")->isEnabled(); };
        trigger("acOpen");

        EXPECT_FALSE(ownActionEnabled);
        EXPECT_TRUE(window_->action("acOpen")->isEnabled());
        EXPECT_EQ(dialogs_.openAsked, std::vector<bool>({false}));
        ASSERT_EQ(pages(), c.expected.size());
        for (int i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ(cardFiles(i), c.expected[i]);
        // Opened from the welcome page: the first page is shown.
        EXPECT_EQ(workspace().activePageIndex(), 0);
        EXPECT_EQ(window_->pgcDevices->currentIndex(), 1);
        QString failures;
        for (const QString& name : c.failed)
            failures += "\n-->" + path(name) + ": Wrong file format";
        EXPECT_EQ(script_.messageTexts(),
                  c.failed.isEmpty()
                      ? QStringList()
                      : QStringList({"Could not load the following Files:" + failures}));
        for (const QString& name : c.files)
            QFile::remove(path(name));
    }
}

TEST_F(MainWindowFiles, CancelledOpenPlacesNothing)
{
    // Nothing is queued, which the scripted dialogs treat as a cancel. The recorded flag tells the
    // two dialogs apart: false for files, true for folders.
    trigger("acOpen");
    trigger("actFolderOpen");
    EXPECT_EQ(dialogs_.openAsked, std::vector<bool>({false, true}));
    EXPECT_EQ(pages(), 0);
    EXPECT_TRUE(script_.messages().empty());
    EXPECT_TRUE(window_->action("acOpen")->isEnabled());
    EXPECT_TRUE(window_->action("actFolderOpen")->isEnabled());
    EXPECT_EQ(cache_.getGlobalSettings("exportdir-mkb"), "");
}

TEST_F(MainWindowFiles, FolderOpensDepthFirstAndRemembersTheParentFolder)
{
    const QString data = path("data");
    ASSERT_TRUE(QDir().mkpath(data + "/f/sub"));
    ASSERT_TRUE(QDir().mkpath(data + "/g"));
    ASSERT_TRUE(WriteDataFile(data + "/f/b.mkb", 1));
    ASSERT_TRUE(WriteDataFile(data + "/f/a.mkb", 1));
    ASSERT_TRUE(WriteDataFile(data + "/f/sub/c.mkb", 1));
    ASSERT_TRUE(WriteDataFile(data + "/g/d.mkb", 1));

    struct Case
    {
        bool recursive;
        QStringList expected;
    };
    // The whole of f, with its subfolder, comes before g: a, b, c, then d. Without recursion only
    // c.mkb in f/sub drops out.
    const Case cases[] = {
        {true, {"a.mkb", "b.mkb", "c.mkb", "d.mkb"}},
        {false, {"a.mkb", "b.mkb", "d.mkb"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.recursive);
        makeWindow();
        dialogs_.opens.push_back({{data + "/f", data + "/g"}, c.recursive});
        bool ownActionEnabled = true;
        dialogs_.onAsk = [&] { ownActionEnabled = window_->action("actFolderOpen")->isEnabled(); };
        trigger("actFolderOpen");
        EXPECT_FALSE(ownActionEnabled);
        EXPECT_TRUE(window_->action("actFolderOpen")->isEnabled());
        ASSERT_EQ(pages(), 1);
        EXPECT_EQ(cardFiles(0), c.expected);
        // The folder stored is the one that holds the chosen folders: choosing data/f and data/g
        // stores data/ with its closing slash.
        EXPECT_EQ(cache_.getGlobalSettings("exportdir-mkb"), data + "/");
        EXPECT_TRUE(script_.messages().empty());
    }
}

TEST_F(MainWindowFiles, OpenedTracksTakeTheirStoredStyles)
{
    ASSERT_TRUE(WriteDataFile(path("a1.mkb"), 1));
    dialogs_.opens.push_back({{path("a1.mkb")}, false});
    trigger("acOpen");
    ASSERT_EQ(pages(), 1);
    const TTOVR_FileContent first = workspace().page(0).active().Data;
    const TTrack& track = *first.Tracks->front();
    const TTOVR_ModuleID& module = first.ModuleConfiguration->TOVR_ModuleID;
    // The default style was stored with the first reading; a changed one is used the next time.
    TTrackStyle style = cache_.getStyle(module, track, false);
    ASSERT_TRUE(style.Valid);
    EXPECT_EQ(style.LineColor, track.Style.LineColor);
    style.LineColor = 0x123456;
    cache_.setStyle(module, track, style);

    dialogs_.opens.push_back({{path("a1.mkb")}, false});
    trigger("acOpen");
    // The second reading is now the active card, and its tracks were loaded after the change, so
    // the colour can only have come from the cache.
    EXPECT_EQ(workspace().page(0).active().Data.Tracks->front()->Style.LineColor, 0x123456);
    // The card's diagram lists the data set's tracks.
    const TDiagramPanel* diagram = page(1)->ActiveDiagram();
    ASSERT_NE(diagram, nullptr);
    EXPECT_EQ(diagram->TrackSelectionCheckListBox->count(), int(first.Tracks->size()));
}

TEST_F(MainWindowFiles, SavingAReadOutAsksUntilItIsCopiedOrCancelled)
{
    const QString exists = path("exists.mkb");
    const QString missingFolder = path("missing/target.mkb");
    struct Case
    {
        const char* what;
        QStringList targets; // empty: cancel
        QList<MessageButton> answers;
        QStringList messages; // the start of each message shown
        QString savedAs;      // empty: still unsaved
    };
    // In the first case No leads back to the file dialog, whose second, empty target cancels: two
    // dialogs, one message, nothing written. In the last case the missing folder makes the copy
    // fail with a message, and the dialog comes back for good.mkb.
    const Case cases[] = {
        {"existing target, No, then cancel",
         {exists, ""},
         {MessageButton::No},
         {"File already exists, delete and replace?"},
         ""},
        {"new target", {path("new.mkb")}, {}, {}, path("new.mkb")},
        {"existing target, Yes",
         {exists},
         {MessageButton::Yes},
         {"File already exists, delete and replace?"},
         exists},
        {"target that cannot be written, then a good one",
         {missingFolder, path("good.mkb")},
         {},
         {"Could not write to File: " + missingFolder + " ("},
         path("good.mkb")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makeWindow();
        ASSERT_TRUE(WriteDataFile(path("TOVR_TempData-1.mkb"), 1));
        ASSERT_TRUE(WriteBytes(exists, "older"));
        readOut(path("TOVR_TempData-1.mkb"));
        // Save is for unsaved read-outs and Save As for data already on disk, so a successful save
        // swaps which of the two is enabled.
        EXPECT_TRUE(window_->action("acSave")->isEnabled());
        EXPECT_FALSE(window_->action("acSaveAs")->isEnabled());
        for (const QString& target : c.targets)
            dialogs_.targets.push_back(target);
        for (MessageButton answer : c.answers)
            script_.queueAnswer(answer);

        trigger("acSave");

        // Each queued target stands for one dialog, so equal counts show that none was skipped and
        // none came up again after the end.
        EXPECT_EQ(dialogs_.saveAskedFor.size(), c.targets.size());
        ASSERT_EQ(script_.messages().size(), std::size_t(c.messages.size()));
        // Only the beginning is compared, because the text behind the bracket of the write error
        // is not fixed here.
        for (int i = 0; i < c.messages.size(); ++i)
            EXPECT_TRUE(script_.messages()[std::size_t(i)].text.startsWith(c.messages[i]))
                << script_.messages()[std::size_t(i)].text.toStdString();
        const TTOVR_FileContent shown = workspace().activeDataSet();
        if (c.savedAs.isEmpty()) {
            EXPECT_EQ(shown.Source, fstDevice);
            EXPECT_EQ(FileBytes(exists), "older");
            EXPECT_TRUE(window_->action("acSave")->isEnabled());
        } else {
            EXPECT_EQ(shown.Source, fstDisk);
            EXPECT_EQ(shown.filename, c.savedAs);
            EXPECT_EQ(FileBytes(c.savedAs), FileBytes(path("TOVR_TempData-1.mkb")));
            EXPECT_EQ(page(1)->lblFileName->text(), "(1/1) File: " + c.savedAs);
            EXPECT_FALSE(window_->action("acSave")->isEnabled());
            EXPECT_TRUE(window_->action("acSaveAs")->isEnabled());
        }
        // The read-out file stays where it was; a replaced target went to the trash.
        EXPECT_TRUE(QFile::exists(path("TOVR_TempData-1.mkb")));
        EXPECT_EQ(trash_->trashed(),
                  c.savedAs == exists ? QStringList({"exists.mkb"}) : QStringList());
        // The cases share one folder and one trash; leftovers would turn "new target" into an
        // existing one and spoil the next trash check.
        for (const QString& name : {path("new.mkb"), path("good.mkb"), exists})
            QFile::remove(name);
        trash_->empty();
    }
}

// Replacing a target moves the old file to the trash, which here would take away the source before
// it is copied. The unchanged bytes, the missing question and the unchanged name show that this
// case is handled apart.
TEST_F(MainWindowFiles, SaveCopyOntoTheDataSetsOwnFileKeepsIt)
{
    ASSERT_TRUE(WriteDataFile(path("a1.mkb"), 1));
    const QByteArray before = FileBytes(path("a1.mkb"));
    window_->files().loadFiles({path("a1.mkb")});
    window_->workspace().setActivePage(0);
    ASSERT_TRUE(window_->action("acSaveAs")->isEnabled());
    dialogs_.targets.push_back(path("a1.mkb"));
    trigger("acSaveAs");
    EXPECT_EQ(FileBytes(path("a1.mkb")), before);
    EXPECT_TRUE(script_.messages().empty());
    EXPECT_EQ(workspace().activeDataSet().filename, path("a1.mkb"));
}

TEST_F(MainWindowFiles, SaveWithoutItsReadOutFileSaysSoAndKeepsTheCard)
{
    ASSERT_TRUE(WriteDataFile(path("TOVR_TempData-1.mkb"), 1));
    readOut(path("TOVR_TempData-1.mkb"));
    // Saving copies the read-out's file and does not write the data held in memory, so it cannot
    // succeed once that file is gone, even though a good target is queued.
    ASSERT_TRUE(QFile::remove(path("TOVR_TempData-1.mkb")));
    dialogs_.targets.push_back(path("new.mkb"));
    trigger("acSave");
    EXPECT_EQ(script_.messageTexts(),
              QStringList({"Could not find temporary Datafile: " + path("TOVR_TempData-1.mkb")}));
    EXPECT_EQ(workspace().activeDataSet().Source, fstDevice);
    EXPECT_FALSE(QFile::exists(path("new.mkb")));
}

TEST_F(MainWindowFiles, ClosingShowsAndSavesEachUnsavedCardItAsksAbout)
{
    ASSERT_TRUE(WriteDataFile(path("TOVR_TempData-1.mkb"), 1));
    ASSERT_TRUE(WriteDataFile(path("b1.mkb"), 1));
    ASSERT_TRUE(WriteDataFile(path("TOVR_TempData-2.mkb"), 2));
    // Instrument 1: the unsaved read-out behind a saved file; instrument 2: a read-out, shown.
    readOut(path("TOVR_TempData-1.mkb"));
    // After this and the next line, workspace page 0 holds TempData-1 and b1, with b1 in front,
    // and page 1 holds TempData-2 and is shown. The unsaved card of page 0 is thus out of sight
    // when closing starts.
    window_->files().loadFiles({path("b1.mkb")});
    readOut(path("TOVR_TempData-2.mkb"));
    ASSERT_EQ(pages(), 2);
    window_->show();

    dialogs_.targets.push_back(path("saved1.mkb"));
    // Answers are used in order: Yes for the first page's card, which takes the one queued target,
    // then Cancel for the second, which stops the closing.
    script_.queueAnswer(MessageButton::Yes);
    script_.queueAnswer(MessageButton::Cancel);
    EXPECT_FALSE(window_->close());
    EXPECT_TRUE(window_->isVisible());

    EXPECT_EQ(script_.messageTexts(),
              QStringList({"Data not saved yet! Save now?", "Data not saved yet! Save now?"}));
    // Yes saved the card asked about, not the one that was shown before.
    EXPECT_EQ(dialogs_.saveAskedFor, QStringList({path("TOVR_TempData-1.mkb")}));
    const TTOVR_FileContent first = workspace().page(0).DataSets[0].Data;
    EXPECT_EQ(first.Source, fstDisk);
    EXPECT_EQ(first.filename, path("saved1.mkb"));
    EXPECT_EQ(FileBytes(path("saved1.mkb")), FileBytes(path("TOVR_TempData-1.mkb")));
    // Cancel at the second card: it stays unsaved and shown.
    EXPECT_EQ(workspace().activePageIndex(), 1);
    EXPECT_EQ(window_->pgcDevices->currentIndex(), 2);
    EXPECT_EQ(workspace().activeDataSet().Source, fstDevice);

    // Asked again, No for the rest lets the program close.
    script_.clear();
    // One answer is enough now: the first read-out was saved in the round before, so only the
    // second is still asked about.
    script_.queueAnswer(MessageButton::No);
    EXPECT_TRUE(window_->close());
    EXPECT_EQ(script_.messageTexts(), QStringList({"Data not saved yet! Save now?"}));
}

TEST_F(MainWindowFiles, EveryActionOfTheToolbarIsShown)
{
    ASSERT_TRUE(WriteDataFile(path("a1.mkb"), 1));
    window_->show();
    window_->files().loadFiles({path("a1.mkb")});
    // Export and Print need a diagram, so a data page has to be in front; on the welcome page
    // there is none.
    window_->pgcDevices->setCurrentIndex(1);
    for (QAction* item : window_->acXToolBar->actions()) {
        SCOPED_TRACE(item->objectName().toStdString());
        EXPECT_TRUE(item->isVisible());
    }
    EXPECT_TRUE(window_->actionState().fileActions().Export);
    EXPECT_TRUE(window_->actionState().fileActions().Print);
}

TEST_F(MainWindowFiles, ExportAndPrintReachTheActiveCardsDiagram)
{
    ASSERT_TRUE(WriteDataFile(path("a1.mkb"), 1));
    ASSERT_TRUE(WriteDataFile(path("b1.mkb"), 2));
    window_->show();
    window_->files().loadFiles({path("a1.mkb")});
    window_->files().loadFiles({path("b1.mkb")});
    ASSERT_EQ(pages(), 2);
    window_->workspace().setActivePage(1);
    TDiagramPanel* diagram = page(2)->ActiveDiagram();
    ASSERT_EQ(window_->ActiveDiagram(), diagram);
    EXPECT_TRUE(window_->action("acExport")->isVisible());
    EXPECT_TRUE(window_->action("acPrint")->isVisible());

    script_.queuePrintFile(std::nullopt);
    trigger("acPrint");
    ASSERT_EQ(script_.printRequests().size(), 1u);
    EXPECT_EQ(script_.printRequests()[0].documentName, workspace().page(1).ShortID);

    int exports = 0;
    // Replaces the modal run of the dialog, which would otherwise wait for a user. Counting the
    // calls on this diagram's own dialog shows that the action reached the second page's diagram.
    diagram->textExportDialog().execute = [&exports] {
        ++exports;
        return 0; // closed without OK
    };
    trigger("acExport");
    EXPECT_EQ(exports, 1);

    // The welcome page has no diagram: nothing happens.
    window_->workspace().setActivePage(-1);
    EXPECT_EQ(window_->ActiveDiagram(), nullptr);
    trigger("acPrint");
    EXPECT_EQ(script_.printRequests().size(), 1u);
}

TEST_F(MainWindowFiles, ApplicationSettingsAndAfterwardsTheHandbookOfTheNewCulture)
{
    window_->show();
    // Key shortcuts reach only the active window, so it must be on the screen and activated before
    // the key is sent.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    window_->activateWindow();
    EXPECT_FALSE(window_->action("acHandbook")->isVisible());
    ASSERT_TRUE(WriteBytes(path("man-mkestra4-de.pdf"), "%PDF"));
    // The action's visibility is brought up to date after the settings were opened: with a path it
    // appears, and with none, in the second round, it goes again.
    services_.manual = path("man-mkestra4-de.pdf");
    QTest::keyClick(window_.get(), Qt::Key_Comma, Qt::ControlModifier);
    EXPECT_EQ(services_.configurations, 1);
    EXPECT_TRUE(window_->action("acHandbook")->isVisible());

    services_.manual.clear();
    trigger("acCustomize");
    EXPECT_EQ(services_.configurations, 2);
    EXPECT_FALSE(window_->action("acHandbook")->isVisible());
}

TEST_F(MainWindowFiles, WelcomePictureOpensTheProductPage)
{
    QStringList opened;
    // Takes the place of the desktop's opener: the target is only recorded and success reported,
    // so no browser starts.
    const ShellOpenHook previous = installShellOpen([&](const QString& target) {
        opened << target;
        return true;
    });
    window_->show();
    auto* image = window_->tsWelcome->findChild<QLabel*>("imgWelcome");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(image->toolTip(), "Click to visit mKestra product page!");
    QTest::mouseClick(image, Qt::LeftButton);
    installShellOpen(previous);
    const QString url = window_->controller<TApplicationActions>()->productPageUrl();
    EXPECT_EQ(opened, QStringList({url}));
    EXPECT_TRUE(url.contains("&appName="));
}

TEST_F(MainWindowFiles, ClosingAnUnsavedCardSavesThatCardFirst)
{
    ASSERT_TRUE(WriteDataFile(path("TOVR_TempData-1.mkb"), 1));
    ASSERT_TRUE(WriteDataFile(path("b1.mkb"), 1));
    readOut(path("TOVR_TempData-1.mkb"));
    window_->files().loadFiles({path("b1.mkb")});
    window_->workspace().setActivePage(0);
    ASSERT_EQ(page(1)->lblFileName->text(), "(2/2) File: " + path("b1.mkb"));
    // Steps back from b1.mkb to the unsaved card; closing with b1.mkb in front would raise no
    // question.
    page(1)->PreviousFile();
    dialogs_.targets.push_back(path("saved.mkb"));
    script_.queueAnswer(MessageButton::Yes);
    // Yes first saves the card and, as it then counts as saved, closes it; only b1.mkb is left.
    page(1)->btnClose->click();
    EXPECT_EQ(dialogs_.saveAskedFor, QStringList({path("TOVR_TempData-1.mkb")}));
    EXPECT_EQ(FileBytes(path("saved.mkb")), FileBytes(path("TOVR_TempData-1.mkb")));
    EXPECT_EQ(cardFiles(0), QStringList({"b1.mkb"}));
    EXPECT_EQ(page(1)->cardCount(), 1);
}

TEST_F(MainWindowFiles, F11SwitchesFullScreenOnAndOff)
{
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    window_->activateWindow();
    // Full screen here means a maximised window without a frame, so both properties are checked,
    // and both must be gone after the second key press.
    QTest::keyClick(window_.get(), Qt::Key_F11);
    EXPECT_TRUE(window_->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(window_->isMaximized());
    QTest::keyClick(window_.get(), Qt::Key_F11);
    EXPECT_FALSE(window_->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_FALSE(window_->isMaximized());
}

TEST_F(MainWindowFiles, CalibrationToolIsOneWindowForTheRun)
{
    // The tool is made on first use: before the call the window has no such child, and the next
    // call returns the same object. Being a child of the window, it is deleted with it.
    EXPECT_EQ(window_->findChild<TCalibrationToolForm*>(), nullptr);
    TGammaToolsActions& gamma = *window_->controller<TGammaToolsActions>();
    TCalibrationToolForm& tool = gamma.calibrationTool();
    EXPECT_EQ(&gamma.calibrationTool(), &tool);
    EXPECT_EQ(tool.parentWidget(), window_.get());
}

TEST_F(MainWindowFiles, ACardsDiagramOpensTheStyleDialogAndTheBasicDataOfTheGammaTools)
{
    ASSERT_TRUE(WriteDataFile(path("a1.mkb"), 1));
    window_->show();
    window_->files().loadFiles({path("a1.mkb")});
    window_->workspace().setActivePage(0);
    TDiagramPanel* diagram = window_->ActiveDiagram();
    ASSERT_NE(diagram, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(diagram->DiagramPaintBox));

    TTrackStyleDialog& styles = window_->controller<TDiagramActions>()->trackStyleDialog();
    bool shown = false;
    // Queued before the double click, because the dialog then runs its own event loop and the
    // click does not return until it is closed. The timer fires inside that loop, notes whether
    // the dialog is visible and rejects it.
    QTimer::singleShot(0, &styles, [&] {
        shown = styles.isVisible();
        styles.reject();
    });
    QListWidget& list = *diagram->TrackSelectionCheckListBox;
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                      list.visualItemRect(list.item(0)).center());
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {},
                       list.visualItemRect(list.item(0)).center());
    EXPECT_TRUE(shown);

    QTest::mouseClick(diagram->DiagramPaintBox, Qt::LeftButton, Qt::ControlModifier,
                      diagram->DiagramPaintBox->rect().center());
    ASSERT_NE(diagram->basicDataWindow(), nullptr);
    // Its Calibrate button reaches the gamma detector tools.
    EXPECT_TRUE(bool(diagram->basicDataWindow()->onCalibrate));
}

TEST_F(MainWindowFiles, CtrlClickOnADrawnValueOpensThatValue)
{
    ASSERT_TRUE(WriteDataFile(path("a1.mkb"), 1, 5));
    window_->show();
    window_->files().loadFiles({path("a1.mkb")});
    window_->workspace().setActivePage(0);
    TDiagramPanel* diagram = window_->ActiveDiagram();
    ASSERT_NE(diagram, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(diagram->DiagramPaintBox));
    QApplication::processEvents();
    const TDiagramRenderer& drawn = diagram->renderer();
    // The pixel calculation below uses the scales of the last drawing, so one must have taken
    // place before they are read.
    ASSERT_TRUE(drawn.DiagramRefreshed);
    const TTOVR_FileContent& content = drawn.state.content;
    const int selected = diagram->interaction().SelectedTrackIndex;
    ASSERT_EQ(drawn.state.ClickedIndex, selected); // the value axis of the grid is the track's
    const TTrack& track = *(*content.Tracks)[std::size_t(selected)];
    ASSERT_EQ(track.Values.size(), 5u);

    // Where the time axis and the track's value axis put a value.
    const TDiagramRect plot = drawn.DiagramRect;
    // Linear on both axes: for a plot 400 wide starting at 50, a time a quarter along the axis
    // falls on x = 50 + 100 = 150. Pixels count downwards, so the value's height is taken off the
    // bottom edge.
    const auto pixelOf = [&](const TTrackValue& value) {
        const TTimeScaleDefinition& time = drawn.TimeScale;
        const double low = drawn.ActualYScaleMin, high = drawn.ActualYScaleMax;
        return QPoint(plot.left + int(std::lround((value.TimeStamp - time.StartTime) *
                                                  plot.width() / (time.EndTime - time.StartTime))),
                      plot.bottom - int(std::lround((value.Result.MeanValue - low) * plot.height() /
                                                    (high - low))));
    };
    const auto timeText = [&](const TTrackValue& value) {
        return BasicDataTexts(track, value,
                              content.ModuleConfiguration->TOVR_Components[track.ComponentIndex],
                              RegionalFormatSettings())
            .Time;
    };
    struct Click
    {
        std::size_t value;
        QPoint offset; // from where the value is drawn
    };
    // A click a little after a point lies at a time after the value.
    for (const Click click : {Click{0, {2, 1}}, Click{1, {3, -1}}, Click{2, {2, 2}}}) {
        SCOPED_TRACE(click.value);
        const TTrackValue& value = track.Values[click.value];
        // These clicks lie two or three pixels right of the point. By time alone the next value
        // would be chosen, so the distance to the drawn point has to decide first.
        QTest::mouseClick(diagram->DiagramPaintBox, Qt::LeftButton, Qt::ControlModifier,
                          pixelOf(value) + click.offset);
        ASSERT_NE(diagram->basicDataWindow(), nullptr);
        EXPECT_EQ(diagram->basicDataWindow()->TimeLabel->text(), timeText(value));
    }

    // Far from every point the first value at or after the clicked time opens.
    QTest::mouseClick(diagram->DiagramPaintBox, Qt::LeftButton, Qt::ControlModifier,
                      (pixelOf(track.Values[1]) + pixelOf(track.Values[2])) / 2);
    EXPECT_EQ(diagram->basicDataWindow()->TimeLabel->text(), timeText(track.Values[2]));
}

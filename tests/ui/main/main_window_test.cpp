/*
 * Opens, switches and closes data files in a main window and checks that its tabs, actions and
 * questions agree with the workspace behind it. Loading adds data sets to the workspace, which
 * groups them into one page per instrument, and the tabs follow it. Tab 0 is the welcome page, so
 * workspace page 0 is tab 1 throughout. Message boxes are recorded by the scripted dialog service,
 * and answers must be queued before the call that asks for them.
 */
#include "tests/core/text/qstring_printer.h"
#include "tests/support/scripted_dialog_service.h"
#include "tests/ui/logic/data_files.h"
#include "tests/ui/main/window_services.h"
#include "ui/file_actions.h"
#include "ui/instrument_page.h"
#include "ui/logic/file_opening.h"
#include "ui/main_window.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// The files a1 and b1 belong to one instrument, c2 and x to another. Tests rely on this for their
// page counts.
class MainWindow : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        ASSERT_TRUE(WriteDataFile(path("a1.mkb"), 1));
        ASSERT_TRUE(WriteDataFile(path("b1.mkb"), 1));
        ASSERT_TRUE(WriteDataFile(path("c2.mkb"), 2));
        // The content is as valid as that of c2. Only the upper-case ending differs, and opening
        // it by name is refused as a wrong format.
        ASSERT_TRUE(WriteDataFile(path("x.MKB"), 2));
    }

    QString path(const char* name) const { return dir_.filePath(name); }
    const TWorkspace& workspace() { return window_.workspace(); }
    // The active tab: 0 is the welcome page.
    int active() const { return window_.pgcDevices->currentIndex(); }

    QTemporaryDir dir_;
    ScriptedDialogService script_;
    WindowServices services_;
    // Built from the services, so it must stay declared after them. It exists before SetUp writes
    // the files.
    TV4Main window_{services_.context()};
};

} // namespace

TEST_F(MainWindow, DataSetsOfOneInstrumentShareAPageAndOnlyTheFirstIsShown)
{
    // Opened from the welcome page, the first page is shown; later pages stay in the background
    // while it is worked on.
    window_.files().loadFiles({path("a1.mkb")});
    EXPECT_EQ(active(), 1);
    window_.files().loadFiles({path("c2.mkb")});
    window_.files().loadFiles({path("b1.mkb")});
    ASSERT_EQ(workspace().pageCount(), 2);
    // Opening c2 made a second page but left the first in front, and b1 then joined that first
    // page.
    EXPECT_EQ(workspace().activePageIndex(), 0);
    EXPECT_EQ(workspace().page(0).DataSets.size(), 2u);
    EXPECT_EQ(workspace().page(1).DataSets.size(), 1u);
    // The tabs show the pages in order after the welcome page.
    EXPECT_EQ(active(), 1);
    EXPECT_EQ(window_.instrumentPage(0), nullptr);
    EXPECT_EQ(window_.pgcDevices->tabText(1), "Cellar, 1");
    EXPECT_EQ(window_.instrumentPage(2)->ShortID(), workspace().page(1).ShortID);
    EXPECT_TRUE(script_.messages().empty());
}

TEST_F(MainWindow, CommandLineFailuresAreListedOnlyForFiles)
{
    window_.files().loadFiles({path("x.MKB")});
    EXPECT_EQ(script_.messageTexts(), QStringList({"Could not load the following Files:\n-->" +
                                                   path("x.MKB") + ": Wrong file format"}));
    script_.clear();
    // Files named together are one opening: one box lists each failure with its reason.
    window_.files().loadFiles({path("x.MKB"), path("a1.mkb"), path("gone.mkb")});
    // The good file between the two failures is still loaded. It is the first of the three data
    // sets counted at the end.
    EXPECT_EQ(script_.messageTexts(),
              QStringList({"Could not load the following Files:\n-->" + path("x.MKB") +
                           ": Wrong file format\n-->" + path("gone.mkb") + ": File not found"}));
    script_.clear();
    window_.files().startDirectory(dir_.path(), false);
    window_.files().startDirectory(path("missing"), true);
    EXPECT_TRUE(script_.messages().empty());
    ASSERT_EQ(workspace().pageCount(), 2);
    // a1 was loaded by name, then a1 and b1 came from the folder: 1 + 2 = 3. A file that is open
    // already is added again.
    EXPECT_EQ(workspace().page(0).DataSets.size(), 3u);
}

TEST_F(MainWindow, FileActionsFollowTheActiveDataSet)
{
    window_.show();
    EXPECT_FALSE(window_.action("acSave")->isEnabled());
    EXPECT_FALSE(window_.action("acSaveAs")->isEnabled());
    window_.files().loadFiles({path("a1.mkb")});
    window_.pgcDevices->setCurrentIndex(1);
    // A data set just read from disk has nothing to save, but it can be written under another
    // name.
    EXPECT_FALSE(window_.action("acSave")->isEnabled());
    EXPECT_TRUE(window_.action("acSaveAs")->isEnabled());
    // Export is hidden until its window exists; its rule is kept.
    EXPECT_TRUE(window_.actionState().fileActions().Export);
    window_.pgcDevices->setCurrentIndex(0);
    EXPECT_FALSE(window_.actionState().fileActions().Export);
}

TEST_F(MainWindow, ControlTabCyclesThroughThePagesBothWays)
{
    window_.files().loadFiles({path("a1.mkb")});
    window_.files().loadFiles({path("c2.mkb")});
    window_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
    window_.activateWindow();
    // Three tabs exist and tab 1 is active. Going back leads to 0 and wraps to 2; going forward
    // wraps to 0 and ends at 1.
    QTest::keyClick(&window_, Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(active(), 0);
    QTest::keyClick(&window_, Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(active(), 2);
    QTest::keyClick(&window_, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(active(), 0);
    QTest::keyClick(&window_, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(active(), 1);

    // Ctrl+Right and Ctrl+Left step through the cards of the active page.
    window_.files().loadFiles({path("b1.mkb")});
    TInstrumentPage* page = window_.instrumentPage(1);
    ASSERT_EQ(workspace().page(0).DataSets.size(), 2u);
    // The card opened last is in front as 2 of 2, so Right wraps round to the first and Left wraps
    // back to the second.
    QTest::keyClick(&window_, Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(page->lblFileName->text(), "(1/2) File: " + path("a1.mkb"));
    QTest::keyClick(&window_, Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(page->lblFileName->text(), "(2/2) File: " + path("b1.mkb"));
}

TEST_F(MainWindow, OpensWithinTheFreeScreenArea)
{
    // The design size is larger than the test screen, as it is on a small or scaled screen.
    const QSize free = window_.screen()->availableGeometry().size();
    // On a screen wide enough for the design size the checks below would prove nothing, so the
    // test stops here.
    ASSERT_LT(free.width(), 1099);
    window_.show();
    EXPECT_LE(window_.frameGeometry().width(), free.width());
    EXPECT_LE(window_.frameGeometry().height(), free.height());
}

TEST_F(MainWindow, ClosingIsRefusedWhileAnInstrumentOperationRuns)
{
    window_.show();
    window_.DisableDeviceActions();
    EXPECT_FALSE(window_.action("AcGetData")->isEnabled());
    EXPECT_TRUE(window_.action("acOpen")->isEnabled());
    EXPECT_FALSE(window_.close());
    EXPECT_TRUE(window_.isVisible());

    TInstrumentChoice available;
    available.HasEntries = true;
    available.SelectedState = kInstrumentStateAvailable;
    // An instrument reported as available does not enable the actions while the operation runs.
    // Only AfterDeviceOperation ends it, and from then on closing is allowed too.
    window_.UpdateDeviceActions(available);
    EXPECT_FALSE(window_.action("AcGetData")->isEnabled());
    window_.AfterDeviceOperation(available);
    EXPECT_TRUE(window_.action("AcGetData")->isEnabled());
    EXPECT_TRUE(window_.close());
}

TEST_F(MainWindow, ClosingAsksAboutEveryUnsavedReadOut)
{
    // The files are opened with the device as their source, so they count as read-outs that were
    // never saved although they lie on disk.
    window_.workspace().openData({OpenMkbFileByName(path("a1.mkb"), fstDevice),
                                  OpenMkbFileByName(path("c2.mkb"), fstDevice)},
                                 true);
    window_.show();
    // No gives up the first data set and goes on to the next; Cancel at the second stops the
    // closing as a whole.
    script_.queueAnswer(MessageButton::No);
    script_.queueAnswer(MessageButton::Cancel);
    EXPECT_FALSE(window_.close());
    EXPECT_EQ(script_.messageTexts(),
              QStringList({"Data not saved yet! Save now?", "Data not saved yet! Save now?"}));
    // The second question was asked with that page shown.
    EXPECT_EQ(workspace().activePageIndex(), 1);
    EXPECT_EQ(active(), 2);
}

TEST_F(MainWindow, ClosingTheLastCardDeletesThePageOnlyAfterItsHandlerReturned)
{
    window_.files().loadFiles({path("a1.mkb")});
    window_.files().loadFiles({path("c2.mkb")});
    window_.pgcDevices->setCurrentIndex(1);
    // A QPointer becomes null when its object is deleted, so the test can ask whether the page
    // still lives without touching freed memory.
    QPointer<TInstrumentPage> page(window_.instrumentPage(1));
    ASSERT_FALSE(page.isNull());
    // The button is a child of the page. Deleting the page inside the click would destroy the
    // button while its own signal is still being handled.
    page->btnClose->click();
    EXPECT_EQ(workspace().pageCount(), 1);
    EXPECT_EQ(window_.pgcDevices->count(), 2);
    // The welcome page and the page of c2 are left, and the latter has moved from tab 2 to tab 1.
    EXPECT_EQ(window_.instrumentPage(1)->ShortID(), workspace().page(0).ShortID);
    // The tab went at once, the widget once the event loop runs.
    ASSERT_FALSE(page.isNull());
    // No event loop runs in the test, so the pending deletion is delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(page.isNull());
    // The action state follows the page now shown.
    EXPECT_EQ(window_.actionState().fileActions().SaveCopy,
              workspace().activeDataSet().Source == fstDisk);
}

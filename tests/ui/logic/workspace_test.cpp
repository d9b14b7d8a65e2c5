/*
 * Exercises the workspace, which sorts data sets into one page per instrument and keeps one active
 * data set on each page. The tests place data sets, then open, step, close or replace them, and
 * compare the pages as text and the signals as journal lines. Entries are addressed by the Id of
 * the active one, pages by index, with -1 for the welcome page. Questions about unsaved read-outs
 * are answered by a ScriptedDialogService, and the last test uses real files to see which of them
 * are deleted.
 */
#include "tests/core/text/qstring_printer.h"
#include "tests/support/scripted_dialog_service.h"
#include "tests/ui/logic/data_files.h"
#include "ui/logic/header_text.h"
#include "ui/logic/workspace.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Builds a data set for the given instrument. The default source fstDisk makes it count as saved,
// so closing it raises no question; fstDevice makes it an unsaved read-out.
TTOVR_FileContent DataSet(std::uint32_t deviceNumber, const QString& file,
                          TFileSourceType source = fstDisk)
{
    TTOVR_FileContent content = NewFileContent();
    TTOVR_ModuleID& module = content.ModuleConfiguration->TOVR_ModuleID;
    module.DeviceType = 4;
    module.DeviceNumber = deviceNumber;
    content.ModuleConfiguration->TOVR_ModuleInfo.ModuleName = QStringLiteral("Cellar");
    // Derived from the module, so it has to come after the type and number are set: type 4 and
    // number 1 give "5-4-1".
    content.ShortID = DataSetShortID(module);
    content.Tracks->push_back(std::make_unique<TTrack>());
    content.filename = file;
    content.Source = source;
    return content;
}

// Every signal of the workspace as a line.
class Journal
{
public:
    // Records from here on, so a journal made after the setup leaves the setup's signals out. The
    // connections hold this object's address: it must stay where it is and outlive whatever
    // signals are still to come.
    explicit Journal(TWorkspace& workspace)
    {
        QObject::connect(&workspace, &TWorkspace::pageAdded,
                         [this](int page) { lines << QString("page+ %1").arg(page); });
        QObject::connect(&workspace, &TWorkspace::pageRemoved,
                         [this](int page) { lines << QString("page- %1").arg(page); });
        QObject::connect(&workspace, &TWorkspace::dataSetAdded, [this](int page, int index) {
            lines << QString("set+ %1 %2").arg(page).arg(index);
        });
        QObject::connect(&workspace, &TWorkspace::dataSetRemoved, [this](int page, int index) {
            lines << QString("set- %1 %2").arg(page).arg(index);
        });
    }
    QStringList lines;
};

// The file names of each page's data sets, the active one marked with "*".
QStringList Pages(const TWorkspace& workspace)
{
    // One line per page, for example "5-4-1: a *b" for two data sets of which the second is
    // active.
    QStringList pages;
    for (int p = 0; p < workspace.pageCount(); ++p) {
        const TWorkspacePage& page = workspace.page(p);
        QStringList files;
        for (int i = 0; i < int(page.DataSets.size()); ++i)
            files << (i == page.ActiveDataSet ? "*" : "") +
                         page.DataSets[std::size_t(i)].Data.filename;
        pages << page.ShortID + ": " + files.join(' ');
    }
    return pages;
}

} // namespace

TEST(Workspace, PlacesDataSetsByInstrumentWithoutMakingNewPagesActive)
{
    TWorkspace workspace;
    Journal journal(workspace);
    TTOVR_FileContent failed = NewFileContent();
    failed.Error = 1;
    failed.filename = "bad.mkb";
    const QString failures =
        workspace.placeDataSets({DataSet(1, "a"), DataSet(2, "c"), failed, DataSet(1, "b")});

    // The failed data set gets no page; its name comes back in the text, and the data set after it
    // is still placed.
    EXPECT_EQ(failures, "\n-->bad.mkb");
    EXPECT_EQ(Pages(workspace), QStringList({"5-4-1: a *b", "5-4-2: *c"}));
    EXPECT_EQ(workspace.page(0).Caption, "Cellar, 1");
    // A page is announced before its first data set. "b" belongs to instrument 1 and joins page 0,
    // although page 1 was made in between.
    EXPECT_EQ(journal.lines,
              QStringList({"page+ 0", "set+ 0 0", "page+ 1", "set+ 1 0", "set+ 0 1"}));
    // Without an active page there is still an answer to each query: index -1, a null entry and a
    // data set with source fstNone.
    EXPECT_EQ(workspace.activePageIndex(), -1);
    EXPECT_EQ(workspace.activeEntry(), nullptr);
    EXPECT_EQ(workspace.activeDataSet().Source, fstNone);

    workspace.setActivePage(0);
    EXPECT_EQ(workspace.activeDataSet().filename, "b");
    EXPECT_EQ(workspace.activePage()->ShortID, "5-4-1");
    // Stepping wraps at both ends: from "b" at index 1 one step forward leads to "a" at index 0,
    // and one step back from there to "b" again.
    workspace.stepDataSet(0, 1);
    EXPECT_EQ(workspace.activeDataSet().filename, "a");
    workspace.stepDataSet(0, -1);
    EXPECT_EQ(workspace.activeDataSet().filename, "b");
}

TEST(Workspace, OpeningFromTheWelcomePageShowsTheFirstPageThatTookADataSet)
{
    TTOVR_FileContent failed = NewFileContent();
    failed.Error = 1;
    failed.filename = "bad.mkb";
    struct Case
    {
        const char* what;
        int activeBefore; // -1: the welcome page; the pages hold instruments 1 and 2
        std::vector<TTOVR_FileContent> list;
        int activeAfter;
    };
    // Instruments 1 and 2 own pages 0 and 1, so instrument 3 gets page 2 and instrument 4 page 3.
    // In the first case page 2 took the first data set and is shown; a failed one ahead of it does
    // not count. If a page is already active, it stays so.
    const Case cases[] = {
        {"a new page", -1, {DataSet(3, "n"), DataSet(4, "m")}, 2},
        {"an existing page", -1, {DataSet(2, "b"), DataSet(3, "n")}, 1},
        {"after a failure", -1, {failed, DataSet(3, "n")}, 2},
        {"nothing placed", -1, {failed}, -1},
        {"a page is being worked on", 0, {DataSet(3, "n")}, 0},
        {"a page is being worked on, its own data set", 0, {DataSet(2, "b")}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TWorkspace workspace;
        workspace.placeDataSets({DataSet(1, "a"), DataSet(2, "x")});
        workspace.setActivePage(c.activeBefore);
        workspace.openData(c.list, false);
        EXPECT_EQ(workspace.activePageIndex(), c.activeAfter);
    }
}

TEST(Workspace, ClosingShowsTheNextDataSetAndDropsAnEmptiedPage)
{
    struct Case
    {
        const char* what;
        int active;        // of page 0, which is the active page
        QStringList pages; // afterwards
        int activePage;    // afterwards
        QStringList signalLines;
    };
    // The index of the closed data set stays active if something moves up into it: closing "b" at
    // 1 puts "c" there. Closing "c" at 2 leaves nothing behind it, so "b" at 1 follows.
    const Case cases[] = {
        {"the middle one: its successor", 1, {"5-4-1: a *c", "5-4-2: *x"}, 0, {"set- 0 1"}},
        {"the last one: its predecessor", 2, {"5-4-1: a *b", "5-4-2: *x"}, 0, {"set- 0 2"}},
        {"the first one", 0, {"5-4-1: *b c", "5-4-2: *x"}, 0, {"set- 0 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TWorkspace workspace;
        workspace.placeDataSets(
            {DataSet(1, "a"), DataSet(1, "b"), DataSet(1, "c"), DataSet(2, "x")});
        workspace.setActivePage(0);
        // Placing leaves the last data set active, so the one to close has to be chosen
        // explicitly.
        workspace.setActiveDataSet(0, c.active);
        Journal journal(workspace);
        EXPECT_TRUE(workspace.closeDataSet(workspace.activeEntry()->Id));
        EXPECT_EQ(Pages(workspace), c.pages);
        EXPECT_EQ(workspace.activePageIndex(), c.activePage);
        EXPECT_EQ(journal.lines, c.signalLines);
    }

    // The last data set of the active page takes the page with it; nothing is active then.
    TWorkspace workspace;
    workspace.placeDataSets({DataSet(1, "a"), DataSet(2, "x")});
    workspace.setActivePage(0);
    Journal journal(workspace);
    workspace.removeDataSet(workspace.activeEntry()->Id);
    EXPECT_EQ(Pages(workspace), QStringList({"5-4-2: *x"}));
    // The page of instrument 2 moves up to index 0 but is not made active in place of the removed
    // one.
    EXPECT_EQ(workspace.activePageIndex(), -1);
    EXPECT_EQ(journal.lines, QStringList({"set- 0 0", "page- 0"}));
}

TEST(Workspace, AnUnsavedReadOutIsAskedAboutBeforeItCloses)
{
    struct Case
    {
        const char* what;
        MessageButton answer;
        bool saves; // the save request leaves the data set saved
        int left;
        int saveRequests;
    };
    // Two data sets are placed, so one left means closed and two means kept. In the last case the
    // save is requested, but the data set is still unsaved afterwards and therefore stays.
    const Case cases[] = {
        {"No discards it", MessageButton::No, false, 1, 0},
        {"Cancel keeps it", MessageButton::Cancel, false, 2, 0},
        {"Yes with a save", MessageButton::Yes, true, 1, 1},
        {"Yes, save cancelled", MessageButton::Yes, false, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedDialogService script;
        TWorkspace workspace;
        int requests = 0;
        // The handler runs inside closeDataSet, so the data set it replaces there is what the
        // workspace sees when it decides whether to close.
        QObject::connect(&workspace, &TWorkspace::saveRequested, [&](int id) {
            ++requests;
            if (c.saves) {
                // Works on a copy and hands it back through replaceData; the changed source is
                // what marks the data set as saved.
                TTOVR_FileContent saved = workspace.entry(id)->Data;
                saved.Source = fstDisk;
                workspace.replaceData(id, saved);
            }
        });
        // The read-out is placed last and is thus the active one of page 0, the one closed below.
        workspace.placeDataSets({DataSet(1, "a"), DataSet(1, "TOVR_TempData-1.mkb", fstDevice)});
        script.queueAnswer(c.answer);
        const bool closed = workspace.closeDataSet(workspace.page(0).active().Id);
        EXPECT_EQ(closed, c.left == 1);
        EXPECT_EQ(int(workspace.page(0).DataSets.size()), c.left);
        EXPECT_EQ(requests, c.saveRequests);
        EXPECT_EQ(script.messageTexts(), QStringList({"Data not saved yet! Save now?"}));
    }

    // A data set marked to skip the question closes without it.
    ScriptedDialogService script;
    TWorkspace workspace;
    workspace.placeDataSets({DataSet(1, "TOVR_TempData-1.mkb", fstDevice)});
    const int id = workspace.page(0).active().Id;
    // The source is still fstDevice; the mark alone keeps the question away, as the empty message
    // list shows.
    workspace.skipSave(id);
    EXPECT_TRUE(workspace.closeDataSet(id));
    EXPECT_EQ(workspace.pageCount(), 0);
    EXPECT_TRUE(script.messages().empty());
}

TEST(Workspace, AReadOutFileGoesWithItsCardOnlyOnceSaved)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString temporary = dir.filePath("tmp");
    const QString elsewhere = dir.filePath("data");
    ASSERT_TRUE(QDir().mkpath(temporary));
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    const QString readOut = temporary + "/TOVR_TempData-1.mkb";
    const QString saved = elsewhere + "/saved.mkb";

    struct Case
    {
        const char* what;
        QString file;
        TFileSourceType source;
        QString savedAs;  // empty: not saved
        bool closeWindow; // the workspace goes instead of the card
        bool fileStays;
    };
    // The file goes when three things hold: it was read out from the device, it lies in the
    // temporary folder, and the data set now has another file. Each case with a file that stays
    // breaks at least one of them; saving onto its own file, for example, leaves that file as the
    // sole copy.
    const Case cases[] = {
        {"saved, then closed", readOut, fstDevice, saved, false, false},
        {"saved, program ends", readOut, fstDevice, saved, true, false},
        {"unsaved, closed with No", readOut, fstDevice, "", false, true},
        {"unsaved, program ends", readOut, fstDevice, "", true, true},
        {"saved onto its own file", readOut, fstDevice, readOut, false, true},
        {"a file the user opened from the temporary folder", readOut, fstDisk, "", false, true},
        {"a read-out outside the temporary folder", elsewhere + "/TOVR_TempData-2.mkb", fstDevice,
         saved, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Written anew for each case, since an earlier one may have deleted it.
        ASSERT_TRUE(WriteBytes(c.file, "read-out"));
        ScriptedDialogService script;
        script.queueAnswer(MessageButton::No);
        {
            // The inner block ends the workspace's life before the file is looked for, so the
            // cases that close the window test what its destruction does.
            TWorkspace workspace;
            workspace.setTemporaryFolder(temporary);
            workspace.placeDataSets({DataSet(1, c.file, c.source)});
            const int id = workspace.page(0).active().Id;
            if (!c.savedAs.isEmpty()) {
                TTOVR_FileContent copy = workspace.entry(id)->Data;
                copy.filename = c.savedAs;
                copy.Source = fstDisk;
                workspace.replaceData(id, copy);
            }
            // Saving by itself does not delete the read-out; that waits until the card or the
            // workspace goes.
            EXPECT_TRUE(QFile::exists(c.file));
            if (!c.closeWindow)
                workspace.closeDataSet(id);
        }
        EXPECT_EQ(QFile::exists(c.file), c.fileStays);
        QFile::remove(c.file);
    }
}

/*
 * Exercises an instrument page on its own, without a main window: data sets go in through
 * loadData(), each accepted one becoming a card, and the tests read back the file label, the card
 * count and the diagram. DataSet() builds its input in memory; the diagram test reads a real file,
 * because it compares the file's tracks. What a main window would do is played by callbacks set on
 * the page, and the answer to the save question is queued before the close that asks it.
 */
#include "core/text/datetime.h"
#include "diagram/windows/diagram_panel.h"
#include "tests/core/text/qstring_printer.h"
#include "tests/support/scripted_dialog_service.h"
#include "tests/ui/logic/data_files.h"
#include "ui/instrument_page.h"
#include "ui/logic/file_opening.h"
#include "ui/logic/header_text.h"
#include "ui/settings_cache_stores.h"

#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TTOVR_FileContent DataSet(const QString& file, TFileSourceType source)
{
    TTOVR_FileContent content = NewFileContent();
    TTOVR_Configuration& configuration = *content.ModuleConfiguration;
    configuration.TOVR_ModuleID.DeviceType = 2;
    configuration.TOVR_ModuleID.DeviceNumber = 123;
    configuration.TOVR_ModuleInfo.ModuleName = QStringLiteral("Probe A");
    // The id is derived from the module id, so it has to be computed after type and number are
    // set: type 2 and number 123 give "5-2-123". loadData() refuses a data set of another
    // instrument.
    content.ShortID = DataSetShortID(configuration.TOVR_ModuleID);
    auto track = std::make_unique<TTrack>();
    track->FirstTimeStamp = EncodeDateTime({2024, 1, 2, 10, 30, 0, 0});
    track->LastTimeStamp = track->FirstTimeStamp;
    content.Tracks->push_back(std::move(track));
    content.filename = file;
    content.Source = source;
    return content;
}

} // namespace

TEST(InstrumentPage, StepsThroughItsCardsWrappingAround)
{
    TUnkeptDiagramSettings views;
    TInstrumentPage page(views);
    int changes = 0;
    page.onCardChange = [&](TInstrumentPage&) { ++changes; };
    for (const char* file : {"/d/a.mkb", "/d/b.mkb", "/d/c.mkb"})
        ASSERT_TRUE(page.loadData(DataSet(file, fstDisk)));
    EXPECT_EQ(page.windowTitle(), "Probe A, 123");
    EXPECT_EQ(page.ShortID(), "5-2-123");
    EXPECT_EQ(changes, 3);
    // The new card is the active one.
    EXPECT_EQ(page.lblFileName->text(), "(3/3) File: /d/c.mkb");

    // Card indexes start at 0 while the label counts from 1: index 1 is shown as (2/3).
    page.setActiveCard(1);
    EXPECT_EQ(page.lblFileName->text(), "(2/3) File: /d/b.mkb");
    page.NextFile();
    EXPECT_EQ(page.lblFileName->text(), "(3/3) File: /d/c.mkb");
    page.NextFile();
    EXPECT_EQ(page.lblFileName->text(), "(1/3) File: /d/a.mkb");
    page.PreviousFile();
    EXPECT_EQ(page.lblFileName->text(), "(3/3) File: /d/c.mkb");

    TTOVR_FileContent other = DataSet("/d/x.mkb", fstDisk);
    other.ModuleConfiguration->TOVR_ModuleID.DeviceNumber = 124;
    other.ShortID = DataSetShortID(other.ModuleConfiguration->TOVR_ModuleID);
    EXPECT_FALSE(page.loadData(other));
    EXPECT_EQ(page.cardCount(), 3);
}

TEST(InstrumentPage, ClosingTheLastCardDeletesThePageOnlyAfterItsHandlerReturned)
{
    TUnkeptDiagramSettings views;
    // On the heap, because the page deletes itself once its last card is closed; a local object
    // would be destroyed twice.
    auto* page = new TInstrumentPage(views);
    QPointer<TInstrumentPage> watch(page);
    int emptied = 0;
    page->onEmptied = [&](TInstrumentPage&) { ++emptied; };
    ASSERT_TRUE(page->loadData(DataSet("/d/a.mkb", fstDisk)));
    page->show();
    page->CloseFile();
    EXPECT_EQ(emptied, 1);
    ASSERT_FALSE(watch.isNull());
    EXPECT_TRUE(page->isHidden());
    EXPECT_EQ(page->cardCount(), 0);
    // Delivers the pending deferred deletion, which normally waits for the event loop. Until here
    // the page must stay alive, since CloseFile() can be running on behalf of one of its own
    // buttons.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watch.isNull());
}

TEST(InstrumentPage, AnUnsavedReadOutIsAskedAboutBeforeItsCardCloses)
{
    struct Case
    {
        const char* what;
        MessageButton answer;
        bool saves; // the save request leaves the card saved
        int cardsLeft;
        int saveRequests;
    };
    const Case cases[] = {
        {"No discards it", MessageButton::No, false, 1, 0},
        {"Cancel keeps it", MessageButton::Cancel, false, 2, 0},
        {"Yes with a save", MessageButton::Yes, true, 1, 1},
        {"Yes, save cancelled", MessageButton::Yes, false, 2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedDialogService script;
        TUnkeptDiagramSettings views;
        TInstrumentPage page(views);
        int requests = 0;
        page.onSaveRequest = [&](TInstrumentPage& p) {
            ++requests;
            // A "Yes" only raises the request; whether the card closes depends on its source
            // afterwards. With the source set to fstDisk one of the two cards remains, and without
            // that change, as after a cancelled save, both remain.
            if (c.saves) {
                TTOVR_FileContent saved = p.ActiveData();
                saved.Source = fstDisk;
                p.setActiveData(saved);
            }
        };
        ASSERT_TRUE(page.loadData(DataSet("/d/a.mkb", fstDisk)));
        ASSERT_TRUE(page.loadData(DataSet("/tmp/TOVR_TempData-1.mkb", fstDevice)));
        // For a read-out the label shows the track's time, here 2 January 2024 at 10:30, in place
        // of the temporary file's name.
        EXPECT_EQ(page.lblFileName->text(), "(2/2) Device: 2-1-24 10:30:00");
        script.queueAnswer(c.answer);
        page.CloseFile();
        EXPECT_EQ(page.cardCount(), c.cardsLeft);
        EXPECT_EQ(requests, c.saveRequests);
        EXPECT_EQ(script.messageTexts(), QStringList({"Data not saved yet! Save now?"}));
    }
}

TEST(InstrumentPage, ASkippedCardClosesWithoutTheQuestion)
{
    ScriptedDialogService script;
    TUnkeptDiagramSettings views;
    TInstrumentPage page(views);
    ASSERT_TRUE(page.loadData(DataSet("/d/a.mkb", fstDisk)));
    ASSERT_TRUE(page.loadData(DataSet("/tmp/TOVR_TempData-1.mkb", fstDevice)));
    // No answer is queued: after SkipSave() the page must close the unsaved card without asking.
    page.ActiveCard()->SkipSave();
    page.CloseFile();
    EXPECT_EQ(page.cardCount(), 1);
    EXPECT_TRUE(script.messages().empty());
    EXPECT_EQ(page.lblFileName->text(), "(1/1) File: /d/a.mkb");
}

TEST(InstrumentPage, EachCardsDiagramShowsItsOwnDataSet)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(WriteDataFile(dir.filePath("a.mkb"), 7));
    TUnkeptDiagramSettings views;
    TInstrumentPage page(views);
    EXPECT_EQ(page.ActiveDiagram(), nullptr);
    // Read with fstDevice so that the data set counts as unsaved and the later change to fstDisk
    // is a real one.
    const TTOVR_FileContent read = OpenMkbFileByName(dir.filePath("a.mkb"), fstDevice);
    ASSERT_EQ(read.Error, 0);
    ASSERT_TRUE(page.loadData(read));

    TDiagramPanel* diagram = page.ActiveDiagram();
    ASSERT_NE(diagram, nullptr);
    EXPECT_EQ(diagram, page.ActiveCard()->Diagram());
    EXPECT_TRUE(diagram->Initialized());
    ASSERT_EQ(diagram->TrackSelectionCheckListBox->count(), int(read.Tracks->size()));
    EXPECT_EQ(diagram->TrackSelectionCheckListBox->item(0)->text(),
              read.Tracks->front()->TrackValue);

    // Saving changes name and source only: the diagram keeps the track the user picked.
    diagram->TrackSelectionCheckListBox->setCurrentRow(int(read.Tracks->size()) - 1);
    TTOVR_FileContent saved = page.ActiveData();
    saved.Source = fstDisk;
    saved.filename = dir.filePath("saved.mkb");
    page.setActiveData(saved);
    EXPECT_EQ(diagram->TrackSelectionCheckListBox->currentRow(), int(read.Tracks->size()) - 1);
    EXPECT_EQ(page.lblFileName->text(), "(1/1) File: " + dir.filePath("saved.mkb"));
}

#include "core/text/datetime.h"
#include "diagram/windows/diagram_panel.h"
#include "tests/core/text/qstring_printer.h"
#include "tests/support/scripted_dialog_service.h"
#include "tests/ui/logic/data_files.h"
#include "ui/instrument_page.h"
#include "ui/logic/file_opening.h"
#include "ui/logic/header_text.h"
#include "ui/logic/workspace.h"
#include "ui/settings_cache_stores.h"

#include <QLabel>
#include <QListWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

TTOVR_FileContent DataSet(const QString& file, TFileSourceType source)
{
    TTOVR_FileContent content = NewFileContent();
    TTOVR_Configuration& configuration = *content.ModuleConfiguration;
    configuration.TOVR_ModuleID.DeviceType = 2;
    configuration.TOVR_ModuleID.DeviceNumber = 123;
    configuration.TOVR_ModuleInfo.ModuleName = QStringLiteral("Probe A");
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
    TWorkspace workspace;
    TInstrumentPage page(workspace, "5-2-123", views);
    for (const char* file : {"/d/a.mkb", "/d/b.mkb", "/d/c.mkb"})
        workspace.placeDataSets({DataSet(file, fstDisk)});
    EXPECT_EQ(page.cardCount(), 3);
    EXPECT_EQ(workspace.page(0).Caption, "Probe A, 123");
    EXPECT_EQ(page.ShortID(), "5-2-123");
    // The new card is the active one.
    EXPECT_EQ(page.lblFileName->text(), "(3/3) File: /d/c.mkb");

    workspace.setActiveDataSet(0, 1);
    EXPECT_EQ(page.lblFileName->text(), "(2/3) File: /d/b.mkb");
    page.btnNext->click();
    EXPECT_EQ(page.lblFileName->text(), "(3/3) File: /d/c.mkb");
    page.btnNext->click();
    EXPECT_EQ(page.lblFileName->text(), "(1/3) File: /d/a.mkb");
    page.btnPrevious->click();
    EXPECT_EQ(page.lblFileName->text(), "(3/3) File: /d/c.mkb");
    EXPECT_EQ(workspace.page(0).ActiveDataSet, 2);

    // Another instrument's data set gets a page of its own; this page's view stays as it was.
    TTOVR_FileContent other = DataSet("/d/x.mkb", fstDisk);
    other.ModuleConfiguration->TOVR_ModuleID.DeviceNumber = 124;
    other.ShortID = DataSetShortID(other.ModuleConfiguration->TOVR_ModuleID);
    workspace.placeDataSets({other});
    EXPECT_EQ(workspace.pageCount(), 2);
    EXPECT_EQ(page.cardCount(), 3);
    EXPECT_EQ(page.lblFileName->text(), "(3/3) File: /d/c.mkb");
}

TEST(InstrumentPage, AViewOfAPageThatHoldsDataSetsShowsThemAll)
{
    TUnkeptDiagramSettings views;
    TWorkspace workspace;
    workspace.placeDataSets({DataSet("/d/a.mkb", fstDisk), DataSet("/d/b.mkb", fstDisk)});
    workspace.setActiveDataSet(0, 0);
    TInstrumentPage page(workspace, "5-2-123", views);
    EXPECT_EQ(page.windowTitle(), "Probe A, 123");
    EXPECT_EQ(page.cardCount(), 2);
    EXPECT_EQ(page.lblFileName->text(), "(1/2) File: /d/a.mkb");
}

TEST(InstrumentPage, AnUnsavedReadOutIsAskedAboutBeforeItsCardCloses)
{
    ScriptedDialogService script;
    TUnkeptDiagramSettings views;
    TWorkspace workspace;
    TInstrumentPage page(workspace, "5-2-123", views);
    workspace.placeDataSets({DataSet("/d/a.mkb", fstDisk)});
    workspace.placeDataSets({DataSet("/tmp/TOVR_TempData-1.mkb", fstDevice)});
    EXPECT_EQ(page.lblFileName->text(), "(2/2) Device: 2-1-24 10:30:00");
    script.queueAnswer(MessageButton::Cancel);
    page.btnClose->click();
    EXPECT_EQ(page.cardCount(), 2);
    script.queueAnswer(MessageButton::No);
    page.btnClose->click();
    EXPECT_EQ(page.cardCount(), 1);
    EXPECT_EQ(script.messageTexts(),
              QStringList({"Data not saved yet! Save now?", "Data not saved yet! Save now?"}));
    EXPECT_EQ(page.lblFileName->text(), "(1/1) File: /d/a.mkb");
}

TEST(InstrumentPage, EachCardsDiagramShowsItsOwnDataSet)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(WriteDataFile(dir.filePath("a.mkb"), 7));
    TUnkeptDiagramSettings views;
    TWorkspace workspace;
    const TTOVR_FileContent read = OpenMkbFileByName(dir.filePath("a.mkb"), fstDevice);
    ASSERT_EQ(read.Error, 0);
    TInstrumentPage page(workspace, read.ShortID, views);
    EXPECT_EQ(page.ActiveDiagram(), nullptr);
    workspace.placeDataSets({read});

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
    workspace.replaceData(workspace.page(0).active().Id, saved);
    EXPECT_EQ(diagram->TrackSelectionCheckListBox->currentRow(), int(read.Tracks->size()) - 1);
    EXPECT_EQ(page.lblFileName->text(), "(1/1) File: " + dir.filePath("saved.mkb"));
}

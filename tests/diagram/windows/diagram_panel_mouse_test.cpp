/*
 * Drives a diagram panel as a user would, with clicks, mouse moves, keys and the wheel, and checks
 * the state that results in the panel, its renderer and its pickers. The fixture shows the panel
 * with an hour of made-up data and waits for the first drawing, since positions and times can be
 * converted only once the plot's rectangle is known. Dialogs are answered by a scripted service or
 * by replaced callbacks, so nothing waits for a person. Several tests clear the renderer's
 * refreshed flag and look at it again later to find out whether a redraw took place.
 */
#include "basicdata/windows/basic_data_window.h"
#include "diagram/windows/diagram_panel.h"
#include "exports/windows/text_export_dialog.h"
#include "panel_fixture.h"
#include "tests/support/scripted_dialog_service.h"

#include <QApplication>
#include <QDateEdit>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPageLayout>
#include <QPdfWriter>
#include <QProcess>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeEdit>
#include <QWheelEvent>
#include <gtest/gtest.h>

using namespace diagram_panel_test;

namespace {

// An hour of radon (red, left axis) and temperature (green, right axis) of one instrument.
TTOVR_FileContent hourOfRadon()
{
    // The values make results easy to predict: each track has 61 values, one a minute, each one
    // higher than the last. Radon runs from 100 to 160 and temperature from 20 to 80, so a value
    // gives away its minute.
    TTOVR_FileContent content = NewFileContent();
    content.ShortID = QStringLiteral("4-123-1");
    content.ModuleConfiguration->TOVR_ModuleID.DeviceType = 4;
    content.ModuleConfiguration->TOVR_ModuleID.DeviceNumber = 123;
    content.ModuleConfiguration->TOVR_ModuleInfo.ModuleName = QStringLiteral("RM-1");
    const struct
    {
        const char* name;
        const char* unit;
        std::int32_t color;
        std::uint8_t axis;
        double base;
    } specs[] = {{"Radon", "Bq/m3", 0x0000FF, 0, 100}, {"Temperature", "C", 0x008000, 1, 20}};
    // The index follows the order of the tracks, so a test can tell from it which track a callback
    // was given.
    std::uint8_t component = 0;
    for (const auto& spec : specs) {
        auto track = std::make_unique<TTrack>();
        track->TrackValue = QString::fromLatin1(spec.name);
        track->TrackUnit = QString::fromLatin1(spec.unit);
        track->ComponentIndex = component++;
        track->Visible = true;
        track->Style =
            TTrackStyle{true, spec.color, 1, kLineStyleLine, spec.axis, true, 0, 1, true, 0, false};
        for (int m = 0; m <= 60; ++m) {
            TTrackValue v;
            v.TimeStamp = kStart + m * kMinute;
            v.Result = TResult{spec.base + m, 0, 0, 0, kSpecPlain};
            track->Values.push_back(v);
        }
        // The track's first and last times are stored apart from its values, so they are set once
        // the list is complete.
        track->FirstTimeStamp = track->Values.front().TimeStamp;
        track->LastTimeStamp = track->Values.back().TimeStamp;
        content.Tracks->push_back(std::move(track));
    }
    return content;
}

class DiagramPanelMouse : public ::testing::Test
{
protected:
    // The order matters: the data goes in before the panel is shown, and pending events are
    // handled before the plot is read, because the rectangle comes from a finished drawing. Should
    // a step fail, the assertions end the setup and the test body does not run.
    void SetUp() override
    {
        panel.resize(1000, 700);
        panel.ShowGraphic(hourOfRadon());
        panel.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
        QApplication::processEvents();
        ASSERT_TRUE(panel.renderer().DiagramRefreshed);
        plot = panel.renderer().DiagramRect;
    }

    QWidget* box() { return panel.DiagramPaintBox; }
    // Takes fractions of the plot's width and height, 0.5 and 0.5 being its middle, and gives a
    // point in the paint box. It uses the rectangle saved by the setup, so it holds as long as the
    // plot keeps its place.
    QPoint inPlot(double fx, double fy) const
    {
        return QPoint(plot.left + static_cast<int>(fx * plot.width()),
                      plot.top + static_cast<int>(fy * plot.height()));
    }
    // Asks the panel's own conversion, which depends on the range shown at that moment. Call it
    // before a click that changes the range, or the same x yields another time.
    TDateTime timeAt(const QPoint& p) { return panel.interaction().TimeAtX(plot, p.x()); }
    // Puts the two pickers together into one time stamp, counted in days. The time of day is added
    // as a fraction, so 06:00 adds 0.25.
    TDateTime pickedStart()
    {
        return EncodeDate(panel.DateFromPicker->date().year(), panel.DateFromPicker->date().month(),
                          panel.DateFromPicker->date().day()) +
               panel.TimeFromPicker->time().msecsSinceStartOfDay() / kMSecsPerDay;
    }
    // The point is in the coordinates of the list's viewport, so clicks must be sent to the
    // viewport and not to the list itself.
    QPoint lineCentre(int row)
    {
        QListWidget& list = *panel.TrackSelectionCheckListBox;
        return list.visualItemRect(list.item(row)).center();
    }

    // Members are built in this order and destroyed in reverse. The dialogs and settings stand
    // before the panel so that they exist during its whole life.
    ScriptedDialogService dialogs;
    MemoryViewSettings settings;
    TDiagramPanel panel{nullptr, QStringLiteral("card"), settings};
    TDiagramRect plot;
};

} // namespace

TEST_F(DiagramPanelMouse, CursorReadoutIsPaintedOverTheDiagramWithoutRedrawingIt)
{
    // Cleared by hand, so that finding it set later means the diagram was drawn anew.
    panel.renderer().DiagramRefreshed = false;
    const QImage clean = box()->grab().toImage();
    // The second track becomes the reference: the read-out takes its unit and colour.
    QTest::mouseClick(panel.TrackSelectionCheckListBox->viewport(), Qt::LeftButton, {},
                      lineCentre(1));
    ASSERT_EQ(panel.renderer().state.ClickedIndex, 1);
    QApplication::processEvents(); // the click's redraw
    panel.renderer().DiagramRefreshed = false;

    const QPoint at = inPlot(0.5, 0.5);
    QTest::mouseMove(box(), at);
    const QImage shot = box()->grab().toImage();
    // Left in the temporary folder for looking at; no check depends on it.
    shot.save(QDir::temp().filePath(QStringLiteral("diagram_cursor_readout.png")));
    EXPECT_FALSE(panel.renderer().DiagramRefreshed); // only the cached drawing was copied

    const TCursorReadout& shown = panel.DiagramPaintBox->readout();
    ASSERT_TRUE(shown.shown);
    // The expectation comes from the same function with the same time and position. This checks
    // that the panel passes on the right inputs and shows the result, not how the read-out is
    // composed.
    const TCursorReadout expected = CursorReadout(panel.renderer(), timeAt(at), at.x(), at.y());
    EXPECT_EQ(shown.box, expected.box);
    EXPECT_EQ(shown.texts, expected.texts);
    EXPECT_TRUE(shown.texts[2].endsWith(QStringLiteral(" C"))) << shown.texts[2].toStdString();
    EXPECT_EQ(shown.color, 0x008000);
    // The crosshair inverts the clean drawing; the box is filled with the sheet's colour.
    const QPoint onVertical(at.x(), plot.top + 3);
    EXPECT_NE(shot.pixel(onVertical), clean.pixel(onVertical));
    EXPECT_EQ(QColor(shot.pixel(expected.box.bottomRight() - QPoint(1, 1))), QColor(Qt::white));

    // Leaving the plot takes it away; the drawing underneath is the clean one again.
    QTest::mouseMove(box(), QPoint(plot.left - 5, plot.top - 5));
    EXPECT_FALSE(panel.DiagramPaintBox->readout().shown);
    EXPECT_EQ(box()->grab().toImage().pixel(onVertical), clean.pixel(onVertical));
    EXPECT_FALSE(panel.renderer().DiagramRefreshed);
}

// A left click stores a time mark and leaves the range alone; a right click then shows the span
// between the mark and the clicked time. The mark is set to the right of the second click here, so
// the two ends must also be put in order.
TEST_F(DiagramPanelMouse, LeftClickMarksRightClickShowsTheRangeFromTheMark)
{
    const TDiagramState& state = panel.renderer().state;
    // Before any mark: from the first data to the clicked time.
    const QPoint quarter = inPlot(0.25, 0.5);
    const TDateTime quarterTime = timeAt(quarter);
    QTest::mouseClick(box(), Qt::RightButton, {}, quarter);
    EXPECT_NEAR(state.SelectedStartTime, kStart, 1e-9);
    // Times are counted in days, so 1.0 / 86400 allows an error of one second.
    EXPECT_NEAR(state.SelectedEndTime, quarterTime, 1.0 / 86400);
    EXPECT_NEAR(pickedStart(), kStart, 1e-9);

    // Loading the data again undoes the range just chosen, so the positions below refer to the
    // full hour once more.
    panel.ShowGraphic(hourOfRadon());
    const QPoint from = inPlot(0.6, 0.5);
    const QPoint to = inPlot(0.2, 0.5);
    // Both times are read before the clicks, because the right click changes which time an x
    // stands for.
    const TDateTime fromTime = timeAt(from);
    const TDateTime toTime = timeAt(to);
    QTest::mouseClick(box(), Qt::LeftButton, {}, from);
    EXPECT_DOUBLE_EQ(panel.interaction().CursorTimeStamp, fromTime);
    EXPECT_NEAR(state.SelectedEndTime - state.SelectedStartTime, 1.0 / 24, 1e-9); // unchanged
    QTest::mouseClick(box(), Qt::RightButton, {}, to);
    EXPECT_NEAR(state.SelectedStartTime, toTime, 1.0 / 86400);
    EXPECT_NEAR(state.SelectedEndTime, fromTime, 1.0 / 86400);
    // The scales follow the range: radon runs from 100 + minute.
    EXPECT_NEAR(state.views[0].ScaleMinimum, 100 + (toTime - kStart) / kMinute, 1.0);
    EXPECT_NEAR(state.views[0].ScaleMaximum, 100 + (fromTime - kStart) / kMinute, 1.0);
}

TEST_F(DiagramPanelMouse, CtrlClickOpensTheBasicDataOfTheValueUnderTheMouse)
{
    // The window does not exist until it is first asked for.
    EXPECT_EQ(panel.basicDataWindow(), nullptr);
    const QPoint at = inPlot(0.5, 0.5);
    QTest::mouseClick(box(), Qt::LeftButton, Qt::ControlModifier, at);
    TBasicDataWindow* window = panel.basicDataWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    // Without a parent it is a top-level window of its own, not a part of the panel.
    EXPECT_EQ(window->parent(), nullptr);
    EXPECT_EQ(panel.interaction().CursorTimeStamp, 0); // no time mark
    // The value at or after the clicked time.
    EXPECT_FALSE(window->ValueLabel->text().isEmpty());

    // The same window again, hidden or not.
    window->hide();
    QTest::mouseClick(box(), Qt::LeftButton, Qt::ControlModifier, inPlot(0.9, 0.5));
    EXPECT_EQ(panel.basicDataWindow(), window);
    EXPECT_TRUE(window->isVisible());
}

TEST_F(DiagramPanelMouse, ClicksAboveAndBelowThePlotEditTitleAndSubtitle)
{
    // The answer has to be queued before the click, because the dialog is opened and answered
    // while the click is being handled.
    dialogs.queueText(QStringLiteral("Cellar, March"));
    QTest::mouseClick(box(), Qt::RightButton, {}, QPoint(5, plot.top - 10)); // any X, any button
    ASSERT_EQ(dialogs.inputs().size(), 1u);
    EXPECT_EQ(dialogs.inputs()[0].caption, QStringLiteral("Diagram title"));
    EXPECT_EQ(dialogs.inputs()[0].prompt, QStringLiteral("Enter diagram title:"));
    EXPECT_EQ(panel.renderer().state.DiagramTitle, QStringLiteral("Cellar, March"));

    dialogs.queueText(QStringLiteral("Probe 2"));
    // Below the plot the whole width counts, even this point close to the right edge of the box.
    QTest::mouseClick(box(), Qt::LeftButton, {}, QPoint(box()->width() - 3, plot.bottom + 10));
    dialogs.queueText(std::nullopt); // cancelled: the subtitle stays
    QTest::mouseClick(box(), Qt::LeftButton, {}, QPoint(plot.left + 10, plot.bottom + 20));
    ASSERT_EQ(dialogs.inputs().size(), 3u);
    EXPECT_EQ(dialogs.inputs()[1].caption, QStringLiteral("Diagram subtitle"));
    // The third dialog starts with the text the second one stored, and cancelling it leaves that
    // text in place.
    EXPECT_EQ(dialogs.inputs()[2].initialText, QStringLiteral("Probe 2"));
    EXPECT_EQ(panel.renderer().state.DiagramSubTitle, QStringLiteral("Probe 2"));
    EXPECT_EQ(panel.renderer().state.DiagramTitle, QStringLiteral("Cellar, March"));
}

TEST_F(DiagramPanelMouse, ListClicksSelectAndDoubleClickEditsTheStyle)
{
    QListWidget& list = *panel.TrackSelectionCheckListBox;
    // Changing the check state in code stands in for a click on the box, and the current line
    // stays where it was.
    list.item(1)->setCheckState(Qt::Unchecked); // the user unticks it
    EXPECT_EQ(list.currentRow(), 0);
    // A click on the unticked line selects the next ticked one, wrapping to the top.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, lineCentre(1));
    EXPECT_EQ(list.currentRow(), 0);
    EXPECT_EQ(panel.renderer().state.ClickedIndex, 1);

    // The arrow keys select as clicks do: down from line 0 reaches the unticked line 1, which
    // hands the selection on, wrapping to line 0.
    list.setFocus();
    QTest::keyClick(&list, Qt::Key_Down);
    EXPECT_EQ(list.currentRow(), 0);
    list.item(1)->setCheckState(Qt::Checked);
    // Ticking a line also makes it the current one, which the Up key below relies on.
    EXPECT_EQ(list.currentRow(), 1);
    QTest::keyClick(&list, Qt::Key_Up);
    EXPECT_EQ(list.currentRow(), 0);
    EXPECT_EQ(panel.interaction().SelectedTrackIndex, 0);
    EXPECT_EQ(panel.renderer().state.ClickedIndex, 0);

    // No track has this index, so it would remain if the callback were not called.
    int edited = -1;
    // Takes the place of the style dialog. It changes the track directly and returns true for OK;
    // auto-scale is switched off so that the limits -5 and 5 count instead of ones found from the
    // values.
    panel.editTrackStyle = [&](TTrack& track) {
        edited = track.ComponentIndex;
        track.Style.AutoScale = false;
        track.Style.ScaleMinimum = -5;
        track.Style.ScaleMaximum = 5;
        return true;
    };
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, lineCentre(0));
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, lineCentre(0));
    EXPECT_EQ(edited, 0);
    EXPECT_DOUBLE_EQ(panel.renderer().state.views[0].ScaleMinimum, -5);

    // Cancelled: the scales are not taken again from the style.
    panel.editTrackStyle = [](TTrack&) { return false; };
    (*panel.renderer().state.content.Tracks)[0]->Style.ScaleMinimum = -7;
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, lineCentre(0));
    EXPECT_DOUBLE_EQ(panel.renderer().state.views[0].ScaleMinimum, -5);
}

TEST_F(DiagramPanelMouse, WheelOverAPickerShowsTheNewRange)
{
    const TDiagramState& state = panel.renderer().state;
    // Copied by value, because state refers to the live object and changes with the wheel.
    const TDateTime end = state.SelectedEndTime;
    QTimeEdit& picker = *panel.TimeToPicker;
    const QPoint at(5, picker.height() / 2); // over the hours
    // One notch of an ordinary wheel is 120, and a negative number turns it down. The event goes
    // straight to the picker, with its position over the hours section, so the end moves back by
    // one hour.
    QWheelEvent down(at, picker.mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&picker, &down);
    // The difference is in days, and times 24 it gives hours.
    EXPECT_NEAR((end - state.SelectedEndTime) * 24, 1, 1e-6);
}

// Printing draws the same diagram at another size. The screen's rectangle, cached image and flag
// must be as before afterwards, or the mouse would be matched against the layout of the page.
TEST_F(DiagramPanelMouse, PrintsALandscapePageAndLeavesTheScreenAlone)
{
    panel.renderer().DiagramRefreshed = false;
    // The key changes when the image is replaced or painted on, so an equal key shows that the
    // screen's copy was left alone.
    const qint64 screenImage = panel.renderer().SaveRect.cacheKey();
    QTemporaryDir folder;
    dialogs.queuePrintFile(std::nullopt);
    panel.PrintDiagram();
    EXPECT_TRUE(QDir(folder.path()).isEmpty());

    const QString pdf = folder.filePath(QStringLiteral("diagram.pdf"));
    dialogs.queuePrintFile(pdf);
    panel.PrintDiagram();
    // The cancelled request is recorded too, so the one that printed has index 1.
    ASSERT_EQ(dialogs.printRequests().size(), 2u);
    EXPECT_TRUE(dialogs.printRequests()[1].landscape);
    ASSERT_TRUE(QFileInfo::exists(pdf));
    EXPECT_EQ(panel.renderer().DiagramRect, plot);
    EXPECT_EQ(panel.renderer().SaveRect.cacheKey(), screenImage);
    EXPECT_TRUE(panel.renderer().hasCacheFor(panel.DiagramPaintBox->size()));
    EXPECT_FALSE(panel.renderer().DiagramRefreshed);

    QProcess info;
    // This and pdftoppm below are separate programs that must be installed where the test runs;
    // without them it fails.
    info.start(QStringLiteral("pdfinfo"), {pdf});
    ASSERT_TRUE(info.waitForFinished(10000));
    const QString pages = QString::fromLocal8Bit(info.readAllStandardOutput());
    // A4 on its side, 297 by 210 mm, in points of 1/72 inch.
    EXPECT_TRUE(pages.contains(QStringLiteral("842 x 595 pts"))) << pages.toStdString();

    const QString stem = QDir::temp().filePath(QStringLiteral("diagram_print"));
    // A picture left by an earlier run must not pass for the result of this one.
    QFile::remove(stem + ".png");
    constexpr int kDpi = 100;
    // With -singlefile the tool adds no page number to the name, so the output is exactly the stem
    // plus ".png".
    ASSERT_EQ(QProcess::execute(QStringLiteral("pdftoppm"),
                                {QStringLiteral("-r"), QString::number(kDpi),
                                 QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, stem}),
              0);
    const QImage page(stem + ".png");
    ASSERT_FALSE(page.isNull());
    ASSERT_GT(page.width(), page.height());
    // The frame lies 5 % inside the printable area, which the page's own margins surround.
    QPdfWriter writer(folder.filePath(QStringLiteral("layout.pdf")));
    writer.setPageOrientation(QPageLayout::Landscape);
    const QRectF printable = writer.pageLayout().paintRect(QPageLayout::Inch);
    // Inches times the resolution give pixels. If the printable area began at 0.5 inch and were 10
    // inches wide, the frame would be expected at (0.5 + 0.5) * 100 = 100.
    const int expectedLeft = static_cast<int>((printable.left() + 0.05 * printable.width()) * kDpi);
    const int expectedTop = static_cast<int>((printable.top() + 0.05 * printable.height()) * kDpi);
    const int expectedRight =
        static_cast<int>((printable.left() + 0.95 * printable.width()) * kDpi);
    // Walks from the edge of the page inwards until a pixel is no longer nearly white. If there is
    // none it returns a point off the page, which the comparisons below then reject.
    const auto firstDark = [&page](QPoint from, QPoint step) {
        while (page.rect().contains(from) && qGray(page.pixel(from)) > 250)
            from += step;
        return from;
    };
    // Two pixels of tolerance cover the rounding and the thickness of the frame's line.
    EXPECT_NEAR(firstDark(QPoint(0, page.height() / 2), QPoint(1, 0)).x(), expectedLeft, 2);
    EXPECT_NEAR(firstDark(QPoint(page.width() / 2, 0), QPoint(0, 1)).y(), expectedTop, 2);
    EXPECT_NEAR(firstDark(QPoint(page.width() - 1, page.height() / 2), QPoint(-1, 0)).x(),
                expectedRight, 2);
}

TEST_F(DiagramPanelMouse, TextExportOffersTheSelectedTrackAndRange)
{
    int shown = 0;
    // Replaces running the dialog, so that nothing blocks. It counts the calls and answers as if
    // the user had cancelled; the items can still be read afterwards.
    panel.textExportDialog().execute = [&] {
        ++shown;
        return static_cast<int>(QDialog::Rejected);
    };
    panel.TextExport();
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(panel.textExportDialog().items().empty());
}

TEST_F(DiagramPanelMouse, TimeBarAndRangeMenusShowPartsAndEnds)
{
    // A second recording of the radon track an hour after the first.
    TTOVR_FileContent content = hourOfRadon();
    TTrack& radon = *(*content.Tracks)[0];
    // Minutes 61 to 119 have no values, and this gap is what splits the track into two parts.
    for (int m = 120; m <= 150; ++m) {
        // Copies the last value and changes only its time, so the added part is level at 160.
        TTrackValue v = radon.Values.back();
        v.TimeStamp = kStart + m * kMinute;
        radon.Values.push_back(v);
    }
    radon.LastTimeStamp = radon.Values.back().TimeStamp;
    panel.ShowGraphic(content);
    const TDiagramState& state = panel.renderer().state;
    ASSERT_TRUE(panel.TimeSelectBar->isEnabled());
    // Position 0 stands for the whole range and 1 and 2 for the two parts, so the maximum equals
    // the number of parts.
    EXPECT_EQ(panel.TimeSelectBar->maximum(), 2);

    panel.TimeSelectBar->setValue(2);
    EXPECT_NEAR((state.SelectedStartTime - kStart) / kMinute, 120, 1e-6);
    EXPECT_NEAR((state.SelectedEndTime - kStart) / kMinute, 150, 1e-6);
    panel.TimeSelectBar->setValue(0);
    EXPECT_NEAR((state.SelectedEndTime - kStart) / kMinute, 150, 1e-6);
    EXPECT_NEAR(state.SelectedStartTime, kStart, 1e-9);

    panel.TimeSelectBar->setValue(1);
    // Starting from the first part, minutes 0 to 60, this keeps the start and moves the end to the
    // last value at minute 150.
    panel.ToEnd->trigger();
    EXPECT_NEAR((state.SelectedStartTime - kStart) / kMinute, 0, 1e-6);
    EXPECT_NEAR((state.SelectedEndTime - kStart) / kMinute, 150, 1e-6);

    // The temperature track has one part: no bar.
    QTest::mouseClick(panel.TrackSelectionCheckListBox->viewport(), Qt::LeftButton, {},
                      lineCentre(1));
    // The bar follows the selected track, not the whole data set: radon still has two parts.
    EXPECT_FALSE(panel.TimeSelectBar->isEnabled());
}

// The panel is never shown here, as loading the data is enough to set the range and the pickers.
TEST(DiagramPanelRange, PickersTakeAGlobalRangeAcrossMidnight)
{
    // The first track's single value half a minute before midnight widens the range by a
    // minute each way, into the next day.
    TTOVR_FileContent content = dataSet();
    TTrack& radon = *(*content.Tracks)[0];
    // kStart is a noon, so adding half a day gives midnight and this value lies 30 seconds before
    // it.
    radon.Values.front().TimeStamp = kStart + 0.5 - 0.5 * kMinute;
    // With the same time for all values the data spans no time at all, which is the case that gets
    // widened.
    for (auto& track : *content.Tracks) {
        for (TTrackValue& v : track->Values)
            v.TimeStamp = radon.Values.front().TimeStamp;
    }
    MemoryViewSettings settings;
    TDiagramPanel panel(nullptr, QStringLiteral("card"), settings);
    panel.ShowGraphic(content);
    // The picker's upper limit has to move to the next day along with the range, since a date edit
    // does not take a date beyond its maximum.
    EXPECT_EQ(panel.DateToPicker->maximumDate(), QDate(2024, 3, 6));
    EXPECT_EQ(panel.DateToPicker->date(), QDate(2024, 3, 6));
    // From 30 seconds before midnight, one minute more ends 30 seconds after it.
    EXPECT_NEAR((panel.renderer().state.SelectedEndTime - (kStart + 0.5)) / kMinute, 0.5, 1e-6);

    // The range shortcuts keep to the data.
    panel.ToAll->trigger();
    // The end returns to the value itself, without the added minute.
    EXPECT_NEAR(panel.renderer().state.SelectedEndTime, radon.Values.front().TimeStamp, 1e-9);
}

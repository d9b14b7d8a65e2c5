/*
 * Drives a real window through its public widgets and checks labels, controls, zoom, mouse
 * read-out, calibration hook and printing. Each test first feeds a value in through
 * UpdateBasicDataView, mostly by show(), and then clicks, drags or moves the mouse. Questions the
 * window asks go to a scripted dialog service, so printing runs without a user. The window keeps
 * state from one value to the next, such as log view and zoom base, and several tests call for a
 * second value to check exactly that.
 */
#include "basicdata/spectrum_painter.h"
#include "basicdata/windows/basic_data_window.h"
#include "tests/basicdata/spectrum_fixture.h"
#include "tests/support/scripted_dialog_service.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace basicdata_test;

namespace {

TTrack spectrometerTrack()
{
    TTrack track;
    track.TrackOrigin = QStringLiteral("Alpha monitor 4-123");
    track.TrackValue = QStringLiteral("Radon");
    track.TrackUnit = QStringLiteral("Bq/m3");
    track.Values.resize(3); // the window keeps none of them
    return track;
}

// Counts the paints of a widget.
class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    // Returns false so that the event still reaches the widget; true would swallow the paint.
    bool eventFilter(QObject*, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

class BasicDataWindowTest : public ::testing::Test
{
protected:
    TBasicDataWindow window;
    ScriptedDialogService dialogs;

    // Runs after the window member is built but before the first value is shown. The family must
    // be the one that ReadOutIsPaintedOverTheSpectrum measures with, or its cursor position would
    // miss the channel.
    void SetUp() override { QApplication::setFont(QFont(testFontFamily()), "QMenu"); }

    void show(std::uint8_t mode, const TTrackValue& value)
    {
        window.UpdateBasicDataView(QStringLiteral("5-4-123"), spectrometerModule(),
                                   spectrometerComponent(spectrometerConfiguration(mode)),
                                   spectrometerTrack(), value);
        window.show();
        // A failed ASSERT only leaves show(), not the calling test, which goes on with its own
        // checks.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // Moves the mouse over the paint box and lets it paint.
    void moveTo(int x)
    {
        QTest::mouseMove(window.BasicDataPaintBox, QPoint(x, 100));
        // Repaints requested by a widget are queued, so without this the paint would come after
        // the checks.
        QApplication::processEvents();
    }
};

TEST_F(BasicDataWindowTest, SpectrometerValueShowsItsTextsAndSpectrumControls)
{
    show(3, spectrumValue(peakedChannels()));
    EXPECT_EQ(window.windowTitle(), "Alpha monitor 4-123");
    EXPECT_TRUE(window.HasSpectrum);
    EXPECT_EQ(window.Max, 423);
    EXPECT_EQ(window.ValueLabel->text(), "Radon ");
    // The fixture's mean is 123.456, rounded here to two decimals.
    EXPECT_EQ(window.AverageLabel->text(), "123.46 Bq/m3");
    EXPECT_EQ(window.ErrorLabel->text(), "0.05 %"); // mode 3 writes a percentage
    EXPECT_TRUE(window.PrintButton->isVisible());
    EXPECT_TRUE(window.LogViewCheckBox->isVisible());
    EXPECT_TRUE(window.ScaleBar->isVisible());
    EXPECT_TRUE(window.CalibrateButton->isVisible());
    EXPECT_FALSE(window.PositionLabel->isVisible());
    EXPECT_FALSE(window.spectrumImage().isNull());

    // The same value in another mode, shown in the same window: the calibrate button has to
    // disappear again, and the error 0.05, printed as it is in mode 3, is now multiplied by 100.
    show(0, spectrumValue(peakedChannels()));
    EXPECT_TRUE(window.PrintButton->isVisible());
    EXPECT_FALSE(window.CalibrateButton->isVisible());
    EXPECT_EQ(window.ErrorLabel->text(), "5 %"); // mode 0 writes a fraction
}

TEST_F(BasicDataWindowTest, OtherValuesShowOnlyTheirTexts)
{
    // A spectrum is shown first so that the second value has controls to hide; in a fresh window
    // the visibility checks would prove less.
    show(0, spectrumValue(peakedChannels()));
    TComponentInformation counter;
    counter.ComponentType = ctCounter;
    TTrackValue value;
    value.TimeStamp = 45356.5;
    value.Result = {12.3, 0, 0, 12.3, kSpecBelowLimit};
    // A position with this status brings up the position label, which stays hidden for the
    // spectrometer value in the test above.
    value.GlobalPosition.GPS_Status = 1;
    value.GlobalPosition.Lattitude = 47.5;
    window.UpdateBasicDataView(QString(), spectrometerModule(), counter, spectrometerTrack(),
                               value);
    EXPECT_FALSE(window.HasSpectrum);
    EXPECT_EQ(window.AverageLabel->text(), "< 12.3 Bq/m3");
    EXPECT_EQ(window.MinimumLabel->text(), "-");
    // The casts give the list one element type; with four different widget classes it could not be
    // deduced.
    for (QWidget* control :
         {static_cast<QWidget*>(window.PrintButton), static_cast<QWidget*>(window.LogViewCheckBox),
          static_cast<QWidget*>(window.ScaleBar), static_cast<QWidget*>(window.CalibrateButton)})
        EXPECT_FALSE(control->isVisible());
    EXPECT_TRUE(window.PositionLabel->isVisible());
    EXPECT_TRUE(window.DeviationLabel->isVisible());

    // Called directly because the button is hidden. Without a spectrum it must return before
    // asking for a file name.
    window.PrintButtonClick();
    EXPECT_TRUE(dialogs.printRequests().empty());
}

TEST_F(BasicDataWindowTest, ScaleBarFollowsTheViewAndSetsTheZoom)
{
    show(0, spectrumValue(peakedChannels()));
    EXPECT_EQ(window.ScaleBar->minimum(), 1);
    EXPECT_EQ(window.ScaleBar->maximum(), 423);
    EXPECT_EQ(window.ScaleBar->value(), 1);
    // In the linear view the zoom runs against the bar: maximum + 1 - bar value, here 423 + 1 - 1
    // = 423. A bar value of 324 then gives 100.
    EXPECT_EQ(window.Zoom, 423);
    EXPECT_TRUE(window.ScaleBar->invertedAppearance());

    window.ScaleBar->setValue(324); // user drags down: magnify
    EXPECT_EQ(window.Zoom, 100);

    // In log view the bar holds the base from 2 to 20, and the zoom is the bar value itself.
    window.LogViewCheckBox->click();
    EXPECT_EQ(window.ViewControlFlags, kLogViewFlag);
    EXPECT_EQ(window.ScaleBar->minimum(), 2);
    EXPECT_EQ(window.ScaleBar->maximum(), 20);
    EXPECT_EQ(window.ScaleBar->value(), 20);
    EXPECT_EQ(window.Zoom, 20);
    window.ScaleBar->setValue(10);
    EXPECT_EQ(window.Zoom, 10);

    // Log view and base stay for the next value.
    show(0, spectrumValue(std::vector<std::int32_t>(kChannels, 5)));
    EXPECT_EQ(window.ScaleBar->value(), 10);
    EXPECT_EQ(window.Zoom, 10);

    // Back in the linear view, the range comes from the value shown last: its maximum is 5, so the
    // bar at 1 gives a zoom of 5 + 1 - 1 = 5.
    window.LogViewCheckBox->click();
    EXPECT_EQ(window.ViewControlFlags, 0);
    EXPECT_EQ(window.ScaleBar->maximum(), 5);
    EXPECT_EQ(window.ScaleBar->value(), 1);
    EXPECT_EQ(window.Zoom, 5);
}

TEST_F(BasicDataWindowTest, MouseMovesRedrawOnlyWhenXChanges)
{
    show(0, spectrumValue(peakedChannels()));
    PaintCounter counter;
    // Installed after show(), so the counter does not include paints delivered while the window
    // was coming up.
    window.BasicDataPaintBox->installEventFilter(&counter);
    moveTo(300);
    EXPECT_EQ(window.LastX, 300);
    const int afterFirst = counter.paints;
    EXPECT_GT(afterFirst, 0);
    // Same x but y 200 instead of the 100 that moveTo() uses: the mouse really moves, yet no paint
    // may follow.
    QTest::mouseMove(window.BasicDataPaintBox, QPoint(300, 200));
    QApplication::processEvents();
    EXPECT_EQ(counter.paints, afterFirst);
    moveTo(301);
    EXPECT_GT(counter.paints, afterFirst);
}

TEST_F(BasicDataWindowTest, ReadOutIsPaintedOverTheSpectrum)
{
    show(11, spectrumValue(peakedChannels()));
    const QImage before = window.BasicDataPaintBox->grab().toImage();
    const QImage probe = makeImage(1, 1);
    // Uses the window's own resolution, not that of the probe image, because the positions must
    // match what the paint box draws.
    const QFontMetrics metrics(SpectrumFont(testFontFamily(), window.logicalDpiY()), &probe);
    const TSpectrumGeometry g = SpectrumGeometry(0, 0, window.BasicDataPaintBox->width(),
                                                 window.BasicDataPaintBox->height(),
                                                 MeasureSpectrumText(metrics), kChannels);
    moveTo(ChannelUpperEdge(g, 74));
    const QImage readOut = window.BasicDataPaintBox->grab().toImage();
    EXPECT_NE(readOut, before);
    // The two pictures are left in the temporary folder to be looked at; no check reads them.
    readOut.save(QDir::temp().filePath(QStringLiteral("basic_data_readout.png")));
    window.grab().save(QDir::temp().filePath(QStringLiteral("basic_data_window.png")));

    window.LogViewCheckBox->click(); // a full drawing drops the read-out
    EXPECT_EQ(window.LastX, 0);
}

TEST_F(BasicDataWindowTest, CalibrateHandsTheShownValueToTheHook)
{
    show(8, spectrumValue(peakedChannels()));
    QString deviceId;
    // Starts at 99 so that the expected 0 shows two things: the hook ran, and the track it
    // received no longer holds the three values given to the window.
    std::size_t trackValues = 99;
    double mean = 0;
    window.onCalibrate = [&](const QString& id, const TTOVR_ModuleID&, const TComponentInformation&,
                             const TTrack& track, const TTrackValue& value) {
        deviceId = id;
        trackValues = track.Values.size();
        mean = value.Result.MeanValue;
    };
    window.CalibrateButton->click();
    EXPECT_EQ(deviceId, "5-4-123");
    EXPECT_EQ(trackValues, 0u);
    EXPECT_DOUBLE_EQ(mean, 123.456);
}

TEST_F(BasicDataWindowTest, CancelledPrintPrintsNothing)
{
    show(0, spectrumValue(peakedChannels()));
    QTemporaryDir folder;
    // An empty answer stands for the user cancelling the file dialog.
    dialogs.queuePrintFile(std::nullopt);
    window.PrintButton->click();
    // Has to be an ASSERT, as front() on an empty list would be undefined.
    ASSERT_EQ(dialogs.printRequests().size(), 1u);
    EXPECT_TRUE(dialogs.printRequests().front().landscape);
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

TEST_F(BasicDataWindowTest, PrintsALandscapePageWithTitleValueAndSpectrum)
{
    show(0, spectrumValue(peakedChannels()));
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("spectrum.pdf"));
    dialogs.queuePrintFile(pdf);
    window.PrintButton->click();
    ASSERT_TRUE(QFileInfo::exists(pdf));

    const QString stem = QDir::temp().filePath(QStringLiteral("basic_data_print"));
    // Removes the picture of an earlier run, which could otherwise be loaded in place of the new
    // one.
    QFile::remove(stem + ".png");
    // Needs pdftoppm on the path. With -singlefile the output is named stem.png without a page
    // number, the name loaded below.
    ASSERT_EQ(QProcess::execute(QStringLiteral("pdftoppm"),
                                {QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-png"),
                                 QStringLiteral("-singlefile"), pdf, stem}),
              0);
    const QImage page(stem + ".png");
    ASSERT_FALSE(page.isNull());
    EXPECT_GT(page.width(), page.height()); // landscape
    // The spectrum's frame runs a tenth of the printable width from its left (the page adds
    // its own margin): the first mark across the middle of the page.
    int frameX = 0;
    // Walks along the middle row to the first pixel darker than near-white. If there is none,
    // frameX ends at the page width and the upper bound below fails.
    while (frameX < page.width() && qGray(page.pixel(frameX, page.height() / 2)) > 250)
        ++frameX;
    // The bounds leave room for the page margin: on a page 700 pixels wide the frame must start
    // between 63 and 105.
    EXPECT_GT(frameX, page.width() * 0.09);
    EXPECT_LT(frameX, page.width() * 0.15);
}

} // namespace

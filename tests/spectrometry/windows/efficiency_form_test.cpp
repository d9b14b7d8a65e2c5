// The efficiency calibration window offscreen: points from a quantifier run, calibrating, the
// parameters' texts, "*.rcal" files through the scripted dialogs, the peak selection, and the
// picture of the curve.

#include "spectrometry/windows/efficiency_form.h"
#include "tests/support/scripted_dialog_service.h"

#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Known curve from which the fixture computes its peak areas, so calibrating must recover these
// parameters. Each test queues the activity text, then calls run, which schedules the user's
// actions and opens the window through GetEfficiencyCurveFromSpectrum. That call blocks until the
// window closes, and cal carries the calibration in and, after OK, out. File names and answers are
// queued just before the button click that asks for them. The last test skips the window and
// checks the drawn curve pixel by pixel.
const TEfficiencyCalibration kTrue{2.5f, -0.9f, 100.0f, 4e-4f};

// Holds the window and its inputs for one test. The form lives as long as the fixture, so a second
// run in the same test sees whatever state the first left in it.
class EfficiencyWindow : public ::testing::Test
{
protected:
    EfficiencyWindow()
    {
        // Three lines found, one refused; the net areas give the true curve at 1000 Bq, 50 %.
        const std::uint16_t energies[] = {662, 1173, 1332, 60};
        list.Size = 4;
        results.Size = 4;
        for (std::size_t k = 0; k < 4; ++k) {
            list.Peak[k] = {QStringLiteral("P%1").arg(k), energies[k], 50, 0};
            // Net area is efficiency times activity 1000, branching 0.5 and measuring time 100000.
            // Rounding to whole counts adds a small error, which is why the fitted parameters are
            // compared with a tolerance.
            results.Peak[k].NetArea = std::int32_t(
                std::lround(DetectorEfficiency(energies[k], kTrue) * 1000 * 0.5 * 100000));
            // The fourth line, at 60 keV, is marked as not found and must not become a calibration
            // point, so the grid starts with three rows.
            results.Peak[k].Status = k == 3 ? gpsSigmaMismatch : gpsFound;
        }
    }

    QLineEdit* edit(const char* name)
    {
        return form.findChild<QLineEdit*>(QString::fromLatin1(name));
    }
    QPushButton* button(const char* name)
    {
        return form.findChild<QPushButton*>(QString::fromLatin1(name));
    }
    QTableWidget* grid()
    {
        return form.findChild<QTableWidget*>(QStringLiteral("CalPointStringGrid"));
    }

    // Runs the window with `user` acting while it is shown.
    bool run(const std::function<void()>& user)
    {
        // Must be scheduled before the blocking call below: the zero timer fires only once an
        // event loop runs, which here is the window's own.
        QTimer::singleShot(0, &form, [this, user] {
            if (form.isVisible())
                user();
            // Closes the window if the actions left it open. A failed ASSERT inside them returns
            // only from the lambda, so without this the test would hang.
            if (form.isVisible())
                form.reject();
        });
        return form.GetEfficiencyCurveFromSpectrum(list, results, 100000, QStringLiteral("Bq"),
                                                   cal);
    }

    // Declared before the form, so it is constructed first and destroyed after it.
    ScriptedDialogService dialogs;
    TEfficiencyForm form;
    TTOVRPeakList list;
    TGammaQuantifierResultList results;
    // A0 and B0 start away from the true curve, so a result that was never written back cannot
    // pass for a fitted one.
    TEfficiencyCalibration cal{1, 1, 100, 0};
    QTemporaryDir dir;
};

TEST_F(EfficiencyWindow, CalibratesFromTheFoundPeaksAndReturnsTheParametersOnOK)
{
    // Must equal the 1000 used for the net areas; another activity would scale the fitted A0.
    dialogs.queueText(QStringLiteral("1000"));
    const bool ok = run([&] {
        EXPECT_EQ(grid()->rowCount(), 3);
        EXPECT_EQ(grid()->item(0, 0)->text(), QStringLiteral("P0"));
        EXPECT_EQ(grid()->item(1, 1)->text(), QStringLiteral("1173"));
        edit("EcutEdit")->setText(QStringLiteral("100"));
        button("CalibrateButton")->click();
        button("OKButton")->click();
    });
    ASSERT_TRUE(ok);
    EXPECT_EQ(dialogs.inputs().size(), 1u); // the sample time was given
    EXPECT_NEAR(cal.A0, 2.5, 2.5 * 1e-4);
    EXPECT_NEAR(cal.B0, -0.9, 1e-5);
    EXPECT_EQ(cal.Ecut, 100);
    // A0 and B0 keep the six decimals they are shown with.
    EXPECT_EQ(cal.B0, static_cast<float>(std::round(double{cal.B0} * 1e6) / 1e6));
}

TEST_F(EfficiencyWindow, ClosingLeavesTheCalibrationAndTheCutEditKeepsItsText)
{
    dialogs.queueText(QStringLiteral("1000"));
    // The action leaves the window open, so run rejects it and returns false. The typed 120 stays
    // in the edit but does not reach cal, whose Ecut remains 100.
    EXPECT_FALSE(run([&] { edit("EcutEdit")->setText(QStringLiteral("120")); }));
    EXPECT_EQ(cal.A0, 1);
    EXPECT_EQ(cal.Ecut, 100);
    dialogs.queueText(QStringLiteral("1000"));
    run([&] { EXPECT_EQ(edit("EcutEdit")->text(), QStringLiteral("120")); });
}

TEST_F(EfficiencyWindow, OpensOnlyRcalFilesAndReportsOnesItCannotRead)
{
    const QString good = dir.filePath(QStringLiteral("det.rcal"));
    QString error;
    ASSERT_TRUE(SaveEfficiencyCalibration(good, {0.5f, -1, 120, 0.001f}, error));
    // A valid calibration under an upper-case suffix. Opening it changes nothing and shows no
    // message, so only the suffix can be the reason.
    QFile::copy(good, dir.filePath(QStringLiteral("caps.RCAL")));
    QFile shortFile(dir.filePath(QStringLiteral("short.rcal")));
    ASSERT_TRUE(shortFile.open(QIODevice::WriteOnly));
    shortFile.write("12345");
    shortFile.close();

    dialogs.queueText(QStringLiteral("1000"));
    run([&] {
        dialogs.queueFileName(dir.filePath(QStringLiteral("caps.RCAL")));
        button("OpenButton")->click();
        EXPECT_EQ(edit("A1Edit")->text(), QStringLiteral("1.000000"));
        dialogs.queueFileName(dir.filePath(QStringLiteral("short.rcal")));
        button("OpenButton")->click();
        // One message after two attempts: the refused suffix was silent, and the five-byte file
        // was reported.
        EXPECT_EQ(dialogs.messages().size(), 1u);
        EXPECT_EQ(edit("A1Edit")->text(), QStringLiteral("1.000000"));
        dialogs.queueFileName(good);
        button("OpenButton")->click();
        EXPECT_EQ(edit("A1Edit")->text(), QStringLiteral("0.500000"));
        // This parameter is shown in short form, while A1Edit pads its value to six decimals.
        EXPECT_EQ(edit("mEdit")->text(), QStringLiteral("0.001"));
    });
    EXPECT_EQ(dialogs.fileRequests()[0].filter,
              QStringLiteral("Detector efficiency calibrations (*.rcal)|*.rcal"));
}

TEST_F(EfficiencyWindow, SavingOverAFileAsksFirst)
{
    const QString path = dir.filePath(QStringLiteral("det.rcal"));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    dialogs.queueText(QStringLiteral("1000"));
    run([&] {
        // The same path is queued twice because each save asks for a name again; the first
        // overwrite is declined and the second confirmed.
        dialogs.queueFileName(path);
        dialogs.queueAnswer(MessageButton::No);
        button("SaveButton")->click();
        dialogs.queueFileName(path);
        dialogs.queueAnswer(MessageButton::Yes);
        button("SaveButton")->click();
    });
    ASSERT_EQ(dialogs.messages().size(), 2u);
    EXPECT_EQ(dialogs.messages()[0].text, QStringLiteral("File already exists, overwrite?"));
    EXPECT_EQ(dialogs.messages()[0].defaultButton, MessageButton::No);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    // Nothing was calibrated or opened, so the file must hold the values cal came in with.
    EXPECT_EQ(old.readAll(), EncodeEfficiencyCalibration(cal));
}

TEST_F(EfficiencyWindow, ThePeakEditorChoosesThePoints)
{
    // Replaces the peak editor with a function that appends one entry. Returning true accepts the
    // change, and the new peak appears as the last grid row.
    form.EditPeakList = [](TTOVRPeakList& peaks) {
        peaks.Peak[peaks.Size++] = {QStringLiteral("K40"), 1461, 10.7f, 0};
        return true;
    };
    dialogs.queueText(QStringLiteral("1000"));
    run([&] {
        button("AddButton")->click();
        ASSERT_EQ(grid()->rowCount(), 4);
        EXPECT_EQ(grid()->item(3, 0)->text(), QStringLiteral("K40"));
        EXPECT_EQ(grid()->item(3, 4)->text(), QStringLiteral("1"));
        // The existing point keeps the activity entered at the start after the selection changes.
        EXPECT_EQ(grid()->item(0, 3)->text(), QStringLiteral("1000"));
    });
}

TEST(DrawEfficiencyCurve, FillsUnderTheCurveAndMarksThePoints)
{
    QImage image(300, 200, QImage::Format_RGB32);
    // Blue is none of the colours checked below, so a pixel the drawing missed cannot match by
    // chance.
    image.fill(Qt::blue);
    TCalPoint point;
    point.Energy = 1500;
    point.Activity = 1;
    point.Branch = 1;
    // With activity and branching at 1, the count rate is the measured efficiency. Three times the
    // true value puts the point well above the curve, clear of its black fill.
    point.CountRate = DetectorEfficiency(1500, kTrue) * 3;
    {
        // The inner scope destroys the painter, which finishes painting before the pixels are
        // read.
        QPainter painter(&image);
        DrawEfficiencyCurve(painter, image.rect(), kTrue, {point});
    }
    // Recomputes the layout for the same 300 by 200 area, so the cross is looked up where the plan
    // puts it and not at a fixed pixel.
    const TEfficiencyCurvePlan plan = PlanEfficiencyCurve(kTrue, {point}, 300, 200, 10);
    EXPECT_EQ(image.pixelColor(250, 2), QColor(Qt::white));            // above the curve
    EXPECT_EQ(image.pixelColor(250, 198), QColor(Qt::black));          // under it
    EXPECT_EQ(image.pixelColor(plan.Marks[0].Cross), QColor(Qt::red)); // the cross
    EXPECT_EQ(image.pixelColor(0, 100), QColor(Qt::black));            // the frame
}

} // namespace

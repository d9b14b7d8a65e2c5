// The communication window: its layout, that it cannot be closed while a read-out runs, and a
// read-out shown in it where the user ticks "Stop after next value".

#include "instrument/windows/communication_window.h"
#include "tests/instrument/readout_fixture.h"
#include "tests/support/scripted_dialog_service.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Tests the communication window by itself and then as the progress display of a full read-out
// from the simulator. readOutStarted shows the window and clears done, and until readOutFinished
// sets it again the window refuses to close. In between, the read-out reports its label, maximum
// and position to the window and asks it whether the user wants to stop. The window's widgets are
// looked up by object name and are null when a name does not exist.
struct FormParts
{
    explicit FormParts(TDataAccessForm& form)
        : label(form.findChild<QLabel*>(QStringLiteral("DataAccessLabel"))),
          bar(form.findChild<QProgressBar*>(QStringLiteral("DataLoadProgressBar"))),
          stopBox(form.findChild<QCheckBox*>(QStringLiteral("chkStopAfterNext")))
    {
    }

    QLabel* label;
    QProgressBar* bar;
    QCheckBox* stopBox;
};

TEST(CommunicationWindow, LabelBarAndStopBoxAreLaidOutBelowEachOther)
{
    TDataAccessForm form;
    const FormParts parts(form);
    ASSERT_TRUE(parts.label && parts.bar && parts.stopBox);

    EXPECT_EQ(form.windowTitle(), QStringLiteral("Communication"));
    EXPECT_EQ(parts.stopBox->text(), QStringLiteral("Stop after next value"));
    EXPECT_EQ(form.width(), 420);
    EXPECT_EQ(parts.label->geometry().topLeft(), QPoint(10, 10));
    // QRect::bottom() is the last row inside the rectangle, so 1 is added to reach the row below,
    // then a gap of 10. A label 20 high at y 10 has its bottom at 29 and puts the bar at 40. The
    // width of 400 leaves 10 on either side of 420.
    EXPECT_EQ(parts.bar->geometry(), QRect(10, parts.label->geometry().bottom() + 1 + 10, 400, 15));
    EXPECT_EQ(form.height(), parts.bar->geometry().bottom() + 1 + parts.stopBox->height() + 10);
    EXPECT_GT(parts.stopBox->geometry().top(), parts.bar->geometry().bottom());
    EXPECT_LE(parts.stopBox->geometry().bottom(), form.height());
    // A window that has not started a read-out counts as done and may be closed.
    EXPECT_TRUE(form.done);
}

TEST(CommunicationWindow, RefusesToCloseUntilTheReadOutIsDone)
{
    TDataAccessForm form;
    form.readOutStarted(QStringLiteral("Load module information"));
    ASSERT_TRUE(form.isVisible());
    EXPECT_FALSE(form.done);

    // close() returns false when the window ignores the close event.
    EXPECT_FALSE(form.close());
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // sendEvent delivers the key at once, so its effect is there before the next check. Escape
    // matters because a QDialog normally rejects on it.
    QCoreApplication::sendEvent(&form, &escape);
    // reject is virtual, so the call through the base class still reaches an override in the form.
    static_cast<QDialog&>(form).reject();
    EXPECT_TRUE(form.isVisible());

    form.readOutFinished();
    EXPECT_TRUE(form.done);
    EXPECT_FALSE(form.isVisible());
}

TEST(CommunicationWindow, EachReadOutStartsWithAClearedStopBoxAndAnEmptyBar)
{
    TDataAccessForm form;
    const FormParts parts(form);
    form.readOutStarted(QStringLiteral("first"));
    // Position 7 of 10 and a ticked box are the leftovers that the second start has to clear.
    form.setMaximum(10);
    form.setPosition(7);
    parts.stopBox->setChecked(true);
    EXPECT_TRUE(form.stopAfterNextRequested());
    form.readOutFinished();

    form.readOutStarted(QStringLiteral("Load module information"));

    EXPECT_EQ(parts.label->text(), QStringLiteral("Load module information"));
    EXPECT_EQ(parts.bar->value(), 0);
    EXPECT_FALSE(form.stopAfterNextRequested());
    form.readOutFinished();
}

TEST(CommunicationWindow, ReadOutStopsAfterTheNextValueWhenTheUserTicksTheBox)
{
    ScriptedDialogService dialogs;
    QTemporaryDir folder;
    SimulatorLink link(SimulatorProcess::bundledScenario(QStringLiteral("logger_type4.json")));
    ASSERT_TRUE(link.open()) << link.failure.toStdString();
    TDataAccessForm form;
    const FormParts parts(form);
    // Runs at the first moment the read-out lets window messages through.
    bool wasRunning = false;
    // Queued before the read-out starts, since ReadAllData does not return until it has ended.
    QTimer::singleShot(0, &form, [&] {
        // Must be noted here: after the read-out the window is hidden and done is true again.
        wasRunning = form.isVisible() && !form.done;
        parts.stopBox->click();
    });

    std::uint8_t err = 99;
    // The two empty times stand for start and stop, as all data is requested rather than a period.
    const std::uint8_t returned = ReadAllData(link.exchange, form, folder.path(), kTransferAllData,
                                              {}, {}, err, QStringLiteral("window.mkb"));

    EXPECT_TRUE(wasRunning);
    // Stopping on request is not an error: the call returns 1 with err 0, and label and bar stay
    // at the first of five values.
    EXPECT_EQ(returned, 1);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(parts.label->text(), QStringLiteral("Load data 1/5"));
    EXPECT_EQ(parts.bar->maximum(), 5);
    EXPECT_EQ(parts.bar->value(), 1);
    EXPECT_EQ(static_cast<std::uint8_t>(link.simulator.requests().back().at(0)), 28);
    EXPECT_TRUE(form.done);
    EXPECT_FALSE(form.isVisible());
}

} // namespace

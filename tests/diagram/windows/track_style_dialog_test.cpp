/*
 * Runs the real modal track style dialog against a store that records its writes. A test hands
 * edit() a track and a function playing the user; the function runs inside the dialog's event
 * loop, works the widgets and presses a button. Afterwards the test compares the track's style and
 * the recorded writes. OK has to change both, Cancel neither. The dialog object lives through the
 * whole test, so repeated edits also show whether one run leaves traces in the next.
 */
#include "diagram/windows/track_style_dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Hands out a default style and notes each write. The styles the tests expect to see in the dialog
// are therefore those of the track itself.
class MemoryStyleStore : public TTrackStyleStore
{
public:
    TTrackStyle getStyle(const TTOVR_ModuleID&, const TTrack&) override { return {}; }
    void setStyle(const TTOVR_ModuleID& module, const TTrack& track,
                  const TTrackStyle& style) override
    {
        // Keeps a copy of the style together with the device and component numbers, so a test can
        // tell whom the write was for.
        writes.push_back({module.DeviceNumber, track.ComponentIndex, style});
    }

    struct Write
    {
        std::uint32_t device;
        std::uint8_t component;
        TTrackStyle style;
    };
    std::vector<Write> writes;
};

TTOVR_ModuleID device()
{
    TTOVR_ModuleID id;
    id.DeviceType = 4;
    id.DeviceNumber = 123;
    return id;
}

TTrackStyle storedStyle()
{
    TTrackStyle style;
    style.Valid = true;
    // The red part sits in the lowest byte: 0x123456 is shown as #563412, and blue is 0xFF0000.
    // This green reads the same in both orders.
    style.LineColor = 0x008000; // green
    style.LineWidth = 2;
    style.LineStyle = kLineStyleLine;
    style.YAxisPosition = 0;
    style.AutoScale = false;
    style.ScaleMinimum = 0;
    style.ScaleMaximum = 100;
    style.Visible = true;
    style.SmoothRange = 0;
    style.CalculateIntegral = false;
    return style;
}

// The measured range, 12 to 480, differs on purpose from the stored limits, 0 to 100. That way a
// check can tell which pair the dialog took.
TTrack radonTrack()
{
    TTrack track;
    track.TrackValue = QStringLiteral("Radon");
    track.TrackUnit = QStringLiteral("Bq/m³");
    track.TrackOrigin = QStringLiteral("Radon chamber");
    track.ComponentIndex = 3;
    track.ComponentSubIndex = 1;
    track.Visible = true;
    track.TotalMinimum = 12;
    track.TotalMaximum = 480;
    track.Style = storedStyle();
    return track;
}

// A user picks the entry with the keyboard, which is how `activated` comes about.
void choose(QComboBox* list, const QString& entry)
{
    // findText gives -1 for a missing entry. The ASSERT then leaves this helper alone; the calling
    // step goes on, but the test is marked as failed.
    const int index = list->findText(entry);
    ASSERT_GE(index, 0) << entry.toStdString();
    list->setFocus();
    // Home goes to the first entry whatever was selected before, so the number of Down keys equals
    // the index: the entry at index 3 takes three.
    QTest::keyClick(list, Qt::Key_Home);
    for (int i = 0; i < index; ++i)
        QTest::keyClick(list, Qt::Key_Down);
}

// With the old text selected, the first key replaces it. The keys arrive one by one, so the dialog
// also sees the unfinished texts: "250" passes through "2" and "25".
void retype(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

class TrackStyleDialogTest : public testing::Test
{
protected:
    // Runs the dialog for the track; `user` acts while it shows and ends it (OK or Cancel).
    // A dialog the user left open is cancelled, so that a failing step never hangs the test.
    int edit(TTrack& track, const std::function<void()>& user)
    {
        // Has to be set up before EditTrackStyle, which does not return until the dialog closes.
        // The timer fires once the dialog's own event loop runs, and so the steps meet an open
        // dialog.
        QTimer::singleShot(0, &dialog, [this, user] {
            // Focus moves only within the active window: leaving an edit ends its editing.
            QApplication::setActiveWindow(&dialog);
            user();
            if (dialog.isVisible())
                dialog.reject();
        });
        return dialog.EditTrackStyle(device(), track);
    }

    // Declared before the dialog, which is built with it: members are created in this order and
    // destroyed in reverse, so the store outlives the dialog.
    MemoryStyleStore store;
    TTrackStyleDialog dialog{store};
};

} // namespace

TEST_F(TrackStyleDialogTest, ShowsTheTrackAndKeepsWhatItShowsOnOk)
{
    // One stored style and what it must lead to. `stored` alters the base style before the dialog
    // opens, the fields after it are the texts and states shown, and `accepted` alters the
    // expected style by what OK alone changes.
    struct Case
    {
        const char* what;
        std::function<void(TTrackStyle&)> stored;
        const char *color, *width, *lineStyle, *smoothing, *integral;
        int axis;
        bool limitsEditable;
        const char *maximum, *minimum;
        // The style after OK without any change.
        std::function<void(TTrackStyle&)> accepted;
    };
    const auto none = [](TTrackStyle&) {};
    const std::vector<Case> cases = {
        {"as stored", none, "Green", "2 pt", "Line", "No Smoothing", "No Integral", 0, true,
         "100.00000", "0.00000", none},
        {"every switch on",
         [](TTrackStyle& s) {
             // Turns on several settings together, so the case also covers auto scaling with its
             // locked limits.
             s.LineStyle = kLineStyleMinMax;
             s.LineWidth = 5;
             s.YAxisPosition = 1;
             s.AutoScale = true;
             // The range counts neighbours on either side of a value: 5 gives 2 * 5 + 1 = 11
             // values in the text.
             s.SmoothRange = 5;
             s.CalculateIntegral = true;
         },
         "Green", "5 pt", "Min/Max", "Smoothing over 11 values", "Calculate Integral", 1, false,
         "100.00000", "0.00000",
         [](TTrackStyle& s) {
             // The edits still show 100 and 0 while the dialog is open. OK then replaces the
             // limits by the track's measured range because auto scaling is on.
             s.ScaleMinimum = 12;
             s.ScaleMaximum = 480;
         }},
        {"a colour of its own is shown and kept", [](TTrackStyle& s) { s.LineColor = 0x123456; },
         "#563412", "2 pt", "Line", "No Smoothing", "No Integral", 0, true, "100.00000", "0.00000",
         none},
        {"width and style outside the lists become the shown ones",
         [](TTrackStyle& s) {
             // Neither value has an entry, so the lists fall back to 1 pt and Line, and OK writes
             // these. A colour or a smoothing range without an entry is treated differently: it
             // gets one of its own.
             s.LineWidth = 9;
             s.LineStyle = 7;
         },
         "Green", "1 pt", "Line", "No Smoothing", "No Integral", 0, true, "100.00000", "0.00000",
         [](TTrackStyle& s) {
             s.LineWidth = 1;
             s.LineStyle = kLineStyleLine;
         }},
        {"any other axis position is the right side", [](TTrackStyle& s) { s.YAxisPosition = 7; },
         "Green", "2 pt", "Line", "No Smoothing", "No Integral", 1, true, "100.00000", "0.00000",
         none},
        {"a negative smoothing range is none", [](TTrackStyle& s) { s.SmoothRange = -3; }, "Green",
         "2 pt", "Line", "No Smoothing", "No Integral", 0, true, "100.00000", "0.00000",
         [](TTrackStyle& s) { s.SmoothRange = 0; }},
        {"a smoothing range above the list is shown and kept",
         [](TTrackStyle& s) { s.SmoothRange = 8; }, "Green", "2 pt", "Line",
         "Smoothing over 17 values", "No Integral", 0, true, "100.00000", "0.00000", none},
        {"limits with more digits than the fixed format are not rounded",
         [](TTrackStyle& s) {
             // With five decimals this would read 0.00001, and OK would then store the rounded
             // number.
             s.ScaleMinimum = 0.000012345;
             s.ScaleMaximum = 1234.567891;
         },
         "Green", "2 pt", "Line", "No Smoothing", "No Integral", 0, true, "1234.567891",
         "0.000012345", none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TTrack track = radonTrack();
        c.stored(track.Style);
        // Copied before the dialog runs, because OK overwrites track.Style.
        TTrackStyle expected = track.Style;
        c.accepted(expected);
        // The store is shared by the cases; clearing it lets the check below demand exactly one
        // write per case.
        store.writes.clear();
        const int result = edit(track, [&] {
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Radon"));
            EXPECT_EQ(dialog.TrackOriginMemo->toPlainText(),
                      QStringLiteral("Radon chamber\nComponent: 3, Sensor: 1"));
            EXPECT_EQ(dialog.ScaleMaxUnitLabel->text(), QStringLiteral("Bq/m³"));
            EXPECT_EQ(dialog.LineColorBox->currentText(), QString::fromUtf8(c.color));
            EXPECT_EQ(dialog.LineWidthComboBox->currentText(), QString::fromUtf8(c.width));
            EXPECT_EQ(dialog.LineStyleComboBox->currentText(), QString::fromUtf8(c.lineStyle));
            EXPECT_EQ(dialog.SmoothingRangeEdit->currentText(), QString::fromUtf8(c.smoothing));
            EXPECT_EQ(dialog.CalculateIntegralBox->currentText(), QString::fromUtf8(c.integral));
            // Button 0 stands for position 0 and button 1 for the right side.
            EXPECT_EQ(dialog.AxisPositionButtons->checkedId(), c.axis);
            EXPECT_EQ(dialog.AutoScaleCheckBox->isChecked(), !c.limitsEditable);
            EXPECT_EQ(dialog.ScaleMaxEdit->isEnabled(), c.limitsEditable);
            EXPECT_EQ(dialog.ScaleMinEdit->isEnabled(), c.limitsEditable);
            EXPECT_EQ(dialog.ScaleMaxEdit->text(), QString::fromUtf8(c.maximum));
            EXPECT_EQ(dialog.ScaleMinEdit->text(), QString::fromUtf8(c.minimum));
            // Closes the dialog, so the fallback in edit() finds nothing left to cancel.
            dialog.OKButton->click();
        });
        EXPECT_EQ(result, QDialog::Accepted);
        const TTrackStyle& s = track.Style;
        EXPECT_EQ(s.LineColor, expected.LineColor);
        EXPECT_EQ(s.LineWidth, expected.LineWidth);
        EXPECT_EQ(s.LineStyle, expected.LineStyle);
        // For the stored position 7, button 1 is checked but 7 itself is expected back: showing a
        // value as the right side does not rewrite it.
        EXPECT_EQ(s.YAxisPosition, expected.YAxisPosition);
        EXPECT_EQ(s.AutoScale, expected.AutoScale);
        // Compared exactly, since limits the user did not touch must survive the way through the
        // text.
        EXPECT_EQ(s.ScaleMinimum, expected.ScaleMinimum);
        EXPECT_EQ(s.ScaleMaximum, expected.ScaleMaximum);
        EXPECT_EQ(s.SmoothRange, expected.SmoothRange);
        EXPECT_EQ(s.CalculateIntegral, expected.CalculateIntegral);
        // An ASSERT, because the lines after it read writes[0].
        ASSERT_EQ(store.writes.size(), 1u);
        EXPECT_EQ(store.writes[0].device, 123u);
        EXPECT_EQ(store.writes[0].component, 3);
        EXPECT_EQ(store.writes[0].style.LineColor, s.LineColor);
        EXPECT_EQ(store.writes[0].style.ScaleMaximum, s.ScaleMaximum);
    }
}

TEST_F(TrackStyleDialogTest, TheUsersChoicesReachTheTrackTheStoreAndThePreview)
{
    TTrack track = radonTrack();
    QRgb previewCentre = 0;
    const int result = edit(track, [&] {
        choose(dialog.LineColorBox, QStringLiteral("Blue"));
        choose(dialog.LineWidthComboBox, QStringLiteral("3 pt"));
        choose(dialog.LineStyleComboBox, QStringLiteral("Error bars"));
        choose(dialog.SmoothingRangeEdit, QStringLiteral("Smoothing over 7 values"));
        choose(dialog.CalculateIntegralBox, QStringLiteral("Calculate Integral"));
        dialog.AxisPositionButtons->button(1)->click();
        retype(dialog.ScaleMaxEdit, QStringLiteral("250"));
        // Starts with a lone "-", which is no number yet; the dialog has to get past it to -5.5.
        retype(dialog.ScaleMinEdit, QStringLiteral("-5.5"));
        // Taken before OK, so the blue pixel proves that the preview follows the choices while
        // they are made. The centre is expected to lie on the sample line.
        const QImage preview = dialog.LineStylePaintBox->grab().toImage();
        previewCentre = preview.pixel(preview.width() / 2, preview.height() / 2);
        // Leaves a picture of the dialog in the temporary directory to look at; no check depends
        // on it.
        dialog.grab().save(QDir::temp().filePath(QStringLiteral("track_style_dialog.png")));
        dialog.OKButton->click();
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(previewCentre, qRgb(0, 0, 255));
    const TTrackStyle& s = track.Style;
    EXPECT_EQ(s.LineColor, 0xFF0000);
    EXPECT_EQ(s.LineWidth, 3);
    EXPECT_EQ(s.LineStyle, kLineStyleErrorBars);
    // Seven values are three neighbours on either side: (7 - 1) / 2 = 3.
    EXPECT_EQ(s.SmoothRange, 3);
    EXPECT_TRUE(s.CalculateIntegral);
    EXPECT_EQ(s.YAxisPosition, 1);
    EXPECT_EQ(s.ScaleMaximum, 250);
    EXPECT_EQ(s.ScaleMinimum, -5.5);
    // The dialog has to hand the visibility on unchanged along with the choices.
    EXPECT_TRUE(s.Visible);
    ASSERT_EQ(store.writes.size(), 1u);
    EXPECT_EQ(store.writes[0].style.LineColor, 0xFF0000);
    EXPECT_EQ(store.writes[0].style.SmoothRange, 3);
}

TEST_F(TrackStyleDialogTest, AutoScaleLocksTheLimitsAndOkTakesTheTracksRange)
{
    TTrack track = radonTrack();
    edit(track, [&] {
        // Three clicks switch auto scaling on, off and on again: the limits must unlock in
        // between, and OK is pressed with it on.
        dialog.AutoScaleCheckBox->click();
        EXPECT_FALSE(dialog.ScaleMaxEdit->isEnabled());
        EXPECT_FALSE(dialog.ScaleMinEdit->isEnabled());
        dialog.AutoScaleCheckBox->click();
        EXPECT_TRUE(dialog.ScaleMaxEdit->isEnabled());
        dialog.AutoScaleCheckBox->click();
        dialog.OKButton->click();
    });
    EXPECT_TRUE(track.Style.AutoScale);
    // The measured minimum, not the stored limit 0.
    EXPECT_EQ(track.Style.ScaleMinimum, 12);
    EXPECT_EQ(track.Style.ScaleMaximum, 480);
}

TEST_F(TrackStyleDialogTest, ATextThatIsNoNumberKeepsTheLastNumberAndIsMarkedTillEditingEnds)
{
    TTrack track = radonTrack();
    edit(track, [&] {
        retype(dialog.ScaleMaxEdit, QStringLiteral("75"));
        // The dialog's working style follows the typing at once, before OK.
        EXPECT_EQ(dialog.TrackStyle.ScaleMaximum, 75);
        EXPECT_TRUE(dialog.ScaleMaxEdit->toolTip().isEmpty());
        // Typed without selecting first, so the text becomes "75x".
        QTest::keyClicks(dialog.ScaleMaxEdit, QStringLiteral("x"));
        EXPECT_EQ(dialog.TrackStyle.ScaleMaximum, 75);
        EXPECT_EQ(dialog.ScaleMaxEdit->toolTip(), QStringLiteral("Not a number: 75.00000 is kept"));
        // Compared with the other edit instead of a fixed colour, so the check holds under any
        // palette.
        EXPECT_NE(dialog.ScaleMaxEdit->palette().color(QPalette::Base),
                  dialog.ScaleMinEdit->palette().color(QPalette::Base));
        // Leaving the edit shows the number kept.
        dialog.ScaleMinEdit->setFocus();
        // This works because edit() made the dialog the active window: the focus really moves and
        // the edit learns that editing has ended.
        EXPECT_EQ(dialog.ScaleMaxEdit->text(), QStringLiteral("75.00000"));
        EXPECT_TRUE(dialog.ScaleMaxEdit->toolTip().isEmpty());
        EXPECT_EQ(dialog.ScaleMaxEdit->palette().color(QPalette::Base),
                  dialog.ScaleMinEdit->palette().color(QPalette::Base));
        // An emptied edit at OK keeps the last number too.
        retype(dialog.ScaleMinEdit, QStringLiteral("3"));
        // click() does not take the focus, so OK comes while this edit is still empty and being
        // edited.
        dialog.ScaleMinEdit->clear();
        dialog.OKButton->click();
    });
    EXPECT_EQ(track.Style.ScaleMaximum, 75);
    EXPECT_EQ(track.Style.ScaleMinimum, 3);
}

TEST_F(TrackStyleDialogTest, CancelLeavesTheTrackAndTheStoreAsTheyWere)
{
    TTrack track = radonTrack();
    const int result = edit(track, [&] {
        choose(dialog.LineColorBox, QStringLiteral("Red"));
        retype(dialog.ScaleMaxEdit, QStringLiteral("5"));
        // Auto scaling would put 480 into the maximum on OK. After Cancel the stored 100 has to be
        // there, and neither the 5 nor the 480.
        dialog.AutoScaleCheckBox->click();
        dialog.CancelButton->click();
    });
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_EQ(track.Style.LineColor, storedStyle().LineColor);
    EXPECT_EQ(track.Style.ScaleMaximum, 100);
    EXPECT_FALSE(track.Style.AutoScale);
    EXPECT_TRUE(store.writes.empty());
}

TEST_F(TrackStyleDialogTest, EveryShowStartsFromTheTrackItEdits)
{
    TTrack first = radonTrack();
    // This colour and the range 9 have no entry in the lists, so showing this track adds one to
    // each; the next run must not find them.
    first.Style.LineColor = 0x123456;
    first.Style.SmoothRange = 9;
    edit(first, [&] {
        // Leaves the edit marked as not a number when the dialog closes, for the second run to
        // clear.
        retype(dialog.ScaleMaxEdit, QStringLiteral("abc"));
        dialog.CancelButton->click();
    });
    TTrack second = radonTrack();
    second.TrackValue = QStringLiteral("Temperature");
    second.TrackUnit = QStringLiteral("°C");
    second.Style.ScaleMaximum = 40;
    edit(second, [&] {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Temperature"));
        EXPECT_EQ(dialog.ScaleMinUnitLabel->text(), QStringLiteral("°C"));
        EXPECT_EQ(dialog.LineColorBox->count(), 16) << "no colour of the last track";
        EXPECT_EQ(dialog.SmoothingRangeEdit->count(), 6) << "no range of the last track";
        // A list that was filled again without being emptied would hold four entries.
        EXPECT_EQ(dialog.CalculateIntegralBox->count(), 2);
        EXPECT_EQ(dialog.ScaleMaxEdit->text(), QStringLiteral("40.00000"));
        EXPECT_TRUE(dialog.ScaleMaxEdit->toolTip().isEmpty());
        dialog.OKButton->click();
    });
    EXPECT_EQ(second.Style.ScaleMaximum, 40);
    EXPECT_EQ(second.Style.LineColor, storedStyle().LineColor);
}

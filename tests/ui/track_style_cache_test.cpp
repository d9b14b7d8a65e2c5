/*
 * Tests the track style dialog together with the settings cache: what OK writes to the cache file,
 * what Cancel leaves alone and which language the dialog speaks. In the first test
 * ApplyTrackStyles stores a default style, runDialog() opens the dialog and plays the user, and
 * storedInFile() reads the result through a second cache, so only what reached the disk counts.
 * Styles are looked up by instrument and track, which is why instrument() and oneTrack() return
 * the same identity at each call.
 */
#include "core/i18n/dm_localizer.h"
#include "diagram/windows/track_style_dialog.h"
#include "ui/logic/track_styles.h"
#include "ui/settings_cache_stores.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

TTOVR_ModuleID instrument()
{
    TTOVR_ModuleID id;
    id.DeviceType = 4;
    id.DeviceNumber = 77;
    return id;
}

// Component 2 with sub-index 1 is what the dialog shows as "Component: 2, Sensor: 1". The range of
// 5 to 50 differs from the limits typed in later, so a stored edit can be told from a default.
TTrackList oneTrack()
{
    TTrackList tracks;
    auto track = std::make_unique<TTrack>();
    track->ComponentIndex = 2;
    track->ComponentSubIndex = 1;
    track->TrackValue = QStringLiteral("Radon");
    track->TotalMinimum = 5;
    track->TotalMaximum = 50;
    tracks.push_back(std::move(track));
    return tracks;
}

// The style the cache file holds for the track, read by a cache opened afresh on the folder.
TTrackStyle storedInFile(const QString& folder, const TTrack& track)
{
    TSettingsCache reopened;
    // ASSERT_TRUE cannot be used in a function that returns a value, so a failure is noted here
    // and the function goes on.
    EXPECT_TRUE(reopened.SetUp(folder));
    return reopened.getStyle(instrument(), track, false);
}

// EditTrackStyle() returns only when the dialog closes, so the user's steps are queued beforehand
// and run inside the dialog's own event loop. If they leave the dialog open, it is rejected, and a
// step without effect cannot hang the test.
int runDialog(TTrackStyleDialog& dialog, TTrack& track, const std::function<void()>& user)
{
    // With the dialog as context object, the call is dropped should the dialog be destroyed first.
    QTimer::singleShot(0, &dialog, [&dialog, user] {
        user();
        if (dialog.isVisible())
            dialog.reject();
    });
    return dialog.EditTrackStyle(instrument(), track);
}

} // namespace

TEST(TrackStyleCache, OkStoresTheStyleInTheCacheFileAndCancelLeavesItAlone)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TSettingsCache cache;
    ASSERT_TRUE(cache.SetUp(dir.path()));
    TCachedTrackStyles styles(cache);
    TTrackList tracks = oneTrack();
    ApplyTrackStyles(tracks, instrument(), styles); // the default style, stored
    TTrack& track = *tracks.front();
    const TTrackStyle defaults = storedInFile(dir.path(), track);
    ASSERT_TRUE(defaults.Valid);
    ASSERT_TRUE(defaults.AutoScale);

    TTrackStyleDialog dialog(styles);
    // Both runs use the same edits, so only the closing button makes the difference. click()
    // toggles the box: the second run turns auto-scaling off only because the dialog shows the
    // track's own style again after the cancelled run.
    const auto changeEverything = [&] {
        dialog.LineColorBox->setCurrentIndex(dialog.LineColorBox->findText(QStringLiteral("Red")));
        // setCurrentIndex() does not emit activated(), the signal for a user's choice, so it is
        // sent by hand.
        Q_EMIT dialog.LineColorBox->activated(dialog.LineColorBox->currentIndex());
        dialog.AutoScaleCheckBox->click();
        dialog.ScaleMaxEdit->setText(QStringLiteral("123.456789"));
        dialog.ScaleMinEdit->setText(QStringLiteral("0.5"));
        dialog.SmoothingRangeEdit->setCurrentIndex(2);
    };
    EXPECT_EQ(runDialog(dialog, track,
                        [&] {
                            changeEverything();
                            dialog.CancelButton->click();
                        }),
              QDialog::Rejected);
    const TTrackStyle afterCancel = storedInFile(dir.path(), track);
    EXPECT_EQ(afterCancel.LineColor, defaults.LineColor);
    EXPECT_TRUE(afterCancel.AutoScale);
    EXPECT_EQ(afterCancel.ScaleMaximum, defaults.ScaleMaximum);
    EXPECT_EQ(afterCancel.SmoothRange, 0);

    EXPECT_EQ(runDialog(dialog, track,
                        [&] {
                            changeEverything();
                            dialog.OKButton->click();
                        }),
              QDialog::Accepted);
    const TTrackStyle afterOk = storedInFile(dir.path(), track);
    // Red sits in the lowest byte of the colour value, blue in the highest; hence 0xFF0000 is
    // "Blue" in the language test.
    EXPECT_EQ(afterOk.LineColor, 0x0000FF);
    EXPECT_FALSE(afterOk.AutoScale);
    // Compared exactly: the number must pass through the edit field and the file without losing
    // digits.
    EXPECT_EQ(afterOk.ScaleMaximum, 123.456789);
    EXPECT_EQ(afterOk.ScaleMinimum, 0.5);
    EXPECT_EQ(afterOk.SmoothRange, 2);
    EXPECT_TRUE(afterOk.Visible);

    // The instrument's next data set shows the track the same way.
    TTrackList next = oneTrack();
    ApplyTrackStyles(next, instrument(), styles);
    EXPECT_EQ(next.front()->Style.LineColor, 0x0000FF);
    EXPECT_EQ(next.front()->Style.ScaleMaximum, 123.456789);
}

TEST(TrackStyleCache, TheDialogSpeaksTheProgramsLanguages)
{
    TDMLocalizer localizer;
    ASSERT_EQ(localizer.SetCatalogueFile(QStringLiteral(MKESTRA_CATALOGUE)), QString());
    struct Case
    {
        const char* culture;
        const char *autoScale, *axis, *smoothing, *color, *component;
    };
    const Case cases[] = {
        {"en-US", "Auto-Scale", "Y-axis Position", "Smoothing over 3 values", "Blue",
         "Component: 2, Sensor: 1"},
        {"de-DE", "Automatisch skalieren", "Lage der Y-Achse", "Glättung über 3 Werte", "Blau",
         "Komponente: 2, Sensor: 1"},
    };
    TUnkeptDiagramSettings nothingKept;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.culture);
        ASSERT_TRUE(localizer.SetCurrentCulture(QString::fromUtf8(c.culture)));
        // Built after the culture is set and anew for each case, so its texts are made in the
        // language under test.
        TTrackStyleDialog dialog(nothingKept);
        TTrackList tracks = oneTrack();
        TTrack& track = *tracks.front();
        track.Style.LineColor = 0xFF0000;
        // Not the number of values itself: a SmoothRange of 1 is shown as smoothing over 3 values.
        track.Style.SmoothRange = 1;
        runDialog(dialog, track, [&] {
            EXPECT_EQ(dialog.AutoScaleCheckBox->text(), QString::fromUtf8(c.autoScale));
            EXPECT_EQ(dialog.AxisPositionRadioGroup->title(), QString::fromUtf8(c.axis));
            EXPECT_EQ(dialog.SmoothingRangeEdit->currentText(), QString::fromUtf8(c.smoothing));
            EXPECT_EQ(dialog.LineColorBox->currentText(), QString::fromUtf8(c.color));
            EXPECT_TRUE(
                dialog.TrackOriginMemo->toPlainText().endsWith(QString::fromUtf8(c.component)));
            // A look at the window: the grab lies beside the test in the build tree.
            dialog.grab().save(QStringLiteral("track_style_dialog_%1.png").arg(c.culture));
            dialog.CancelButton->click();
        });
    }
}

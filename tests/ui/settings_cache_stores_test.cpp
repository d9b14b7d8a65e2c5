/*
 * Checks that track styles, visibility and view settings outlive the objects that showed them, by
 * way of a TSettingsCache set up on a temporary folder. The tests pass the same kind of two-track
 * content through ApplyTrackStyles, work on the cache or on a diagram panel's controls, and read
 * the outcome from fresh content, a new panel or a second cache on the same folder. The module ID
 * ties the reads to the writes, so it is the same in every content.
 */
#include "diagram/windows/diagram_panel.h"
#include "ui/logic/track_styles.h"
#include "ui/settings_cache_stores.h"

#include <QCheckBox>
#include <QListWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Two calls give equal but separate contents, so a second call stands for reading the file again.
// The tracks differ only in ComponentIndex and TrackValue ("T0" and "T1"); both have one value and
// a maximum of 50.
TTOVR_FileContent twoTracks()
{
    TTOVR_FileContent content = NewFileContent();
    content.ShortID = QStringLiteral("4-77-1");
    content.ModuleConfiguration->TOVR_ModuleID.DeviceType = 4;
    content.ModuleConfiguration->TOVR_ModuleID.DeviceNumber = 77;
    for (std::uint8_t component = 0; component < 2; ++component) {
        auto track = std::make_unique<TTrack>();
        track->ComponentIndex = component;
        track->TrackValue = QStringLiteral("T%1").arg(component);
        track->TotalMaximum = 50;
        TTrackValue v;
        v.TimeStamp = 45356.5;
        track->Values.push_back(v);
        content.Tracks->push_back(std::move(track));
    }
    return content;
}

} // namespace

TEST(SettingsCacheStores, StylesAndViewsSurviveInTheCache)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TSettingsCache cache;
    ASSERT_TRUE(cache.SetUp(dir.path()));
    TCachedTrackStyles styles(cache);
    TTOVR_FileContent first = twoTracks();
    ApplyTrackStyles(*first.Tracks, first.ModuleConfiguration->TOVR_ModuleID, styles);
    // The test has set no position itself: ApplyTrackStyles gives the track at index 1 the axis
    // position 1.
    EXPECT_EQ((*first.Tracks)[1]->Style.YAxisPosition, 1);

    // The user hides the second track and changes its colour; a new read of the file gets both.
    TTrackStyle changed = (*first.Tracks)[1]->Style;
    changed.LineColor = 0x123456;
    // `changed` still carries the Visible flag of the first read, so the track is hidden after its
    // style is stored and the hiding has the last word.
    cache.setStyle(first.ModuleConfiguration->TOVR_ModuleID, *(*first.Tracks)[1], changed);
    cache.updateVisible(first.ModuleConfiguration->TOVR_ModuleID, *(*first.Tracks)[1], false);
    TTOVR_FileContent again = twoTracks();
    ApplyTrackStyles(*again.Tracks, again.ModuleConfiguration->TOVR_ModuleID, styles);
    EXPECT_EQ((*again.Tracks)[1]->Style.LineColor, 0x123456);
    EXPECT_FALSE((*again.Tracks)[1]->Visible);
    EXPECT_TRUE((*again.Tracks)[0]->Visible);

    TCachedViewSettings views(cache);
    {
        // This panel is gone before the second one is built, so the check mark at the end can only
        // come through the cache. One click turns the box on from its unchecked start.
        TDiagramPanel panel(nullptr, QStringLiteral("card"), views);
        panel.ShowGraphic(again);
        panel.BlackBackgroundCheckBox->click();
    }
    const RSettings stored = cache.getSettings(again.ModuleConfiguration->TOVR_ModuleID, false);
    EXPECT_TRUE(stored.Valid);
    // The click did not touch this option: storing the black background must leave the time grid
    // on.
    EXPECT_TRUE(stored.GridTime);
    EXPECT_TRUE(stored.BlackSheet);
    TDiagramPanel panel(nullptr, QStringLiteral("card"), views);
    panel.ShowGraphic(twoTracks());
    EXPECT_TRUE(panel.BlackBackgroundCheckBox->isChecked());
}

TEST(SettingsCacheStores, AnAutoScaledTrackTakesTheRangeOfEachFileOfItsInstrument)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TSettingsCache cache;
    ASSERT_TRUE(cache.SetUp(dir.path()));
    TCachedTrackStyles styles(cache);
    TCachedViewSettings views(cache);
    // The first file stores the default style: auto-scaling, with the first file's range.
    TTOVR_FileContent first = twoTracks();
    ApplyTrackStyles(*first.Tracks, first.ModuleConfiguration->TOVR_ModuleID, styles);
    ASSERT_TRUE((*first.Tracks)[0]->Style.AutoScale);

    // A later file of the same instrument measured far more.
    TTOVR_FileContent second = twoTracks();
    // The values run from 600 to 700, while TotalMaximum stays at 50 as twoTracks() set it. A
    // displayed range of 600 to 700 can therefore only come from the values themselves.
    for (auto& track : *second.Tracks) {
        track->Values[0].Result.MeanValue = 600;
        TTrackValue later = track->Values[0];
        later.TimeStamp += 1.0 / 1440;
        later.Result.MeanValue = 700;
        track->Values.push_back(later);
    }
    ApplyTrackStyles(*second.Tracks, second.ModuleConfiguration->TOVR_ModuleID, styles);
    EXPECT_DOUBLE_EQ((*second.Tracks)[0]->Style.ScaleMaximum, 50); // as stored
    TDiagramPanel panel(nullptr, QStringLiteral("card"), views);
    panel.ShowGraphic(second);
    EXPECT_DOUBLE_EQ(panel.renderer().state.views[0].ScaleMinimum, 600);
    EXPECT_DOUBLE_EQ(panel.renderer().state.views[0].ScaleMaximum, 700);
}

TEST(SettingsCacheStores, ViewAndVisibilityReadBackFromTheCacheFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const TTOVR_FileContent content = twoTracks();
    // A reference into `content`, which must therefore live as long as `module` is used.
    const TTOVR_ModuleID& module = content.ModuleConfiguration->TOVR_ModuleID;
    {
        // Declared before the styles, views and panel that work on it, so it is destroyed after
        // them. At the end of the block nothing is left in memory, and `reopened` has only the
        // folder to read from.
        TSettingsCache cache;
        ASSERT_TRUE(cache.SetUp(dir.path()));
        TCachedTrackStyles styles(cache);
        ApplyTrackStyles(*content.Tracks, module, styles);
        TCachedViewSettings views(cache);
        TDiagramPanel panel(nullptr, QStringLiteral("card"), views);
        panel.ShowGraphic(content);
        panel.ValueGridCheckBox->click();
        panel.TrackSelectionCheckListBox->item(1)->setCheckState(Qt::Unchecked);
        // The last shown track stays shown, and stored so.
        panel.TrackSelectionCheckListBox->item(0)->setCheckState(Qt::Unchecked);
    }
    TSettingsCache reopened;
    ASSERT_TRUE(reopened.SetUp(dir.path()));
    const RSettings view = reopened.getSettings(module, false);
    EXPECT_TRUE(view.Valid);
    EXPECT_TRUE(view.GridTime);
    // One click turned the value grid off from its checked start; the black background was not
    // clicked and is stored as off.
    EXPECT_FALSE(view.GridValues);
    EXPECT_FALSE(view.BlackSheet);
    const TTrackStyle shown = reopened.getStyle(module, *(*content.Tracks)[0], false);
    const TTrackStyle hidden = reopened.getStyle(module, *(*content.Tracks)[1], false);
    ASSERT_TRUE(shown.Valid);
    ASSERT_TRUE(hidden.Valid);
    EXPECT_TRUE(shown.Visible);
    EXPECT_FALSE(hidden.Visible);
    EXPECT_EQ(hidden.YAxisPosition, 1); // the rest of the style as stored with the first read
}

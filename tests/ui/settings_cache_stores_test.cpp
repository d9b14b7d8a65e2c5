#include "diagram/windows/diagram_panel.h"
#include "ui/logic/track_styles.h"
#include "ui/settings_cache_stores.h"

#include <QCheckBox>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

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
    EXPECT_EQ((*first.Tracks)[1]->Style.YAxisPosition, 1);

    // The user hides the second track and changes its colour; a new read of the file gets both.
    TTrackStyle changed = (*first.Tracks)[1]->Style;
    changed.LineColor = 0x123456;
    cache.setStyle(first.ModuleConfiguration->TOVR_ModuleID, *(*first.Tracks)[1], changed);
    cache.updateVisible(first.ModuleConfiguration->TOVR_ModuleID, *(*first.Tracks)[1], false);
    TTOVR_FileContent again = twoTracks();
    ApplyTrackStyles(*again.Tracks, again.ModuleConfiguration->TOVR_ModuleID, styles);
    EXPECT_EQ((*again.Tracks)[1]->Style.LineColor, 0x123456);
    EXPECT_FALSE((*again.Tracks)[1]->Visible);
    EXPECT_TRUE((*again.Tracks)[0]->Visible);

    TCachedViewSettings views(cache);
    {
        TDiagramPanel panel(nullptr, QStringLiteral("card"), views);
        panel.ShowGraphic(again);
        panel.BlackBackgroundCheckBox->click();
    }
    const RSettings stored = cache.getSettings(again.ModuleConfiguration->TOVR_ModuleID, false);
    EXPECT_TRUE(stored.Valid);
    EXPECT_TRUE(stored.GridTime);
    EXPECT_TRUE(stored.BlackSheet);
    TDiagramPanel panel(nullptr, QStringLiteral("card"), views);
    panel.ShowGraphic(twoTracks());
    EXPECT_TRUE(panel.BlackBackgroundCheckBox->isChecked());
}

/*
 * Checks how ApplyTrackStyles fills a track list from a style store. Ten tracks are built, a style
 * is stored for track 1 alone, and after one call that track must carry its stored style while the
 * other nine have defaults, both on the track and in the store.
 */
#include "ui/logic/track_styles.h"

#include <gtest/gtest.h>
#include <map>
#include <utility>

namespace {

// Styles by component and sub-component; remembers what was stored.
class MemoryStyles : public TTrackStyleStore
{
public:
    // A track without an entry gets a default-constructed style. The module is ignored, so one
    // store serves a single instrument.
    TTrackStyle getStyle(const TTOVR_ModuleID&, const TTrack& track) override
    {
        const auto it = styles.find({track.ComponentIndex, track.ComponentSubIndex});
        return it == styles.end() ? TTrackStyle() : it->second;
    }
    void setStyle(const TTOVR_ModuleID&, const TTrack& track, const TTrackStyle& style) override
    {
        styles[{track.ComponentIndex, track.ComponentSubIndex}] = style;
        // Counts calls of setStyle; the style a test writes straight into the map is not included.
        ++stored;
    }

    std::map<std::pair<int, int>, TTrackStyle> styles;
    int stored = 0;
};

} // namespace

TEST(TrackStyles, StoredStylesWinAndTheOthersGetTheDefaultsStored)
{
    TTrackList tracks;
    for (int i = 0; i < 10; ++i) {
        auto track = std::make_unique<TTrack>();
        track->ComponentIndex = static_cast<std::uint8_t>(i);
        // Gives each track a range of its own, such as -3 to 30 for track 3, so a scale taken from
        // the wrong track shows.
        track->TotalMinimum = -i;
        track->TotalMaximum = 10 * i;
        tracks.push_back(std::move(track));
    }
    MemoryStyles store;
    TTrackStyle hidden;
    hidden.Valid = true;
    hidden.Visible = false;
    hidden.LineColor = 0x123456;
    hidden.SmoothRange = 3;
    store.styles[{1, 0}] = hidden;

    ApplyTrackStyles(tracks, TTOVR_ModuleID(), store);

    EXPECT_EQ(store.stored, 9);
    EXPECT_FALSE(tracks[1]->Visible);
    EXPECT_EQ(tracks[1]->Style.LineColor, 0x123456);
    EXPECT_EQ(tracks[1]->Style.SmoothRange, 3);
    // The -1 holds the place of track 1, which the loop leaves out before comparing colours. Track
    // 8 has the colour of track 0 again.
    const std::int32_t colours[] = {0xFF0000, -1,       0x008000, 0x800080, 0x800000,
                                    0xFF00FF, 0x000080, 0x008080, 0xFF0000, 0x0000FF};
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        SCOPED_TRACE(i);
        const TTrack& t = *tracks[i];
        EXPECT_EQ(t.TrackIndex, i);
        EXPECT_EQ(t.Grid, i == 0);
        if (i == 1)
            continue;
        EXPECT_TRUE(t.Visible);
        EXPECT_TRUE(t.Style.Valid);
        EXPECT_EQ(t.Style.LineColor, colours[i]);
        // The axis side alternates: 0 for even tracks, 1 for odd ones.
        EXPECT_EQ(t.Style.YAxisPosition, i % 2);
        EXPECT_DOUBLE_EQ(t.Style.ScaleMinimum, -static_cast<double>(i));
        EXPECT_DOUBLE_EQ(t.Style.ScaleMaximum, 10.0 * static_cast<double>(i));
        EXPECT_TRUE(t.Style.AutoScale);
        EXPECT_EQ(t.Style.LineWidth, 1);
        EXPECT_EQ(store.styles.at({static_cast<int>(i), 0}).LineColor, colours[i]);
    }
}

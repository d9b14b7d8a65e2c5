/*
 * Checks how a marker collection is turned into dots on screen and how a dot is found again under
 * a pointer position. The first test writes its markers in viewport pixels, converts them to
 * degrees and expects whole pixels back, covering merging, rounding and the viewport's edges. The
 * second starts from degrees, compares the placed pixels with the unrounded projection for several
 * views, and queries a hit close to each marker.
 */
#include "map/map_markers.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

// At zoom 1 about the middle of the world, a 256 x 256 viewport shows the middle of the world
// square: viewport pixel p is world pixel p + 128.
const TMapView kWorld{{0, 0}, 1};
const QSize kViewport(256, 256);
// How many pixels a dot reaches out from its own pixel. In a viewport of pixels 0 to 255, markers
// at -3 and 258 still show, those at -4 and 259 do not.
constexpr int kReach = 3;

// Undoes the projection for kWorld: viewport 10.5 becomes world pixel 138.5 and then degrees. The
// cases stay clear of whole numbers, so a tiny rounding error on the way back cannot move a marker
// into the next pixel.
TMapMarker markerAt(double x, double y)
{
    return {WorldToGeo(QPointF(x + 128, y + 128), 1), QString()};
}

struct Placed
{
    // Position in the order of adding, which is also the drawing order.
    std::size_t index;
    int x;
    int y;
};

TEST(MapMarkers, VisibleKeepsTheLastMarkerOfAPixelInDrawingOrder)
{
    struct Case
    {
        const char* name;
        std::vector<QPointF> markers; // viewport pixels
        bool merge;
        std::vector<Placed> expected;
    };
    // Pixels are rounded down, not towards zero, so -2.5 is pixel -3. Of markers sharing a pixel
    // the last added survives, at its own place in the order.
    const Case cases[] = {
        {"the last of a pixel is drawn, in its place",
         {{10.5, 10.5}, {20.5, 20.5}, {10.5, 10.5}},
         true,
         {{1, 20, 20}, {2, 10, 10}}},
        {"without merging every marker",
         {{10.5, 10.5}, {20.5, 20.5}, {10.5, 10.5}},
         false,
         {{0, 10, 10}, {1, 20, 20}, {2, 10, 10}}},
        {"one pixel whatever the fraction",
         {{10.1, 10.9}, {10.9, 10.1}, {11.1, 10.5}},
         true,
         {{1, 10, 10}, {2, 11, 10}}},
        {"dots reaching in from outside are kept",
         {{-2.5, 50.5},
          {-3.5, 50.5},
          {258.5, 50.5},
          {259.5, 50.5},
          {100.5, -2.5},
          {100.5, -3.5},
          {100.5, 258.5},
          {100.5, 259.5}},
         true,
         {{0, -3, 50}, {2, 258, 50}, {4, 100, -3}, {6, 100, 258}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMapMarkers markers;
        markers.MergePixels = c.merge;
        for (const QPointF& at : c.markers)
            markers.add(markerAt(at.x(), at.y()));
        const std::vector<TPlacedMarker> placed = markers.visible(kWorld, kViewport, kReach);
        ASSERT_EQ(placed.size(), c.expected.size());
        for (std::size_t i = 0; i < placed.size(); ++i) {
            EXPECT_EQ(placed[i].Index, c.expected[i].index);
            EXPECT_EQ(placed[i].Pixel, QPoint(c.expected[i].x, c.expected[i].y));
        }
    }
}

TEST(MapMarkers, FollowTheViewAndSkipWhatCannotBeShown)
{
    TMapMarkers markers;
    markers.add({{47.37, 8.54}, QStringLiteral("a")});
    markers.add({{std::numeric_limits<double>::quiet_NaN(), 8.54}, QStringLiteral("no number")});
    markers.add({{95, 8.54}, QStringLiteral("beyond the north pole")});
    markers.add({{47.37, 181}, QStringLiteral("beyond the date line")});
    markers.add({{47.38, 8.55}, QStringLiteral("b")});
    // Three of the five are dropped on adding, so "b" has index 1, not 4.
    ASSERT_EQ(markers.items().size(), 2u);
    EXPECT_EQ(markers.items()[1].Title, QStringLiteral("b"));

    const QSizeF viewport(608, 437);
    // The same collection serves three views in turn, so pixels left over from an earlier view
    // would fail the comparison.
    for (const TMapView& view : {TMapView{{47.375, 8.545}, 14}, TMapView{{47.2, 8.7}, 9.5},
                                 TMapView{{47.375, 8.545}, 15}}) {
        SCOPED_TRACE(view.Zoom);
        const std::vector<TPlacedMarker> placed = markers.visible(view, viewport.toSize(), kReach);
        ASSERT_EQ(placed.size(), 2u);
        for (const TPlacedMarker& marker : placed) {
            const QPointF exact =
                GeoToViewport(markers.items()[marker.Index].Position, view, viewport);
            EXPECT_EQ(marker.Pixel, QPoint(int(std::floor(exact.x())), int(std::floor(exact.y()))));
            // The query is about 2.2 pixels off the marker, within the radius of 4. Even at zoom
            // 9.5 the two markers are more than 8 pixels apart, so the hit is unambiguous.
            EXPECT_EQ(markers.at(exact + QPointF(2, -1), view, viewport, 4), marker.Index);
        }
    }
    const TMapView away{{-33.9, 151.2}, 12};
    EXPECT_TRUE(markers.visible(away, viewport.toSize(), kReach).empty());
    EXPECT_FALSE(markers.at(QPointF(300, 200), away, viewport, 8).has_value());
}

} // namespace

/*
 * Checks which map tiles a view needs, where each is drawn, and how a tile's address is made from
 * a template. Views are given as centre, zoom and viewport size; the expected keys are listed row
 * by row, in the order the function returns them.
 */
#include "map/map_tiles.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

TEST(MapTiles, TilesInViewCoverTheViewportWithinTheWorld)
{
    struct Case
    {
        const char* name;
        TMapView view;
        QSize viewport;
        std::vector<TTileKey> keys;
        QRectF first; // where the first tile goes
    };
    // Size of a tile drawn at a zoom other than its own: level 2 in a view at 2.4 grows to about
    // 338 pixels, level 3 in a view at 2.6 shrinks to about 194.
    const double grown = 256 * std::exp2(0.4);
    const double shrunk = 256 * std::exp2(-0.4);
    // Worked example for the four tiles: at zoom 2 the world is 1024 pixels wide, so 300 pixels
    // about its middle cover 362 to 662. That touches tiles 1 and 2 on each axis, and tile 1
    // starts at 256 - 362 = -106.
    const Case cases[] = {
        {"the world at zoom 0", {{0, 0}, 0}, {256, 256}, {{0, 0, 0}}, {0, 0, 256, 256}},
        {"a wider viewport shows no tile twice",
         {{0, 0}, 0},
         {800, 300},
         {{0, 0, 0}},
         {272, 22, 256, 256}},
        {"four tiles about the middle",
         {{0, 0}, 2},
         {300, 300},
         {{2, 1, 1}, {2, 2, 1}, {2, 1, 2}, {2, 2, 2}},
         {-106, -106, 256, 256}},
        {"a fraction below a half keeps the zoom",
         {{0, 0}, 2.4},
         {100, 100},
         {{2, 1, 1}, {2, 2, 1}, {2, 1, 2}, {2, 2, 2}},
         {50 - grown, 50 - grown, grown, grown}},
        {"a fraction above a half takes the next",
         {{0, 0}, 2.6},
         {100, 100},
         {{3, 3, 3}, {3, 4, 3}, {3, 3, 4}, {3, 4, 4}},
         {50 - shrunk, 50 - shrunk, shrunk, shrunk}},
        {"nothing beyond the date line", {{0, 180}, 1}, {100, 100}, {{1, 1, 0}, {1, 1, 1}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<TPlacedTile> tiles = TilesInView(c.view, c.viewport);
        ASSERT_EQ(tiles.size(), c.keys.size());
        for (std::size_t i = 0; i < tiles.size(); ++i)
            EXPECT_EQ(tiles[i].Key, c.keys[i]) << i;
        // A case without a rectangle checks the keys alone.
        if (c.first.isNull())
            continue;
        EXPECT_NEAR(tiles[0].Target.left(), c.first.left(), 1e-9);
        EXPECT_NEAR(tiles[0].Target.top(), c.first.top(), 1e-9);
        EXPECT_NEAR(tiles[0].Target.width(), c.first.width(), 1e-9);
        EXPECT_NEAR(tiles[0].Target.height(), c.first.height(), 1e-9);
    }
}

TEST(MapTiles, TileUrlFillsTheTemplate)
{
    EXPECT_EQ(TileUrl(QStringLiteral("http://127.0.0.1:8080/{z}/{x}/{y}.png"), {12, 2148, 1436}),
              QStringLiteral("http://127.0.0.1:8080/12/2148/1436.png"));
    // A placeholder is replaced wherever it occurs, in whatever order; a template without any is
    // returned unchanged.
    EXPECT_EQ(TileUrl(QStringLiteral("http://h/t?x={x}&y={y}&z={z}&again={z}"), {3, 0, 7}),
              QStringLiteral("http://h/t?x=0&y=7&z=3&again=3"));
    EXPECT_EQ(TileUrl(QStringLiteral("http://h/fixed.png"), {3, 1, 2}),
              QStringLiteral("http://h/fixed.png"));
}

} // namespace

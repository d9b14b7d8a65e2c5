/*
 * Checks the projection between degrees and pixels and the view changes built on it. Positions go
 * from degrees to world pixels, a square that doubles its side with each zoom step, and from there
 * to the viewport through the view's centre. The tests follow that order: first the projection and
 * its inverse, then bounds, then fitting, zooming and panning. The view functions return a new
 * view and leave the one passed in as it was, so results can be compared with the starting view.
 */
#include "map/web_mercator.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// The odd height puts the centre at 304, 218.5, so a centre rounded to whole pixels would fail.
const QSizeF kFormViewport(608, 437);

void expectNear(const QPointF& actual, const QPointF& expected, double tolerance = 1e-6)
{
    EXPECT_NEAR(actual.x(), expected.x(), tolerance);
    EXPECT_NEAR(actual.y(), expected.y(), tolerance);
}

TEST(WebMercator, DegreesToWorldPixels)
{
    struct Case
    {
        TGeoPoint point;
        double zoom;
        QPointF world;
    };
    // The world is 256 pixels wide at zoom 0, with y growing southwards: the northern limit is y
    // 0. Longitude 45 at zoom 2 gives 225 / 360 * 1024 = 640.
    const Case cases[] = {
        {{0, 0}, 0, {128, 128}},
        {{0, 0}, 3, {1024, 1024}},
        {{kMaxMercatorLatitude, -180}, 0, {0, 0}},
        {{-kMaxMercatorLatitude, 180}, 1, {512, 512}},
        {{90, 90}, 0, {192, 0}}, // beyond the square: clamped to its edge
        {{-89.9, -90}, 0, {64, 256}},
        {{0, 45}, 2, {640, 512}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.Lattitude << "," << c.point.Longitude);
        expectNear(GeoToWorld(c.point, c.zoom), c.world);
    }
}

TEST(WebMercator, WorldPixelsRoundTrip)
{
    for (const TGeoPoint point : {TGeoPoint{47.3769, 8.5417}, TGeoPoint{-33.8688, 151.2093},
                                  TGeoPoint{64.1466, -21.9426}, TGeoPoint{0, 0}}) {
        // 12.5 is included because the zoom need not be a whole number.
        for (const double zoom : {0.0, 7.0, 12.5, 19.0}) {
            const TGeoPoint back = WorldToGeo(GeoToWorld(point, zoom), zoom);
            EXPECT_NEAR(back.Lattitude, point.Lattitude, 1e-9);
            EXPECT_NEAR(back.Longitude, point.Longitude, 1e-9);
        }
    }
}

TEST(GeoBounds, NonFinitePointsWidenNothing)
{
    // Each point has one usable coordinate, but a point counts as a whole or not at all, so the
    // bounds stay empty.
    TGeoBounds bounds = TGeoBounds::Of({{kNaN, 8}, {47, std::numeric_limits<double>::infinity()}});
    EXPECT_TRUE(bounds.IsEmpty());
    bounds.Include({47, 8});
    // If its longitude were taken alone, the western edge would move to -170.
    bounds.Include({kNaN, -170});
    bounds.Include({46, 9});
    EXPECT_FALSE(bounds.IsEmpty());
    EXPECT_DOUBLE_EQ(bounds.SouthWest().Lattitude, 46);
    EXPECT_DOUBLE_EQ(bounds.SouthWest().Longitude, 8);
    EXPECT_DOUBLE_EQ(bounds.NorthEast().Lattitude, 47);
    EXPECT_DOUBLE_EQ(bounds.NorthEast().Longitude, 9);
}

TEST(WebMercator, FitBoundsTakesTheClosestWholeZoomThatFits)
{
    struct Case
    {
        const char* name;
        TGeoBounds bounds;
        QSizeF viewport;
        double zoom;
    };
    // 360/256 degrees of longitude are one world pixel wide at zoom 0.
    const Case cases[] = {
        {"one point stops at 17", TGeoBounds::Of({{47.5, 8.5}}), kFormViewport, kMaxFitZoom},
        {"corners alike", TGeoBounds::Of({{47.5, 8.5}, {47.5, 8.5}}), kFormViewport, kMaxFitZoom},
        {"1 world pixel into 568", TGeoBounds::Of({{0, 0}, {0, 1.40625}}), kFormViewport, 9},
        {"1 world pixel into 360", TGeoBounds::Of({{0, 0}, {0, 1.40625}}), QSizeF(400, 400), 8},
        {"height decides", TGeoBounds::Of({{-10, 0}, {10, 0.001}}), kFormViewport, 4},
        {"no marker: whole world", TGeoBounds(), kFormViewport, 0},
        {"whole world at 1", TGeoBounds(), QSizeF(600, 600), 1},
        {"viewport too small", TGeoBounds::Of({{-60, -170}, {70, 170}}), QSizeF(30, 20), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The 20 is a margin on each side, so 608 pixels leave 568: one world pixel grows to 512
        // at zoom 9 and would need 1024 at zoom 10. With a width of 400, 360 remain and 256 is the
        // limit, zoom 8. Where the margins use up the whole viewport, the zoom ends at 0.
        EXPECT_EQ(FitBounds(c.bounds, c.viewport, 20).Zoom, c.zoom);
    }
}

TEST(WebMercator, FitBoundsCentresTheBoundsInTheViewport)
{
    const TGeoPoint a{47.0, 8.0};
    const TGeoPoint b{47.2, 8.6};
    // The north-eastern point is passed first to show that the order of the points does not
    // matter.
    const TMapView view = FitBounds(TGeoBounds::Of({b, a}), kFormViewport, 20);
    const QPointF pa = GeoToViewport(a, view, kFormViewport);
    const QPointF pb = GeoToViewport(b, view, kFormViewport);
    // The centre is the middle in projected pixels, not in degrees, since Mercator stretches
    // latitudes unevenly.
    expectNear((pa + pb) / 2, QPointF(304, 218.5), 1e-6);
    for (const QPointF& p : {pa, pb}) {
        EXPECT_GE(p.x(), 20);
        EXPECT_LE(p.x(), 608 - 20);
        EXPECT_GE(p.y(), 20);
        EXPECT_LE(p.y(), 437 - 20);
    }
    // One zoom closer they would no longer fit.
    EXPECT_GT(std::abs(pa.x() - pb.x()) * 2, 608 - 40);
}

TEST(WebMercator, ZoomAboutKeepsThePointUnderThePixel)
{
    const TMapView start{{47.37, 8.54}, 12};
    for (const QPointF pixel : {QPointF(10, 20), QPointF(304, 218.5), QPointF(600, 430)}) {
        for (const double zoom : {13.0, 11.0, 18.0, 4.0}) {
            SCOPED_TRACE(testing::Message() << pixel.x() << "," << pixel.y() << " z" << zoom);
            // The place under the pixel is taken from the view before zooming and must be found
            // under the same pixel afterwards.
            const TGeoPoint under = ViewportToGeo(pixel, start, kFormViewport);
            const TMapView zoomed = ZoomAbout(start, zoom, pixel, kFormViewport);
            EXPECT_EQ(zoomed.Zoom, zoom);
            expectNear(GeoToViewport(under, zoomed, kFormViewport), pixel, 1e-6);
        }
    }
    // A zoom outside the allowed range is clamped, not refused.
    EXPECT_EQ(ZoomAbout(start, 25, QPointF(1, 1), kFormViewport).Zoom, kMaxZoom);
    EXPECT_EQ(ZoomAbout(start, -3, QPointF(1, 1), kFormViewport).Zoom, kMinZoom);
}

TEST(WebMercator, PanMovesTheMapWithThePointer)
{
    const TMapView start{{47.37, 8.54}, 12};
    const TGeoPoint place{47.38, 8.55};
    const QPointF before = GeoToViewport(place, start, kFormViewport);
    const TMapView moved = PanBy(start, QPointF(-35, 20), kFormViewport);
    // The offset is the way the map's content travels; the centre itself moves the opposite way.
    expectNear(GeoToViewport(place, moved, kFormViewport), before + QPointF(-35, 20), 1e-6);
    // Dragging far past the world's edge keeps the centre on it.
    const TMapView far = PanBy(start, QPointF(0, 1e9), kFormViewport);
    // Dragging down moves the centre north, so it stops at the upper edge of the square.
    EXPECT_DOUBLE_EQ(far.Center.Lattitude, kMaxMercatorLatitude);
}

} // namespace

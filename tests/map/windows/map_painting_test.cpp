#include "map/map_renderer.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>
#include <random>

namespace {

QImage paint(const TMapMarkers& markers, const TMapView& view)
{
    QImage image(640, 480, QImage::Format_RGB32);
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    QPainter painter(&image);
    PaintMap(painter, image.rect(), view, markers, 96);
    return image;
}

// Drawing one marker per pixel must give the picture of drawing them all: a dense walk, markers
// on the same spot, and markers half outside the map.
TEST(MapPainting, MergedMarkersGiveThePictureOfAllMarkers)
{
    std::mt19937 random(7);
    std::normal_distribution<double> step(0, 0.00004);
    std::vector<TMapMarker> walk;
    TGeoPoint at{47.37, 8.54};
    for (int i = 0; i < 20000; ++i) {
        at.Lattitude += step(random);
        at.Longitude += step(random);
        walk.push_back({at, QString()});
        if (i % 97 == 0)
            walk.push_back({{47.37, 8.54}, QString()});
    }
    const TMapView views[] = {{{47.37, 8.54}, 15}, {{47.37, 8.545}, 17}, {{47.3, 8.4}, 10}};
    for (const TMapView& view : views) {
        SCOPED_TRACE(view.Zoom);
        TMapMarkers merged;
        TMapMarkers every;
        every.MergePixels = false;
        for (const TMapMarker& marker : walk) {
            merged.add(marker);
            every.add(marker);
        }
        // The merge must leave markers out for the comparison to mean anything.
        ASSERT_LT(merged.visible(view, QSize(640, 480), MarkerReach(96)).size(),
                  every.visible(view, QSize(640, 480), MarkerReach(96)).size());
        EXPECT_TRUE(paint(merged, view) == paint(every, view));
    }
}

} // namespace

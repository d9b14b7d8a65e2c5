// Frames of the map with 1,000,000 markers in a 1920 x 1080 image, as the map control paints them
// while the user moves the map:
//   PanTrack         a drag: the view moves by a few pixels per frame
//   WheelZoomTrack   the wheel: a notch in or out about a point per frame
// over a measuring drive (a random walk of one position a second), and the same two over
// markers scattered evenly across the whole view (the worst case: few share a pixel).
//   PlaceTrack       the part of a pan frame that finds the markers to draw (no drawing)
//   PlanTrack        what the map button costs before the first frame: a track of 1,000,000
//                    positioned values turned into markers with their titles and the view
// Goal: at most 50 ms per frame in a Release build.
// Run a Release build:  build/bench-release/bin/bench_map

#include "map/map_renderer.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <random>

namespace {

constexpr int kMarkers = 1000000;
const QSize kScreen(1920, 1080);

TMapMarkers Drive()
{
    std::mt19937 random(11);
    std::normal_distribution<double> step(0, 0.00003);
    TMapMarkers markers;
    TGeoPoint at{47.37, 8.54};
    for (int i = 0; i < kMarkers; ++i) {
        at.Lattitude += step(random);
        at.Longitude += step(random);
        markers.add({at, QStringLiteral("Rn-222: 123.45Bq/m³")});
    }
    return markers;
}

TMapMarkers Scatter(const TMapView& view)
{
    std::mt19937 random(13);
    std::uniform_real_distribution<double> x(0, kScreen.width());
    std::uniform_real_distribution<double> y(0, kScreen.height());
    TMapMarkers markers;
    for (int i = 0; i < kMarkers; ++i)
        markers.add({ViewportToGeo(QPointF(x(random), y(random)), view, kScreen),
                     QStringLiteral("Rn-222: 123.45Bq/m³")});
    return markers;
}

struct Scene
{
    TMapMarkers markers;
    TMapView view;
};

Scene& DriveScene()
{
    static Scene scene = [] {
        Scene s{Drive(), {}};
        TGeoBounds bounds;
        for (const TMapMarker& marker : s.markers.items())
            bounds.Include(marker.Position);
        s.view = FitBounds(bounds, QSizeF(kScreen), 24);
        return s;
    }();
    return scene;
}

Scene& ScatterScene()
{
    static Scene scene = [] {
        const TMapView view{{47.37, 8.54}, 12};
        return Scene{Scatter(view), view};
    }();
    return scene;
}

QImage Screen()
{
    QImage image(kScreen, QImage::Format_RGB32);
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    return image;
}

void Pan(benchmark::State& state, Scene& scene)
{
    QImage image = Screen();
    QPainter painter(&image);
    TMapView view = scene.view;
    int frame = 0;
    for (auto _ : state) {
        // Back and forth, so that the markers stay in view.
        const double dx = (frame++ / 40) % 2 == 0 ? 7 : -7;
        view = PanBy(view, QPointF(dx, 3 - (frame % 7)), QSizeF(kScreen));
        PaintMap(painter, image.rect(), view, scene.markers, 96);
    }
    state.counters["visible"] = double(scene.markers.visible(view, kScreen, 8).size());
}

void WheelZoom(benchmark::State& state, Scene& scene)
{
    QImage image = Screen();
    QPainter painter(&image);
    TMapView view = scene.view;
    const QPointF pointer(800, 500);
    int frame = 0;
    for (auto _ : state) {
        // Three notches in, three out.
        const double notch = (frame++ / 3) % 2 == 0 ? 1 : -1;
        view = ZoomAbout(view, view.Zoom + notch, pointer, QSizeF(kScreen));
        PaintMap(painter, image.rect(), view, scene.markers, 96);
    }
}

void PanTrack(benchmark::State& state)
{
    Pan(state, DriveScene());
}

void WheelZoomTrack(benchmark::State& state)
{
    WheelZoom(state, DriveScene());
}

void PlaceTrack(benchmark::State& state)
{
    const Scene& scene = DriveScene();
    TMapView view = scene.view;
    for (auto _ : state) {
        view = PanBy(view, QPointF(1, 0), QSizeF(kScreen));
        benchmark::DoNotOptimize(scene.markers.visible(view, kScreen, 8));
    }
}

void PlanTrack(benchmark::State& state)
{
    TTrack track;
    track.TrackValue = QStringLiteral("Rn-222");
    track.TrackUnit = QStringLiteral("Bq/m³");
    const Scene& scene = DriveScene();
    for (std::size_t i = 0; i < scene.markers.items().size(); ++i) {
        TTrackValue& value = track.Values.emplace_back();
        value.TimeStamp = 45356.5 + double(i) / 86400;
        value.GlobalPosition.GPS_Status = 1;
        value.GlobalPosition.Lattitude = scene.markers.items()[i].Position.Lattitude;
        value.GlobalPosition.Longitude = scene.markers.items()[i].Position.Longitude;
        value.Result.MeanValue = 100 + double(i % 1000) / 7;
    }
    for (auto _ : state) {
        const TMapPlan plan =
            PlanTrackDrawing(&track, track.Values.front().TimeStamp, track.Values.back().TimeStamp,
                             DefaultFormatSettings());
        benchmark::DoNotOptimize(plan.Markers.size());
    }
}

void PanScatter(benchmark::State& state)
{
    Pan(state, ScatterScene());
}

void WheelZoomScatter(benchmark::State& state)
{
    WheelZoom(state, ScatterScene());
}

} // namespace

BENCHMARK(PanTrack)->Unit(benchmark::kMillisecond);
BENCHMARK(WheelZoomTrack)->Unit(benchmark::kMillisecond);
BENCHMARK(PlaceTrack)->Unit(benchmark::kMillisecond);
BENCHMARK(PlanTrack)->Unit(benchmark::kMillisecond);
BENCHMARK(PanScatter)->Unit(benchmark::kMillisecond);
BENCHMARK(WheelZoomScatter)->Unit(benchmark::kMillisecond);

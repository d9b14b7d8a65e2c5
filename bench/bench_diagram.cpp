// Paints the time diagram of a track of 1,000,000 values into a 1920 x 1080 image:
//   DrawDiagramForced   a full redraw (axes, labels, the moving average and the track's strokes)
//   DrawDiagramCached   a repaint of an unchanged size, which copies the last drawing
// Goal: a full redraw in at most 30 ms in a Release build.
// Run a Release build:  build/bench-release/bin/bench_diagram

#include "bench/diagram_bench_data.h"
#include "diagram/diagram_renderer.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

using namespace diagram_bench;

TDiagramRenderer& Renderer()
{
    static TDiagramRenderer renderer = [] {
        TDiagramRenderer r;
        r.state.FontFamily = FontFamily();
        r.state.content = MillionValues();
        r.state.views = StoredTrackViews(*r.state.content.Tracks);
        const TTrack& track = *r.state.content.Tracks->front();
        r.state.SelectedStartTime = track.Values.front().TimeStamp;
        r.state.SelectedEndTime = track.Values.back().TimeStamp;
        r.state.holders.push_back(
            std::make_unique<TTrackHolder>(r.state.content.Tracks->front().get()));
        return r;
    }();
    return renderer;
}

QImage Screen()
{
    QImage image(1920, 1080, QImage::Format_RGB32);
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    return image;
}

void DrawDiagramForced(benchmark::State& state)
{
    TDiagramRenderer& renderer = Renderer();
    QImage image = Screen();
    QPainter painter(&image);
    renderer.DrawDiagram(painter, image.rect(), true); // splits the track into its parts once
    for (auto _ : state)
        renderer.DrawDiagram(painter, image.rect(), true);
}

void DrawDiagramCached(benchmark::State& state)
{
    TDiagramRenderer& renderer = Renderer();
    QImage image = Screen();
    QPainter painter(&image);
    renderer.dropCache();
    renderer.DrawDiagram(painter, image.rect(), false);
    for (auto _ : state)
        renderer.DrawDiagram(painter, image.rect(), false);
}

} // namespace

BENCHMARK(DrawDiagramForced)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(DrawDiagramCached)->Unit(benchmark::kMillisecond)->UseRealTime();

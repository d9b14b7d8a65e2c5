// Paints the time diagram of a track of 1,000,000 values into a 1920 x 1080 image:
//   DrawDiagramForced   a full redraw (axes, labels, the moving average and the track's strokes)
//   DrawDiagramCached   a repaint of an unchanged size, which copies the last drawing
// Goal: a full redraw in at most 30 ms in a Release build.
// Run a Release build:  build/bench-release/bin/bench_diagram

#include "diagram/diagram_renderer.h"

#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>

namespace {

constexpr int kValues = 1000000;
constexpr TDateTime kStart = 45356.5;

TDiagramRenderer& Renderer()
{
    static TDiagramRenderer renderer = [] {
        TDiagramRenderer r;
        const int font = QFontDatabase::addApplicationFont(
            QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
        const QStringList families = QFontDatabase::applicationFontFamilies(font);
        r.state.FontFamily = families.isEmpty() ? QString() : families.front();
        r.state.content = NewFileContent();
        r.state.content.ShortID = QStringLiteral("4-123-1");
        auto track = std::make_unique<TTrack>();
        track->TrackValue = QStringLiteral("Radon");
        track->TrackUnit = QStringLiteral("Bq/m3");
        track->Visible = true;
        track->Style =
            TTrackStyle{true, 0xFF0000, 1, kLineStyleLine, 0, true, 0, 400, true, 0, true};
        track->Values.resize(kValues);
        std::uint64_t noise = 1;
        for (int i = 0; i < kValues; ++i) {
            noise = noise * 6364136223846793005ULL + 1442695040888963407ULL;
            const double jitter = static_cast<double>(noise >> 40) / 16777216.0 - 0.5;
            TTrackValue& v = track->Values[static_cast<std::size_t>(i)];
            v.TimeStamp = kStart + i / 86400.0;
            v.Result = TResult{200 + 120 * std::sin(i / 20000.0) + 40 * jitter, 0.05, 0, 0,
                               kSpecWithUncertainty};
        }
        r.state.SelectedStartTime = track->Values.front().TimeStamp;
        r.state.SelectedEndTime = track->Values.back().TimeStamp;
        r.state.content.Tracks->push_back(std::move(track));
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

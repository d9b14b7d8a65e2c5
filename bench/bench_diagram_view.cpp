// What the user waits for in the diagram, on a screen of 1920 x 1080 (offscreen):
//   ZoomRightClick10     a right-click range of a tenth of a 1,000,000-value track: the scales
//                        follow (AutoScaleTracks) and the diagram is drawn in full
//   ZoomRightClick100    the same for the whole track
//   PanHalfRange         the tenth shifted by half its length, scaled and drawn
//   CursorMove           the mouse moved over the plot until the read-out is painted
//   LoadFileToDiagram    a data file of 20,000 records and 9 tracks loaded as "--load" does it,
//                        from the start of reading to the diagram painted
//   ReadLoggerFile       the reading of that file alone
//   TickTrack            a track ticked or unticked until the diagram is painted again
// Goals: zoom and pan steps 40 ms, a cursor move 3 ms, loading 300 ms, a tick 16 ms.
// Run a Release build:  QT_QPA_PLATFORM=offscreen build/bench-release/bin/bench_diagram_view

#include "bench/diagram_bench_data.h"
#include "diagram/diagram_interaction.h"
#include "diagram/windows/diagram_panel.h"
#include "tests/support/mkb/mkb_builder.h"
#include "tests/ui/main/window_services.h"
#include "ui/file_actions.h"
#include "ui/logic/file_opening.h"
#include "ui/main_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using namespace diagram_bench;

constexpr QSize kScreen(1920, 1080);

struct ZoomFixture
{
    TDiagramRenderer renderer;
    TDiagramInteraction interaction{renderer.state};
    QImage image{kScreen, QImage::Format_RGB32};

    ZoomFixture()
    {
        renderer.state.FontFamily = FontFamily();
        renderer.state.content = MillionValues();
        renderer.state.views = StoredTrackViews(*renderer.state.content.Tracks);
        renderer.state.holders.push_back(
            std::make_unique<TTrackHolder>(renderer.state.content.Tracks->front().get()));
        interaction.TakeDataSet();
        image.setDotsPerMeterX(3780);
        image.setDotsPerMeterY(3780);
        draw(); // splits the track into its parts once
    }

    // A right click at the time `fraction` of the data after a left click at `mark`.
    void rightClick(double mark, double fraction)
    {
        const TDateTime span = interaction.MaxDate - interaction.MinDate;
        interaction.MarkTime(interaction.MinDate + mark * span);
        if (const std::optional<TTimeSpan> range =
                interaction.RightClickRange(interaction.MinDate + fraction * span))
            interaction.ApplyRange(range->start, range->end);
    }

    void draw()
    {
        QPainter painter(&image);
        renderer.DrawDiagram(painter, image.rect(), true);
    }
};

void ZoomRightClick10(benchmark::State& state)
{
    ZoomFixture f;
    for (auto _ : state) {
        f.rightClick(0.45, 0.55);
        f.draw();
    }
}

void ZoomRightClick100(benchmark::State& state)
{
    ZoomFixture f;
    for (auto _ : state) {
        f.rightClick(0, 1);
        f.draw();
    }
}

void PanHalfRange(benchmark::State& state)
{
    ZoomFixture f;
    double start = 0;
    for (auto _ : state) {
        start = start + 0.05 > 0.9 ? 0 : start + 0.05;
        f.rightClick(start, start + 0.1);
        f.draw();
    }
}

// A panel on the screen showing the million values.
struct PanelFixture
{
    TUnkeptDiagramSettings settings;
    TDiagramPanel panel{nullptr, QStringLiteral("card"), settings};

    PanelFixture()
    {
        panel.resize(kScreen);
        panel.ShowGraphic(MillionValues());
        panel.show();
        QApplication::processEvents();
    }
};

void CursorMove(benchmark::State& state)
{
    PanelFixture fixture;
    TDiagramPanel& panel = fixture.panel;
    const TDiagramRect plot = panel.renderer().DiagramRect;
    panel.renderer().DiagramRefreshed = false;
    int step = 0;
    for (auto _ : state) {
        step = (step + 7) % 500;
        panel.MoveCursor(plot.left + 100 + step, plot.top + 50 + step / 2);
        QApplication::processEvents();
    }
    state.counters["full_drawings"] = panel.renderer().DiagramRefreshed ? 1 : 0;
}

// A logger's file of 20,000 records a minute apart, written once per run.
const QString& LoggerFile()
{
    static QTemporaryDir folder;
    static const QString path = [] {
        const QString file = folder.filePath(QStringLiteral("logger.mkb"));
        MkbBuilder mkb(4);
        const std::uint8_t le = mkb.byteOrder();
        const struct
        {
            const char* value;
            const char* unit;
        } sensors[] = {{"Temp", "C"},   {"Hum", "%"},   {"Press", "hPa"},
                       {"Batt", "V"},   {"Rn", "cpm"},  {"Tn", "cpm"},
                       {"Flow", "l/h"}, {"CO2", "ppm"}, {"VOC", "ppb"}};
        for (int slot = 0; slot < 9; ++slot)
            mkb.addComponent(MkbSlotComponent(
                slot, 2, kMkbSensorDataSize,
                MkbSensorBlock(le, QString::fromLatin1(sensors[slot].value),
                               QString::fromLatin1(sensors[slot].unit), 1, 0, 0.1f)));
        mkb.addRecordHeaderForAllComponents();
        for (int i = 0; i < 20000; ++i) {
            MkbDataRecord record;
            record.Time = {0,
                           std::uint16_t(i % 60),
                           std::uint16_t(i / 60 % 24),
                           std::uint16_t(1 + i / 1440 % 28),
                           std::uint16_t(1 + i / 40320),
                           2024};
            for (int slot = 0; slot < 9; ++slot)
                record.Bytes[slot] = MkbSensorData(le, 1000 + (i * (slot + 3)) % 400, 10, 90, 140);
            mkb.addDataRecord(record);
        }
        mkb.writeFile(file);
        return file;
    }();
    return path;
}

struct WindowFixture
{
    WindowServices services;
    std::unique_ptr<TV4Main> window;

    TDiagramPanel* diagram() const { return window ? window->ActiveDiagram() : nullptr; }
    void open()
    {
        LoggerFile(); // written before the clock runs
        window = std::make_unique<TV4Main>(services.context());
        window->resize(kScreen);
        window->show();
        QApplication::processEvents();
    }
    // Loads the file as the command line does and waits until its diagram is painted.
    void load()
    {
        QElapsedTimer clock;
        clock.start();
        // What TFileActions::loadFile does, in two steps to tell their costs apart.
        const TTOVR_FileContent content =
            OpenMkbFileByName(LoggerFile(), fstDisk, CachedTrackStyler(services.cache));
        readMs = double(clock.nsecsElapsed()) / 1e6;
        window->workspace().openData({content}, true);
        window->workspace().setActivePage(0);
        pageMs = double(clock.nsecsElapsed()) / 1e6 - readMs;
        paint();
        paintMs = double(clock.nsecsElapsed()) / 1e6 - readMs - pageMs;
    }
    double readMs = 0;  // the file read and its tracks styled
    double pageMs = 0;  // the page, the card and its panel showing the data set
    double paintMs = 0; // until the diagram is painted
    void paint()
    {
        TDiagramPanel* panel = diagram();
        if (!panel)
            return;
        panel->renderer().DiagramRefreshed = false;
        for (int round = 0; round < 100 && !panel->renderer().DiagramRefreshed; ++round)
            QApplication::processEvents();
    }
};

void LoadFileToDiagram(benchmark::State& state)
{
    int tracks = 0;
    double readMs = 0, pageMs = 0, paintMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        WindowFixture fixture;
        fixture.open();
        state.ResumeTiming();
        fixture.load();
        state.PauseTiming();
        if (TDiagramPanel* panel = fixture.diagram())
            tracks = panel->TrackSelectionCheckListBox->count();
        readMs += fixture.readMs;
        pageMs += fixture.pageMs;
        paintMs += fixture.paintMs;
        fixture.window.reset();
        state.ResumeTiming();
    }
    state.counters["tracks"] = tracks;
    state.counters["read_ms"] = readMs / double(state.iterations());
    state.counters["page_ms"] = pageMs / double(state.iterations());
    state.counters["paint_ms"] = paintMs / double(state.iterations());
}

// The reading alone, to tell it from the windows' share of LoadFileToDiagram.
void ReadLoggerFile(benchmark::State& state)
{
    for (auto _ : state) {
        const TTOVR_FileContent content = OpenMkbFileByName(LoggerFile(), fstDisk, {});
        benchmark::DoNotOptimize(content.Tracks->size());
    }
}

void TickTrack(benchmark::State& state)
{
    WindowFixture fixture;
    fixture.open();
    fixture.load();
    TDiagramPanel* panel = fixture.diagram();
    if (!panel) {
        state.SkipWithError("no diagram");
        return;
    }
    QListWidgetItem* line = panel->TrackSelectionCheckListBox->item(1);
    for (auto _ : state) {
        line->setCheckState(line->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        fixture.paint();
    }
}

} // namespace

BENCHMARK(ZoomRightClick10)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ZoomRightClick100)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PanHalfRange)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(CursorMove)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(LoadFileToDiagram)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(ReadLoggerFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(TickTrack)->Unit(benchmark::kMillisecond)->UseRealTime();

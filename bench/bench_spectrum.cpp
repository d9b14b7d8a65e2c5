// Paints a spectrum of 16384 channels into a 1200 x 500 image, as the basic-data window does:
//   DrawSpectrumFull     a full drawing (header, region bands, bars, axis labels)
//   DrawSpectrumCursor   the drawing of one mouse move (bars and read-out over the last drawing)
// Every mouse move over the window pays the second figure: it decides whether the read-out
// follows the cursor.
// Run a Release build:  build/bench-release/bin/bench_spectrum

#include "basicdata/spectrum_painter.h"
#include "evaluation/spectrometer_configuration.h"
#include "tests/support/mkb/mkb_builder.h"

#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

constexpr int kChannels = 16384;
constexpr std::uint8_t kByteOrder = 1;

struct SpectrumValue
{
    TTOVR_ModuleID module;
    TComponentInformation component;
    TTrackValue value;
    QString fontFamily;
};

const SpectrumValue& Value()
{
    static const SpectrumValue v = [] {
        SpectrumValue s;
        const int font = QFontDatabase::addApplicationFont(
            QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
        const QStringList families = QFontDatabase::applicationFontFamilies(font);
        s.fontFamily = families.isEmpty() ? QString() : families.front();
        s.module.SoftwareVersion = 7;
        s.module.ByteOrder = kByteOrder;
        TSpectrometerConfiguration c;
        c.ADCResolution = 8; // 16384 channels
        c.EnergyGain = 0.4F;
        c.CalculationMode = smRadonThoron;
        s.component.ComponentType = ctSpectrometer;
        s.component.ComponentRevision = 13;
        s.component.HardwareCapability = MkbSpectrumFormat(8, 8, 5);
        EncodeSpectrometerConfiguration(c, s.component, 0, kByteOrder);
        MkbSpectrum raw;
        raw.SampleTime = 3600;
        raw.Channels.resize(kChannels);
        for (int i = 0; i < kChannels; ++i)
            raw.Channels[std::size_t(i)] = (i * 7919) % 500;
        s.value.BasicData = MakeBasicData(MkbSpectrumData(kByteOrder, raw));
        return s;
    }();
    return v;
}

QImage Drawn(int mouseX, QImage image)
{
    const SpectrumValue& v = Value();
    QPainter painter(&image);
    QString suffix;
    std::int32_t maximum = 0;
    DrawSpectrum(painter, QRect(QPoint(0, 0), image.size()), v.module, v.component, v.value, suffix,
                 0, maximum, 0, mouseX, v.fontFamily);
    return image;
}

QImage NewImage()
{
    QImage image(1200, 500, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

void DrawSpectrumFull(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(Drawn(0, NewImage()));
}

void DrawSpectrumCursor(benchmark::State& state)
{
    const QImage full = Drawn(0, NewImage());
    for (auto _ : state)
        benchmark::DoNotOptimize(Drawn(600, full));
}

} // namespace

BENCHMARK(DrawSpectrumFull)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(DrawSpectrumCursor)->Unit(benchmark::kMillisecond)->UseRealTime();

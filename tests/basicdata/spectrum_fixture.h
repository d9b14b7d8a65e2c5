#pragma once
// A spectrometer value for the basic-data tests: 128 channels over a 4096 mV reference with a
// linear calibration of 2.5 keV per mV (revision 5), so channel i spans 80 keV from 80 i keV;
// painted into 96-dpi images with DejaVu Sans loaded by the test, so that no system font
// setting changes a pixel.

#include "evaluation/spectrometer_configuration.h"
#include "tests/support/mkb/mkb_builder.h"
#include "tests/support/painted_image.h"

#include <vector>

namespace basicdata_test {

constexpr std::uint32_t kRevision = 5;
constexpr std::uint8_t kByteOrder = 1;
constexpr int kChannels = 128;

using painted_image::makeImage;
using painted_image::testFontFamily;

inline TTOVR_ModuleID spectrometerModule()
{
    TTOVR_ModuleID module;
    module.DeviceType = 4;
    module.SoftwareVersion = 7;
    module.ByteOrder = kByteOrder;
    return module;
}

inline TSpectrometerConfiguration spectrometerConfiguration(std::uint8_t mode)
{
    TSpectrometerConfiguration c;
    c.SpectrometerName = QStringLiteral("Alpha");
    c.ADCResolution = 1; // 128 channels
    c.EnergyGain = 2.5F;
    c.CalculationMode = mode;
    return c;
}

inline TComponentInformation spectrometerComponent(const TSpectrometerConfiguration& c,
                                                   std::uint32_t revision = kRevision)
{
    TComponentInformation component;
    component.ComponentType = ctSpectrometer;
    component.ComponentRevision = revision;
    component.HardwareCapability = MkbSpectrumFormat(1, 1, 5);
    EncodeSpectrometerConfiguration(c, component, 0, kByteOrder);
    return component;
}

// A falling background with two peaks, a gap of empty channels and a last channel of its own.
inline std::vector<std::int32_t> peakedChannels()
{
    std::vector<std::int32_t> channels(kChannels);
    for (int i = 0; i < kChannels; ++i)
        channels[std::size_t(i)] = std::max(0, 60 - i / 2);
    for (int i = 70; i <= 80; ++i)
        channels[std::size_t(i)] += 400 - 30 * std::abs(i - 75) * std::abs(i - 75) / 2;
    for (int i = 95; i <= 101; ++i)
        channels[std::size_t(i)] += 150 - 20 * std::abs(i - 98);
    for (int i = 110; i < 120; ++i)
        channels[std::size_t(i)] = 0;
    channels[kChannels - 1] = 77;
    return channels;
}

inline TTrackValue spectrumValue(const std::vector<std::int32_t>& channels,
                                 std::array<std::int32_t, 6> sums = {})
{
    MkbSpectrum raw;
    raw.SampleTime = 3600;
    raw.DeadTimeMs = 1500;
    raw.TotalCountsAlpha = 12345;
    raw.TotalCountsBeta = 678;
    raw.Channels = channels;
    raw.Sums = sums;
    TTrackValue value;
    value.TimeStamp = 45356.5;
    value.Result = {123.456, 0.05, 100, 150, kSpecWithUncertainty};
    value.BasicData = MakeBasicData(MkbSpectrumData(kByteOrder, raw));
    return value;
}

} // namespace basicdata_test

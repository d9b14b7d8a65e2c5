#pragma once
// A gamma spectrometer for the gamma-mode tests: 4096 channels over a 4096 mV reference and a
// calibration of 1 mV per keV (revision 7), so stored channel i holds the energies [i, i + 1) keV
// when the window starts at ADC channel 0.

#include "evaluation/spectrometer_configuration.h"
#include "evaluation/spectrum.h"
#include "tests/support/mkb/mkb_builder.h"

#include <memory>

constexpr std::uint32_t kGammaRevision = 7;
constexpr std::uint64_t kGammaFormat = MkbSpectrumFormat(6, 6, 5);

inline TSpectrometerConfiguration GammaConfiguration(std::uint8_t mode)
{
    TSpectrometerConfiguration c;
    c.ADCResolution = 6;
    c.EnergyGain = 1;
    c.CalculationMode = mode;
    return c;
}

// On the heap: a spectrum is 64 KiB.
inline std::unique_ptr<TSpectrum> GammaSpectrum(std::int32_t sampleTime, double background,
                                                const std::vector<MkbGammaLine>& lines,
                                                double firstKeV = 0)
{
    auto s = std::make_unique<TSpectrum>();
    s->SampleTime = sampleTime;
    s->LifeTime = sampleTime;
    const auto channels = MkbGammaChannels(4096, 1.0, firstKeV, background, lines);
    std::copy(channels.begin(), channels.end(), s->Channel.begin());
    return s;
}

#pragma once
// The spectrum behind one stored value of a spectrometer: its configuration, as the instrument
// that recorded it describes it, and the raw spectrum in the value's bytes.

#include "core/model/records.h"
#include "evaluation/spectrometer_configuration.h"
#include "evaluation/spectrum.h"

#include <memory>

TSpectrometerConfiguration DecodedConfiguration(const TTOVR_ModuleID& module,
                                                const TComponentInformation& component);

struct TSpectrumSource
{
    TSpectrometerConfiguration Configuration;
    std::uint64_t FormatWord = 0;
    TSpectrumFormat Format;
    std::uint32_t Revision = 0;
    // Null when the value's bytes hold no complete spectrum.
    std::unique_ptr<TSpectrum> Spectrum;
    int ChannelCount = 0; // channels to draw
};

TSpectrumSource DecodeSpectrumSource(const TTOVR_ModuleID& module,
                                     const TComponentInformation& component,
                                     const TTrackValue& value);

// The largest of the first `channelCount` counts; 0 without channels.
std::int32_t LargestCount(const TSpectrum& spectrum, int channelCount);

/*
 * Decodes a stored value in steps that build on each other: module and component give the format
 * word, the word gives the format, and configuration and format together fix the number of
 * channels to draw.
 */
#include "basicdata/spectrum_source.h"

#include <algorithm>

TSpectrometerConfiguration DecodedConfiguration(const TTOVR_ModuleID& module,
                                                const TComponentInformation& component)
{
    TSpectrometerConfiguration configuration;
    DecodeSpectrometerConfiguration(component, configuration, module.Language, module.ByteOrder);
    return configuration;
}

TSpectrumSource DecodeSpectrumSource(const TTOVR_ModuleID& module,
                                     const TComponentInformation& component,
                                     const TTrackValue& value)
{
    TSpectrumSource source;
    source.Configuration = DecodedConfiguration(module, component);
    source.Revision = component.ComponentRevision;
    source.FormatWord = SpectrumFormatWord(module, component);
    source.Format = DecodeSpectrumFormat(source.FormatWord);
    auto spectrum = std::make_unique<TSpectrum>();
    // On failure the configuration and format are still filled in, but Spectrum stays null and
    // ChannelCount 0.
    if (!DecodeSpectrum(value.BasicData.Buffer(), module.ByteOrder, source.FormatWord, *spectrum))
        return source;
    source.Spectrum = std::move(spectrum);
    source.ChannelCount = ShownChannelCount(source.Configuration, source.Format);
    return source;
}

std::int32_t LargestCount(const TSpectrum& spectrum, int channelCount)
{
    // An empty range has no largest element to dereference; a positive count must not exceed the
    // size of Channel.
    if (channelCount <= 0)
        return 0;
    return *std::max_element(spectrum.Channel.begin(), spectrum.Channel.begin() + channelCount);
}

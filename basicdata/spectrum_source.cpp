#include "basicdata/spectrum_source.h"

#include <algorithm>

namespace {

constexpr std::uint32_t kFirstSoftwareVersion = 1;
constexpr std::uint64_t kFirstSoftwareFormatWord = 0x20002;

} // namespace

std::uint64_t SpectrumFormatWord(const TTOVR_ModuleID& module,
                                 const TComponentInformation& component)
{
    return module.SoftwareVersion == kFirstSoftwareVersion ? kFirstSoftwareFormatWord
                                                           : component.HardwareCapability;
}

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
    if (!DecodeSpectrum(value.BasicData.Buffer(), module.ByteOrder, source.FormatWord, *spectrum))
        return source;
    source.Spectrum = std::move(spectrum);
    source.ChannelCount =
        std::clamp(std::min<std::int32_t>(ChannelCountFromCode(source.Configuration.ADCResolution),
                                          source.Format.StoredLength),
                   0, kMaxSpectrumChannels);
    return source;
}

std::int32_t LargestCount(const TSpectrum& spectrum, int channelCount)
{
    if (channelCount <= 0)
        return 0;
    return *std::max_element(spectrum.Channel.begin(), spectrum.Channel.begin() + channelCount);
}

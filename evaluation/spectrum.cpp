/*
 * Unpacks raw spectra and converts between energy, pulse height and channel. The format word is
 * decoded first, since it fixes how many channels a record stores and the reference voltage that
 * scales them. Energies pass through the calibration to millivolts, then to an ADC channel, and
 * finally to a stored channel by subtracting the window offset; FillROI also goes back from whole
 * channels to energy. The revision decides which direction the calibration polynomial describes,
 * so the two energy conversions must change together. The functions keep no state between calls.
 */
#include "evaluation/spectrum.h"

#include "core/text/rounding.h"
#include "evaluation/component_block.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::int32_t kSpectrumHeaderSize = 16;
constexpr std::uint32_t kFirstCubicRevision = 6;
constexpr std::uint8_t kQuadraticCalibration = 1;
constexpr int kBisectionSteps = 15;
constexpr double kBisectionHeadroom = 1.25;
constexpr double kGammaEnergyRange = 4000;  // keV
constexpr double kAlphaEnergyRange = 12000; // keV

// Codes 1 to 8 double the length from 128 up to 16384; code 0 and codes above 8 give 64.
std::int32_t lengthFromCode(std::uint8_t code)
{
    return code >= 1 && code <= 8 ? 64 << code : 64;
}

// The energy range a bisection covers at least, by calculation mode.
double minimumEnergyRange(std::uint8_t mode)
{
    switch (mode) {
    case smNetPeakArea:
    case smNaIIdea:
    case smNaITrapez:
    case smGammaQuantifier:
        return kGammaEnergyRange;
    case smRadonThoron:
    case smRadonProgeny:
    case smLonglivedAerosols:
    case smUnattached:
    case smRadioactiveAerosols:
    case smThoriumTherapy:
    case smActiniumTherapy:
        return kAlphaEnergyRange;
    default:
        return 0;
    }
}

// From revision 6 the calibration constants map energy to millivolts; before that the same fields
// map millivolts to energy.
double cubicVoltage(double energy, const TSpectrometerConfiguration& c)
{
    return double(c.EnergyOffset) + double(c.EnergyGain) * energy +
           double(c.ECal2) * energy * energy + double(c.Ecal3) * energy * energy * energy;
}

} // namespace

std::uint16_t ChannelCountFromCode(std::uint8_t code)
{
    return static_cast<std::uint16_t>(lengthFromCode(code));
}

// Code 9 means 192 only for the stored length; as an ADC channel count the same code gives 64.
std::int32_t StoredLengthFromCode(std::uint8_t code)
{
    constexpr std::uint8_t kThreeQuarterCode = 9;
    constexpr std::int32_t kThreeQuarterLength = 192;
    return code == kThreeQuarterCode ? kThreeQuarterLength : lengthFromCode(code);
}

double RefVoltageFromCode(std::uint8_t code)
{
    switch (code) {
    case 0:
        return 1200;
    case 1:
        return 1250;
    case 3:
        return 2048;
    case 4:
        return 2500;
    case 5:
        return 4096;
    default:
        return 2000;
    }
}

std::uint64_t SpectrumFormatWord(const TTOVR_ModuleID& module,
                                 const TComponentInformation& component)
{
    constexpr std::uint32_t kFirstSoftwareVersion = 1;
    // Decodes to 256 ADC channels, 64 stored channels and 2000 mV.
    constexpr std::uint64_t kFirstSoftwareFormatWord = 0x20002;
    return module.SoftwareVersion == kFirstSoftwareVersion ? kFirstSoftwareFormatWord
                                                           : component.HardwareCapability;
}

std::int32_t ShownChannelCount(const TSpectrometerConfiguration& configuration,
                               const TSpectrumFormat& format)
{
    return std::clamp<std::int32_t>(
        std::min<std::int32_t>(ChannelCountFromCode(configuration.ADCResolution),
                               format.StoredLength),
        0, kMaxSpectrumChannels);
}

TSpectrumFormat DecodeSpectrumFormat(std::uint64_t formatWord)
{
    TSpectrumFormat format;
    format.ChannelCount = ChannelCountFromCode(static_cast<std::uint8_t>(formatWord));
    format.StoredLength = StoredLengthFromCode(static_cast<std::uint8_t>(formatWord >> 8));
    format.RefVoltage = RefVoltageFromCode(static_cast<std::uint8_t>(formatWord >> 16));
    return format;
}

// The length is clamped to the channel array. For 64 channels the size is 16 + 256 + 24 = 296
// bytes.
std::size_t SpectrumByteLength(std::int32_t storedLength)
{
    const auto channels = std::size_t(std::clamp(storedLength, 0, kMaxSpectrumChannels));
    return std::size_t(kSpectrumHeaderSize) + 4 * channels + 4 * std::size_t(kClipBoardCount);
}

bool DecodeSpectrum(ConstBytes data, std::uint32_t byteOrder, std::uint64_t formatWord,
                    TSpectrum& spectrum)
{
    const std::int32_t length =
        std::min(DecodeSpectrumFormat(formatWord).StoredLength, kMaxSpectrumChannels);
    // Checked before anything is written, which keeps the spectrum unchanged on failure and the
    // reads below within the data.
    if (data.size() < SpectrumByteLength(length))
        return false;
    const std::uint8_t flag = ByteOrderFlag(byteOrder);
    const auto at = [&](std::int32_t position) {
        return static_cast<std::int32_t>(ReadFrameInt32(data, position, flag));
    };
    spectrum.SampleTime = at(0);
    // The second header word is the dead time in milliseconds: 600 s with 1500 gives 598.5 s.
    spectrum.LifeTime = spectrum.SampleTime - at(4) / 1000.0;
    spectrum.TotalCountsAlpha = at(8);
    spectrum.TotalCountsBeta = at(12);
    // The channels are most of a record: one range check for all of them, then plain loads.
    const ConstBytes channels = data.subspan(kSpectrumHeaderSize, 4 * std::size_t(length));
    const bool little = flag == kLittleEndian;
    for (std::size_t i = 0; i < std::size_t(length); ++i) {
        const std::uint8_t* b = &channels[4 * i];
        const std::uint32_t word = little
                                       ? std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 |
                                             std::uint32_t(b[2]) << 16 | std::uint32_t(b[3]) << 24
                                       : std::uint32_t(b[3]) | std::uint32_t(b[2]) << 8 |
                                             std::uint32_t(b[1]) << 16 | std::uint32_t(b[0]) << 24;
        spectrum.Channel[i] = static_cast<std::int32_t>(word);
    }
    // Clears what a longer spectrum may have left behind when the object is reused.
    std::fill(spectrum.Channel.begin() + length, spectrum.Channel.end(), 0);
    // The auxiliary sums follow the last stored channel, so their position moves with the length:
    // byte 272 for 64 channels.
    for (std::int32_t j = 0; j < kClipBoardCount; ++j)
        spectrum.ClipBoard[std::size_t(j)] = at(kSpectrumHeaderSize + 4 * length + 4 * j);
    return true;
}

// With 1024 channels over 2048 mV, channel 100 reaches from 200 mV (lower edge) to 202 mV (upper
// edge).
double ChannelToVoltage(std::int32_t channel, std::int32_t channelCount, double refVoltage,
                        bool upperEdge)
{
    const auto count = static_cast<std::uint16_t>(channelCount);
    if (count == 0)
        return 0;
    const auto edge = static_cast<std::uint16_t>(channel);
    return refVoltage * (upperEdge ? edge + 1.0 : double(edge)) / count;
}

double EnergyToVoltage(std::uint32_t revision, double energy,
                       const TSpectrometerConfiguration& configuration)
{
    const TSpectrometerConfiguration& c = configuration;
    if (revision >= kFirstCubicRevision)
        return cubicVoltage(energy, c);
    // Solves offset + gain * v + ECal2 * v² = energy for v and takes the larger root. With offset
    // 0, gain 1, ECal2 0.001 and energy 2000, half is 500, the discriminant 2250000 and the result
    // 1500 - 500 = 1000 mV. ECal2 of 0 must go to the linear branch, as it is a divisor here.
    if (c.CalibrationType == kQuadraticCalibration && c.ECal2 != 0) {
        const double half = double(c.EnergyGain) / double(c.ECal2) / 2;
        const double d = (double(c.EnergyOffset) - energy) / double(c.ECal2);
        const double discriminant = half * half - d;
        return discriminant >= 0 ? std::sqrt(discriminant) - half : -1.0;
    }
    if (c.EnergyGain == 0)
        return -1;
    return (energy - double(c.EnergyOffset)) / double(c.EnergyGain);
}

double VoltageToEnergy(std::uint32_t revision, double refVoltage, double voltage,
                       const TSpectrometerConfiguration& configuration)
{
    const TSpectrometerConfiguration& c = configuration;
    if (revision < kFirstCubicRevision) {
        const double linear = double(c.EnergyOffset) + double(c.EnergyGain) * voltage;
        if (c.CalibrationType == kQuadraticCalibration)
            return linear + double(c.ECal2) * voltage * voltage;
        return linear;
    }
    // The cubic is inverted by search, so its voltage has to rise with energy over the range. The
    // upper limit is the linear estimate at full scale plus a quarter, raised to the mode's
    // minimum because the higher terms can move the true energy beyond that estimate.
    double high = (refVoltage - double(c.EnergyOffset)) * kBisectionHeadroom / double(c.EnergyGain);
    high = std::max(high, minimumEnergyRange(c.CalculationMode));
    double low = 0;
    double middle = 0;
    // Fifteen halvings narrow 12000 keV to about 0.37 keV. The result is the last midpoint tried,
    // so changing the number of steps or the starting range shifts the returned energies slightly.
    for (int step = 0; step < kBisectionSteps; ++step) {
        middle = low + (high - low) / 2;
        if (cubicVoltage(middle, c) > voltage)
            high = middle;
        else
            low = middle;
    }
    return middle;
}

std::int32_t EnergyToSpectrumChannel(double energy, std::uint32_t revision,
                                     const TSpectrometerConfiguration& configuration,
                                     const TSpectrumFormat& format)
{
    const double voltage = EnergyToVoltage(revision, energy, configuration);
    // Written as a negated range test so that a voltage that is not a number is rejected too,
    // along with the -1 of a failed calibration.
    if (!(voltage >= 0 && voltage <= format.RefVoltage) || format.RefVoltage == 0)
        return -1;
    const std::int64_t channels = ChannelCountFromCode(configuration.ADCResolution);
    const std::int64_t adc = Floor(voltage * double(channels) / format.RefVoltage);
    const std::int64_t offset = configuration.WindowOffset;
    // Stored channel 0 is ADC channel WindowOffset. With 1024 channels over 2048 mV, 1001 mV is
    // ADC channel 500; at offset 400 and 128 stored channels that is stored channel 100.
    if (adc < offset || adc >= offset + format.StoredLength)
        return -1;
    return static_cast<std::int32_t>(adc - offset);
}

int FillROI(double eMin, double eMax, const QString& label, std::uint32_t revision,
            const TSpectrometerConfiguration& configuration, std::uint64_t formatWord, TROI& roi)
{
    roi.RoiLabel = label;
    roi.E_Min = eMin;
    roi.E_Max = eMax;
    const std::int64_t channels = ChannelCountFromCode(configuration.ADCResolution);
    const TSpectrumFormat format = DecodeSpectrumFormat(formatWord);
    if (format.RefVoltage != 0) {
        const double perMillivolt = double(channels) / format.RefVoltage;
        // The low edge moves up to the next whole channel, while the high edge keeps the channel
        // it falls in. With 1024 channels over 2048 mV, a window of 1001 to 1201 mV becomes
        // channels 501 to 600. A window inside a single channel gives a low channel one above the
        // high one, for which SumChannels returns 0.
        const std::int64_t adcLo =
            Trunc(EnergyToVoltage(revision, eMin, configuration) * perMillivolt) + 1;
        const std::int64_t adcHi =
            Trunc(EnergyToVoltage(revision, eMax, configuration) * perMillivolt);
        const std::int64_t offset = configuration.WindowOffset;
        const std::int64_t lastStored = std::max<std::int64_t>(format.StoredLength - 1, 0);
        // Both ends are clamped separately, so a window wholly outside the stored range collapses
        // onto the nearest end channel.
        roi.SpecChannelLo = std::int32_t(std::clamp<std::int64_t>(adcLo - offset, 0, lastStored));
        roi.SpecChannelHi = std::int32_t(std::clamp<std::int64_t>(adcHi - offset, 0, lastStored));
        roi.AdcChannelLo = std::int32_t(std::clamp<std::int64_t>(adcLo, 0, channels - 1));
        roi.AdcChannelHi = std::int32_t(std::clamp<std::int64_t>(adcHi, 0, channels - 1));
    }
    if (channels != 0) {
        // The adjusted edges describe the channels really used: the lower edge of the first and
        // the upper edge of the last. Channels 501 to 600 above give 1002 to 1202 mV. They follow
        // the ADC channels, so the stored window does not narrow them.
        roi.V_MinAdjusted = format.RefVoltage * roi.AdcChannelLo / double(channels);
        roi.V_MaxAdjusted = format.RefVoltage * (roi.AdcChannelHi + 1.0) / double(channels);
        roi.E_MinAdjusted =
            VoltageToEnergy(revision, format.RefVoltage, roi.V_MinAdjusted, configuration);
        roi.E_MaxAdjusted =
            VoltageToEnergy(revision, format.RefVoltage, roi.V_MaxAdjusted, configuration);
    }
    return 0;
}

std::int64_t SumChannels(std::int32_t first, std::int32_t last, const TSpectrum& spectrum)
{
    if (first < 0 || first >= kMaxSpectrumChannels || last < 1 || last >= kMaxSpectrumChannels ||
        first > last)
        return 0;
    std::int64_t sum = 0;
    for (std::int32_t i = first; i <= last; ++i)
        sum += spectrum.Channel[std::size_t(i)];
    return sum;
}

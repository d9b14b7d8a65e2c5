/*
 * Sums the channels of a gamma spectrum into a single rate. With an unspecified detector this is
 * the plain count rate; otherwise the channels are split at the upper edges of fifteen energy
 * bins, and each bin's counts are weighted before they are added up. An edge that has no stored
 * channel is classed by PlaceOfEnergy, which decides between skipping the bin and ending it at the
 * last usable channel.
 */
#include "evaluation/dose_rate.h"

#include "core/model/records.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::uint8_t kDetectorNotSpecified = 0;
constexpr std::uint8_t kDetectorNaI2x2 = 1;
constexpr int kDoseBins = 15;

enum class EdgePlace { Below, Inside, Above };

// Where the pulse height of an energy falls against the stored window. An energy without a pulse
// height (calibration without a root) counts as below: it cannot end a bin.
EdgePlace PlaceOfEnergy(double energy, std::uint32_t revision,
                        const TSpectrometerConfiguration& configuration,
                        const TSpectrumFormat& format)
{
    if (EnergyToSpectrumChannel(energy, revision, configuration, format) >= 0)
        return EdgePlace::Inside;
    const double voltage = EnergyToVoltage(revision, energy, configuration);
    // The negated comparison also catches NaN, and the zero test protects the division below.
    if (!(voltage >= 0) || format.RefVoltage == 0)
        return EdgePlace::Below;
    if (voltage > format.RefVoltage)
        return EdgePlace::Above;
    const double adc =
        std::floor(voltage * ChannelCountFromCode(configuration.ADCResolution) / format.RefVoltage);
    // Energies inside the window have already returned, so an ADC channel at or past WindowOffset
    // can only lie beyond the stored end.
    return adc < configuration.WindowOffset ? EdgePlace::Below : EdgePlace::Above;
}

} // namespace

double DoseRateWeight(std::uint8_t detectorType, double energyMeV)
{
    if (detectorType != kDetectorNaI2x2)
        return energyMeV;
    const double e = energyMeV;
    return 0.0005756 * e * e * e * e - 0.001314 * e * e * e + 0.002226 * e * e - 0.00004953 * e +
           0.00001867;
}

double DoseRateFromSpectrum(std::uint32_t revision, const TSpectrumFormat& format,
                            const TSpectrometerConfiguration& configuration,
                            const TSpectrum& spectrum, double time, std::int32_t& specifier)
{
    const std::int32_t stored = std::min(format.StoredLength, kMaxSpectrumChannels);
    if (configuration.DetectorType == kDetectorNotSpecified) {
        specifier = kSpecCountRate;
        return static_cast<double>(SumChannels(0, stored - 1, spectrum)) / time;
    }
    const std::int32_t lastUsable = stored - 2;
    double total = 0;
    std::int32_t previousLast = -1;
    for (int bin = 0; bin < kDoseBins; ++bin) {
        const double centre = 0.1 + 0.2 * bin; // MeV
        const double upperKeV = (centre + 0.1) * 1000;
        std::int32_t last = EnergyToSpectrumChannel(upperKeV, revision, configuration, format);
        if (last < 0) {
            // previousLast stays as it was, so the next bin with a usable edge starts where this
            // one would have.
            if (PlaceOfEnergy(upperKeV, revision, configuration, format) == EdgePlace::Below)
                continue;
            last = lastUsable;
        }
        last = std::min(last, lastUsable);
        const std::int32_t first = previousLast + 1;
        // Once a bin has ended at lastUsable, the next would start past it, so no channel is
        // counted twice.
        if (first >= lastUsable)
            break;
        total += static_cast<double>(SumChannels(first, last, spectrum)) *
                 DoseRateWeight(configuration.DetectorType, centre);
        previousLast = last;
    }
    specifier = kSpecDoseRate;
    return configuration.DoseRateCal * (total * 3.6 / time) / 100;
}

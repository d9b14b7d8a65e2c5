/*
 * Measures a peak directly from its counts, without fitting a curve: running sums give quantiles,
 * and three quantiles give median and width. A region is copied to a spectrum of its own, where
 * channels count from 0 and Offset keeps the absolute place. The loops that evaluate counts are
 * bounded by UsedChannels, whereas CopyChannelRange checks its limits itself and throws.
 */
#include "spectrometry/calibration_tool_math.h"

#include "core/text/rounding.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

// Channels of the array in use: Size, bounded by the array (a Size of -1 uses none).
std::size_t UsedChannels(const TCalSpectrum& Spectrum)
{
    return static_cast<std::size_t>(std::clamp(Spectrum.Size, 0, kCalSpectrumChannels));
}

} // namespace

void FindMaximum(const TCalSpectrum& Spectrum, std::int32_t& MaxIndex, std::int32_t& MaxValue)
{
    MaxIndex = -1;
    MaxValue = 0;
    for (std::size_t i = 0; i < UsedChannels(Spectrum); ++i) {
        // The strict comparison keeps the lowest channel when several share the maximum.
        if (Spectrum.Channels[i] > MaxValue) {
            MaxIndex = static_cast<std::int32_t>(i);
            MaxValue = Spectrum.Channels[i];
        }
    }
}

std::int64_t SumOfCounts(const TCalSpectrum& Spectrum)
{
    // Summed in 64 bits, since thousands of 32-bit counts can exceed 32 bits.
    std::int64_t sum = 0;
    for (std::size_t i = 0; i < UsedChannels(Spectrum); ++i)
        sum += Spectrum.Channels[i];
    return sum;
}

bool CountQuantile(const TCalSpectrum& Spectrum, double P, double& Position)
{
    const auto total = static_cast<double>(SumOfCounts(Spectrum));
    if (total <= 0)
        return false;
    const double target = total * P;
    const std::size_t used = UsedChannels(Spectrum);
    double running = 0;
    double last = 0;
    std::size_t i = 0;
    while (i < used && target > running) {
        last = Spectrum.Channels[i];
        running += last;
        ++i;
    }
    const double channel = static_cast<double>(i) - 1;
    // Channel k spans k to k + 1, and the target is interpolated inside the channel that reaches
    // it. Counts 2, 4, 2 with P = 0.5 have target 4; the sum reaches 6 in channel 1, giving 1 + (4
    // - 2) / 4 = 1.5. A last count of 0 cannot be divided by, so the channel's middle is taken.
    Position = last <= 0 ? channel + 0.5 : channel + (last - (running - target)) / last;
    return true;
}

bool MedianAndSigma(const TCalSpectrum& Spectrum, double& Mean, double& Sigma)
{
    double median = 0;
    double upper = 0;
    double lower = 0;
    // Locals take all three quantiles first, so a failure leaves both outputs untouched.
    if (!CountQuantile(Spectrum, 0.5, median) || !CountQuantile(Spectrum, 0.841, upper) ||
        !CountQuantile(Spectrum, 0.159, lower))
        return false;
    Mean = median;
    Sigma = (upper - lower) / 2;
    return true;
}

void CopyChannelRange(std::int32_t First, std::int32_t Last, const TCalSpectrum& Spectrum,
                      TCalSpectrum& Region)
{
    if (First < 0 || First > kCalSpectrumChannels || Last > kCalSpectrumChannels)
        throw std::out_of_range("Channel range outside the calibration spectrum");
    const std::int32_t size = std::max(Last - First, 0);
    for (std::int32_t k = 0; k < size; ++k)
        Region.Channels[static_cast<std::size_t>(k)] =
            Spectrum.Channels[static_cast<std::size_t>(First + k)];
    Region.Size = size;
    // Offsets add up: a region from channel 20 of a spectrum with offset 100 starts at 120.
    Region.Offset = First + Spectrum.Offset;
    Region.AdcResolution = Spectrum.AdcResolution;
    Region.RefVoltage = Spectrum.RefVoltage;
}

void SubtractLinearBackground(const TCalSpectrum& Spectrum, TCalSpectrum& Net)
{
    const auto size = static_cast<std::int32_t>(UsedChannels(Spectrum));
    if (size < 3)
        return;
    const double first = Spectrum.Channels[0];
    const double last = Spectrum.Channels[static_cast<std::size_t>(size - 1)];
    const double slope = (last - first) / (size - 1);
    for (std::int32_t i = 0; i < size; ++i) {
        const auto k = static_cast<std::size_t>(i);
        // Counts 10, 50, 20 have slope 5 and become 0, 35, 0. Channels below the line turn
        // negative and are kept so.
        Net.Channels[k] =
            static_cast<std::int32_t>(Spectrum.Channels[k] - Round(slope * i + first));
    }
    Net.Size = Spectrum.Size;
    Net.Offset = Spectrum.Offset;
    Net.AdcResolution = Spectrum.AdcResolution;
    Net.RefVoltage = Spectrum.RefVoltage;
}

double GaussDensity(double X0, double Sigma, double X)
{
    if (Sigma <= 0)
        return 0;
    return std::exp(-(X - X0) * (X - X0) / (2 * Sigma * Sigma)) / (Sigma * 2.506628);
}

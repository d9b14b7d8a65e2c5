#pragma once
// Operations of the energy calibration tool on a calibration spectrum or a region of one:
// maximum, sum, quantiles, median and width, a channel range copy, a linear background
// subtraction and the Gaussian density. Pure functions; nothing here keeps state.

#include <array>
#include <cstdint>

constexpr int kCalSpectrumChannels = 4097;
constexpr int kPolynomCoefficientCount = 5;

// Coefficient k belongs to x^k; those above the fitted degree are 0.
using TPolynomCoefficients = std::array<double, kPolynomCoefficientCount>;

struct TCalSpectrum
{
    std::int32_t Size = -1;         // channels in use; -1 = no spectrum
    std::int32_t Offset = 0;        // absolute channel number of Channels[0]
    std::int32_t AdcResolution = 0; // ADC channels of the source spectrum
    double RefVoltage = 0;          // mV
    std::array<std::int32_t, kCalSpectrumChannels> Channels{};
    std::int32_t LifeTime = 0; // s
};

// Index and count of the largest channel; index -1 and count 0 when no channel is above 0.
void FindMaximum(const TCalSpectrum& Spectrum, std::int32_t& MaxIndex, std::int32_t& MaxValue);
std::int64_t SumOfCounts(const TCalSpectrum& Spectrum);
// Fractional channel position at which the running sum reaches P of the total. False, Position
// unchanged, when the total is 0 or less: there is no such position.
bool CountQuantile(const TCalSpectrum& Spectrum, double P, double& Position);
// Median, and half the distance of the 15.9 % and 84.1 % quantiles. False, both unchanged, when
// the total is 0 or less.
bool MedianAndSigma(const TCalSpectrum& Spectrum, double& Mean, double& Sigma);
// Channels First..Last-1 (an empty region when Last <= First); std::out_of_range for a channel
// outside the spectrum's array.
void CopyChannelRange(std::int32_t First, std::int32_t Last, const TCalSpectrum& Spectrum,
                      TCalSpectrum& Region);
// Removes the line between the first and last channel; fewer than 3 channels leave Net as it was.
void SubtractLinearBackground(const TCalSpectrum& Spectrum, TCalSpectrum& Net);
// Normal density with the factor 2.506628 for sqrt(2 pi); 0 for Sigma <= 0.
double GaussDensity(double X0, double Sigma, double X);

#pragma once
// What the gamma quantifier found for each peak of a peak list: the resampled channel counts
// around the peak, its position and width in those units, the net area and the status. The
// gamma detector tools show it; the efficiency calibration takes its net areas.

#include <array>
#include <cstdint>

constexpr int kQuantifierMaxPeaks = 7;
constexpr int kQuantifierMaxValues = 24;

// TGammaQuantifierPeak::Status values.
enum TGammaPeakStatus : std::uint8_t {
    gpsFound = 0,
    gpsOutsideSpectrum = 1,
    gpsNoMaximum = 2,
    gpsNoInflectionPoint = 3,
    gpsSigmaMismatch = 4,
    gpsNotSignificant = 5,
};

struct TGammaQuantifierPeak
{
    double Step = 1;                 // channels per resampled value
    std::int32_t ValueCount = 0;     // resampled values in use (at most 24)
    double Position = 0;             // peak centre in resampled units
    double ExpectedSigma = 0;        // in resampled units
    double Sigma = 0;                // from the inflection points
    std::int32_t NetArea = 0;        // net counts, or the limit
    std::int32_t NetUncertainty = 0; // -1 below the limit
    std::uint8_t Status = gpsFound;
    std::array<double, kQuantifierMaxValues> Values{};
};

struct TGammaQuantifierResultList
{
    std::int32_t Size = 0; // peaks evaluated
    std::array<TGammaQuantifierPeak, kQuantifierMaxPeaks> Peak{};
};

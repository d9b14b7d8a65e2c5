#pragma once
// The radon and thoron modes of the spectrometer evaluation: 0 "Radon/Thoron", 1 "Radon
// Progeny" and 4 "Unattached (Screen)", which share one net-count cascade over the alpha regions.
// Floor and ceil go through the guarded helpers: a count that is not a number raises EInvalidOp.

#include "evaluation/component_result_types.h"
#include "evaluation/spectrometer_configuration.h"
#include "evaluation/spectrum.h"

#include <array>
#include <cstdint>

struct TAlphaInput
{
    const TSpectrum& Spectrum;
    std::array<std::int64_t, 6> S{}; // sums of the stored channels of regions 0..5
    std::uint32_t Revision = 0;
    const TSpectrometerConfiguration& Configuration;
};

// A net count N, its variance V and its decision limit L.
struct TNetCount
{
    std::int64_t N = 0;
    double V = 0;
    std::int64_t L = 0;
};

struct TNetCountCascade
{
    TNetCount Po218;   // N0 (region 0)
    TNetCount Region1; // N1
    TNetCount Po214;   // N2 (region 2)
    TNetCount Radon;   // NR = N0 + N2
};

// T(x) of a tailing constant in percent.
double TailingFactor(float percent);

TNetCountCascade NetCountCascade(const TAlphaInput& input);

// The result pairs of the mode, appended in result order.
void EvaluateRadonThoron(const TAlphaInput& input, TComponentResultList& results);
void EvaluateProgeny(const TAlphaInput& input, TComponentResultList& results);
// The radon and thoron equilibrium values of the progeny modes, with `spill` the share of Po-218
// counted in the long-lived regions (mode 7).
void AppendEquilibriumValues(const TAlphaInput& input, double spill, TComponentResultList& results);

#pragma once
// Gamma peaks with fixed definitions: mode 3 "Net peak area" (up to three peaks packed into the
// calibration constants, a linear background beside each) and the NaI modes 5 "NaI - IDEA"
// (net area between the inflection points of the second derivative) and 6 "NaI - Trapez"
// (trapezoid background). Deviations are in percent; -1 marks a detection limit.

#include "evaluation/component_result_types.h"
#include "evaluation/spectrum.h"

#include <cstdint>

// Outcome of one peak search: status 0 found, anything else refused.
struct TPeakSearch
{
    int Status = 1;
    std::int64_t Net = 0;
    std::int64_t Uncertainty = 0; // -1: Net is the detection limit
};

// Around centre channel m with a peak width of x channels, in the first n stored channels.
TPeakSearch IdeaPeakSearch(std::int32_t n, const TSpectrum& spectrum, std::int32_t m, double x);
// Stored channels lo..hi as the peak, half its width again on each side as the background.
TPeakSearch TrapezoidPeakSearch(std::int32_t n, const TSpectrum& spectrum, std::int32_t lo,
                                std::int32_t hi);

// Mode 3: the gross rate, then one node per peak from regions 3p..3p+2 of `rois` (left
// background, peak, right background): 4 results appended.
void EvaluateNetPeakAreas(const TSpectrum& spectrum, const TROIList& rois,
                          const TSpectrometerConfiguration& configuration,
                          TComponentResultList& results);
// Modes 5 and 6: the dose or count rate, then one node per NaI peak definition: 7 results.
void EvaluateNaIPeaks(std::uint64_t formatWord, std::uint32_t revision,
                      const TSpectrometerConfiguration& configuration, const TSpectrum& spectrum,
                      TComponentResultList& results);

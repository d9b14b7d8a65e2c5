#pragma once
// Mode 8 "Gamma Quantifier": every peak of the configuration's peak list is evaluated at its
// calibrated position, its window following the energy calibration and a peak-width polynomial,
// by one of three peak modes (peak shape, trapezoid, gross region); its net area becomes an
// activity through the detector efficiency and the line intensity. Mode 11 "Core Gamma Log"
// reshapes the quantifier's results into dose rate, uranium, thorium, potassium and API units.

#include "evaluation/component_result_types.h"
#include "evaluation/spectrum.h"
#include "spectrometry/gamma_quantifier_peak.h"

#include <cstdint>

// TTOVRPeakList::Mode values.
enum TQuantifierPeakMode : std::uint8_t { qpmPeakShape = 0, qpmTrapezoid = 1 }; // else gross

// The ADC channel of an energy from the cubic calibration (powers in single precision).
double QuantifierChannel(double energyKeV, const TSpectrometerConfiguration& configuration,
                         const TSpectrumFormat& format);

// Counts of the stepped spectrum between ADC channel positions a and b (channel k covering
// [k, k+1)); false when the interval reaches outside the stored window.
bool FractionalChannelSum(double a, double b, std::uint16_t windowOffset,
                          const TSpectrumFormat& format, const TSpectrum& spectrum, double& sum);

// Fills `peaks` (one entry per peak, at most 7, each reset first) and appends the dose or count
// rate and one activity per peak to `results`; returns the number of results appended.
int QuantifyGammaSpectrum(std::uint64_t formatWord, std::uint32_t revision,
                          const TSpectrometerConfiguration& configuration,
                          const TSpectrum& spectrum, TGammaQuantifierResultList& peaks,
                          TComponentResultList& results);

// Mode 11 after the quantifier (the peak list holds the U, Th and K lines): scales the potassium
// result by 0.0001 and appends the "API units" result, which nothing computes (no valid result).
// Returns 5; 0, with the list emptied, when the quantifier did not give exactly four results.
int CalculateCoreGammaLog(TComponentResultList& results);

#pragma once
// The dose rate of a whole gamma spectrum, or its count rate when the detector type is not
// specified: the first result of the NaI modes and of the gamma quantifier.

#include "evaluation/spectrum.h"

#include <cstdint>

// Detector type 0: the count rate of all stored channels in cps (specifier 6). Otherwise the
// dose rate in uSv/h (specifier 5): 15 energy bins of 200 keV up to 3 MeV, each bin's counts
// weighted by the detector's weight at its centre, scaled by DoseRateCal percent. A bin whose
// upper edge lies below the stored window adds nothing; one above it ends at the spectrum's end.
double DoseRateFromSpectrum(std::uint32_t revision, const TSpectrumFormat& format,
                            const TSpectrometerConfiguration& configuration,
                            const TSpectrum& spectrum, double time, std::int32_t& specifier);

// Weight of an energy in MeV: a polynomial for the 2" x 2" NaI detector (type 1), else the energy.
double DoseRateWeight(std::uint8_t detectorType, double energyMeV);

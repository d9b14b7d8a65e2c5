#pragma once
// TResult::Deviation is relative to the value, but its producers write it on two scales: the
// counters, the calculator and the alpha spectrometer modes write a fraction (u / value), the
// gamma spectrometer modes a percentage (100 u / value). Stored values stay as written; consumers
// ask here for the fraction.

#include "core/model/records.h"

enum class TDeviationScale { Fraction, Percentage };

// The spectrometer's calculation mode byte inside its configuration block.
constexpr int kSpectrometerCalculationModeOffset = 34;

// The scale of every Deviation a component's results carry.
TDeviationScale DeviationScaleOf(const TComponentInformation& component);

// The result's relative uncertainty as a fraction of its value; 0 for a value without one
// (Deviation 0, or -1 marking a value below its detection limit).
double RelativeUncertainty(const TResult& result, TDeviationScale scale);

#pragma once
// The result list of a spectrometer's calculation modes, shared by the modes and their dispatcher.

#include "evaluation/component_result_types.h"

#include <cstdint>

// Appends one result and returns its 1-based position. An uncertainty of exactly -1 marks a
// detection limit (Specifier 2, Minimum 0, Maximum the value); otherwise Deviation is the
// uncertainty relative to the value (1 for a value of 0) and Specifier is `specifier`, or 1 when
// that is 0.
int AppendResult(TComponentResultList& results, double value, double uncertainty,
                 std::int32_t specifier);

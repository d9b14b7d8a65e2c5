#pragma once
// The default colours and styles a newly read data set's tracks get, and the door to the styles
// stored per instrument and component (the settings cache stands behind it).

#include "core/model/records.h"
#include "diagram/track_style_store.h"

#include <array>
#include <cstdint>

using TTrackPalette = std::array<std::int32_t, 8>; // BGR colours

// Blue, red, green, purple, navy, fuchsia, maroon, olive.
void FillTrackPalette(TTrackPalette& palette);

// Numbers the tracks, makes the first one carry the grid, and gives each its stored style or,
// when none is stored, the default style (palette colour by position, axes alternating left and
// right, scale over all its values), which is then stored.
void ApplyTrackStyles(TTrackList& tracks, const TTOVR_ModuleID& module, TTrackStyleStore& store);

#pragma once
// Turns one assembled data record into one new value on every result track of its components:
// the time stamp is repaired, each component's results are computed, and each result is appended
// to the track of its component and result index, creating the track on first use.

#include "core/model/codec.h"
#include "core/model/records.h"
#include "evaluation/component_result_types.h"
#include "evaluation/record_layout.h"

#include <cstdint>
#include <memory>

// Results beyond this index of one component get no track.
constexpr int kMaxTracksPerComponent = 10;

// The results of the layout's entry at `entryPosition`: the calculator (type 15) from the other
// components of the record, every other type from its own bytes. Every entry of `layout` must lie
// inside `record` (the calculator reads its sources too).
TComponentResultList ComputeComponentResults(int entryPosition, const TDataRecordLayout& layout,
                                             const TTOVR_Configuration& configuration,
                                             ConstBytes record, std::uint8_t& count,
                                             TCalculationNotices& notices);

// Appends one value per result to the tracks; always returns 0. Throws EDateFormatException for
// an impossible date, before anything was added. A component whose bytes lie beyond the end of
// `record` (a record longer than the assembly buffer) gives "no valid result" values; a record too
// short to hold its time stamp adds nothing.
std::uint8_t AddRecordToTracks(TTrackList& tracks, const TTOVR_Configuration& configuration,
                               const TDataRecordLayout& layout, ConstBytes record,
                               TCalculationNotices& notices);

// A new, empty track of one result of one component slot, named and described for display.
std::unique_ptr<TTrack> NewTrack(std::uint8_t componentIndex, std::uint8_t resultIndex,
                                 const TTOVR_Configuration& configuration);

#pragma once
// How a record header and the instrument configuration lay out one stored data record: the time
// stamp, the GPS block, then each selected component's bytes back to back in slot order.
// Offsets and the record length are 32-bit: sixty-two large components must not wrap around.

#include "core/model/decoders.h"
#include "core/model/records.h"

#include <array>
#include <cstdint>

struct TDataRecordLayoutEntry
{
    std::uint8_t ComponentIndex = 0;
    std::uint8_t ComponentType = 0;
    std::uint32_t Offset = 0; // first byte of the component's data in the data record
    std::uint32_t Length = 0; // magnitude of the slot's ComponentDataRecordSize
};

struct TDataRecordLayout
{
    std::uint8_t Count = 0; // at most kComponentSlots
    std::array<TDataRecordLayoutEntry, kComponentSlots> Entries{};
};

// Returns the record length L.
std::uint32_t BuildDataRecordLayout(const TRecordHeader& header,
                                    const TTOVR_Configuration& configuration,
                                    TDataRecordLayout& layout);
// Position of the first entry for the component among the layout's entries, or -1.
int FindLayoutEntry(std::uint8_t componentIndex, const TDataRecordLayout& layout);

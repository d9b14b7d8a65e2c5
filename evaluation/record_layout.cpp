#include "evaluation/record_layout.h"

#include "core/model/device_generation.h"

#include <algorithm>
#include <limits>

namespace {

// The offsets of a layout are summed without wrapping: a sum beyond 32 bits sticks at the top, so
// such a component (and every later one) lies outside any assembled record.
std::uint32_t SaturatingAdd(std::uint32_t a, std::uint64_t b)
{
    const std::uint64_t sum = std::uint64_t(a) + b;
    return sum > std::numeric_limits<std::uint32_t>::max()
               ? std::numeric_limits<std::uint32_t>::max()
               : static_cast<std::uint32_t>(sum);
}

} // namespace

std::uint32_t BuildDataRecordLayout(const TRecordHeader& header,
                                    const TTOVR_Configuration& configuration,
                                    TDataRecordLayout& layout)
{
    layout = TDataRecordLayout{};
    std::uint32_t offset =
        DeviceGeneration(configuration.TOVR_ModuleID.DeviceType).DataRecordHeaderLength;
    const int slots = static_cast<int>(
        std::min<std::uint32_t>(configuration.TOVR_ModuleID.ComponentCount, kComponentSlots));
    for (int slot = 0; slot < slots; ++slot) {
        if (!header.selects(slot))
            continue;
        const TComponentInformation& component = configuration.TOVR_Components[std::size_t(slot)];
        const std::int64_t size = component.ComponentDataRecordSize;
        // |INT64_MIN| does not exist; any magnitude beyond 32 bits saturates below anyway.
        const std::uint64_t magnitude =
            size < 0 ? 0 - static_cast<std::uint64_t>(size) : static_cast<std::uint64_t>(size);
        TDataRecordLayoutEntry& entry = layout.Entries[layout.Count++];
        entry.ComponentIndex = static_cast<std::uint8_t>(slot);
        // A type that does not fit the entry's byte is no known type; truncating it could turn it
        // into one.
        entry.ComponentType = component.ComponentType <= 0xFF
                                  ? static_cast<std::uint8_t>(component.ComponentType)
                                  : 0;
        entry.Offset = offset;
        entry.Length = static_cast<std::uint32_t>(
            std::min<std::uint64_t>(magnitude, std::numeric_limits<std::uint32_t>::max()));
        offset = SaturatingAdd(offset, magnitude);
    }
    return offset;
}

int FindLayoutEntry(std::uint8_t componentIndex, const TDataRecordLayout& layout)
{
    const int count = std::min<int>(layout.Count, kComponentSlots);
    for (int position = 0; position < count; ++position) {
        if (layout.Entries[std::size_t(position)].ComponentIndex == componentIndex)
            return position;
    }
    return -1;
}

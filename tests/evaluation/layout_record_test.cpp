// Layout of the stored data records: time stamp, GPS block, then the selected components.

#include "evaluation/record_layout.h"

#include <gtest/gtest.h>
#include <limits>
#include <memory>

namespace {

// One configured component slot of a test. The size is a wide signed integer, so a row can hold
// negative sizes and both limits of a 32-bit integer.
struct Slot
{
    int index;
    std::uint32_t type;
    std::int64_t size;
};

// Slots that a test does not list keep their default values. The count is independent of the list,
// so a test can fill a slot that lies beyond the reported count.
std::unique_ptr<TTOVR_Configuration> Configuration(std::uint32_t deviceType,
                                                   std::uint32_t componentCount,
                                                   std::initializer_list<Slot> slots)
{
    auto configuration = std::make_unique<TTOVR_Configuration>();
    configuration->TOVR_ModuleID.DeviceType = deviceType;
    configuration->TOVR_ModuleID.ComponentCount = componentCount;
    for (const Slot& s : slots) {
        configuration->TOVR_Components.at(std::size_t(s.index)).ComponentType = s.type;
        configuration->TOVR_Components.at(std::size_t(s.index)).ComponentDataRecordSize = s.size;
    }
    return configuration;
}

TRecordHeader Selecting(std::uint64_t mask)
{
    TRecordHeader header;
    // Bit n selects slot n, so 0b101 selects slots 0 and 2.
    header.DataMask = mask;
    return header;
}

TEST(DataRecordLayout, ComponentsFollowTheTimeStampAndGpsBlockOfTheDeviceType)
{
    // Device type 3 records carry time and GPS block like type 2, where they are read from;
    // unknown types have neither.
    const std::pair<std::uint32_t, std::uint32_t> headerLengths[] = {
        {1, 7}, {2, 27}, {3, 27}, {4, 27}, {0, 0}, {5, 0},
    };
    // The time stamp takes 7 bytes and the GPS block the other 20 of the 27. With an unknown type
    // the component starts at offset 0 and the total is just its own 12 bytes.
    for (const auto& [deviceType, headerLength] : headerLengths) {
        SCOPED_TRACE(deviceType);
        const auto configuration = Configuration(deviceType, 1, {{0, 3, 12}});
        TDataRecordLayout layout;
        EXPECT_EQ(BuildDataRecordLayout(Selecting(1), *configuration, layout), headerLength + 12);
        EXPECT_EQ(layout.Entries[0].Offset, headerLength);
    }
}

TEST(DataRecordLayout, SelectedComponentsFollowEachOtherBySize)
{
    // Slot 1 is configured but its bit is clear, so it takes no space: 27 + 14 + 10 = 51. The size
    // -10 counts by its magnitude.
    const auto configuration = Configuration(4, 8, {{0, 4, 14}, {1, 3, 12}, {2, 12, -10}});
    TDataRecordLayout layout;
    EXPECT_EQ(BuildDataRecordLayout(Selecting(0b101), *configuration, layout), 51u);
    ASSERT_EQ(layout.Count, 2);
    EXPECT_EQ(layout.Entries[0].ComponentIndex, 0);
    EXPECT_EQ(layout.Entries[0].ComponentType, 4);
    EXPECT_EQ(layout.Entries[0].Offset, 27u);
    EXPECT_EQ(layout.Entries[0].Length, 14u);
    // The position in Entries and the slot number part ways as soon as a slot is skipped.
    EXPECT_EQ(layout.Entries[1].ComponentIndex, 2);
    EXPECT_EQ(layout.Entries[1].ComponentType, 12);
    EXPECT_EQ(layout.Entries[1].Offset, 41u);
    EXPECT_EQ(layout.Entries[1].Length, 10u);
}

TEST(DataRecordLayout, DeviceType1HasOnlyTheTimeStamp)
{
    // The count must be at least 4 for slot 3 to be considered. The total is 7 + 14 = 21.
    const auto configuration = Configuration(1, 4, {{3, 1, 14}});
    TDataRecordLayout layout;
    EXPECT_EQ(BuildDataRecordLayout(Selecting(1u << 3), *configuration, layout), 21u);
    EXPECT_EQ(layout.Entries[0].Offset, 7u);
}

TEST(DataRecordLayout, OnlySlotsTheInstrumentReportsAndNoMoreThan62)
{
    // Slot 2 has a size and a set bit, but a count of 2 ends the layout after slot 1.
    const auto few = Configuration(4, 2, {{0, 3, 12}, {1, 3, 12}, {2, 3, 12}});
    TDataRecordLayout layout;
    EXPECT_EQ(BuildDataRecordLayout(Selecting(0b111), *few, layout), 27u + 24u);
    EXPECT_EQ(layout.Count, 2);

    // All 64 bits are set and the count is 255, yet the entries end at slot 61. The slots before
    // it have no size but still get entries, which is why entry 61 is slot 61 and starts right
    // behind the header.
    const auto all = Configuration(4, 255, {{61, 3, 12}});
    EXPECT_EQ(BuildDataRecordLayout(Selecting(~std::uint64_t(0)), *all, layout), 27u + 12u);
    EXPECT_EQ(layout.Count, 62);
    EXPECT_EQ(layout.Entries[61].ComponentIndex, 61);
    EXPECT_EQ(layout.Entries[61].Offset, 27u);
}

TEST(DataRecordLayout, SlotsAbove31)
{
    const auto configuration = Configuration(2, 62, {{31, 3, 12}, {32, 3, 12}, {45, 4, 14}});
    TDataRecordLayout layout;
    // The cast comes before the shift because shifting a 32-bit integer by 32 or more is
    // undefined.
    const std::uint64_t mask = (std::uint64_t(1) << 32) | (std::uint64_t(1) << 45);
    EXPECT_EQ(BuildDataRecordLayout(Selecting(mask), *configuration, layout), 27u + 12u + 14u);
    ASSERT_EQ(layout.Count, 2);
    EXPECT_EQ(layout.Entries[0].ComponentIndex, 32);
    EXPECT_EQ(layout.Entries[1].ComponentIndex, 45);
    EXPECT_EQ(layout.Entries[1].Offset, 39u);
}

TEST(DataRecordLayout, LengthsDoNotWrapAt16Bits)
{
    // The first two sizes add up to 65600, which would wrap to 64 in 16 bits.
    const auto configuration = Configuration(4, 3, {{0, 6, 65000}, {1, 6, 600}, {2, 3, 12}});
    TDataRecordLayout layout;
    EXPECT_EQ(BuildDataRecordLayout(Selecting(0b111), *configuration, layout),
              27u + 65000u + 600u + 12u);
    EXPECT_EQ(layout.Entries[2].Offset, 27u + 65600u);
}

TEST(DataRecordLayout, HugeSizesSaturateInsteadOfWrapping)
{
    // The magnitude of the smallest 32-bit integer is 2^31, which only an unsigned type of that
    // width can hold. 27 + 2^31 + (2^31 - 1) already passes the 32-bit maximum at slot 1, so the
    // offsets of slots 2 and 3 and the total stay at that maximum.
    const auto configuration = Configuration(4, 4,
                                             {{0, 6, std::numeric_limits<std::int32_t>::min()},
                                              {1, 6, std::numeric_limits<std::int32_t>::max()},
                                              {2, 6, std::numeric_limits<std::int32_t>::max()},
                                              {3, 3, 12}});
    TDataRecordLayout layout;
    EXPECT_EQ(BuildDataRecordLayout(Selecting(0b1111), *configuration, layout),
              std::numeric_limits<std::uint32_t>::max());
    EXPECT_EQ(layout.Entries[0].Length, 0x80000000u);
    EXPECT_EQ(layout.Entries[3].Offset, std::numeric_limits<std::uint32_t>::max());
}

TEST(DataRecordLayout, ComponentTypeBeyondAByteIsNoType)
{
    // The low byte of 0x104 is 4, so plain truncation would pass this off as a component of type
    // 4.
    const auto configuration = Configuration(4, 1, {{0, 0x104, 14}});
    TDataRecordLayout layout;
    BuildDataRecordLayout(Selecting(1), *configuration, layout);
    EXPECT_EQ(layout.Entries[0].ComponentType, 0);
}

TEST(DataRecordLayout, FindLayoutEntry)
{
    const auto configuration = Configuration(4, 8, {{1, 3, 12}, {5, 3, 12}});
    TDataRecordLayout layout;
    BuildDataRecordLayout(Selecting(0b100010), *configuration, layout);
    // The result is a position in Entries, not a slot number: slot 5 is the second selected slot
    // and gives 1. A slot that exists but is not selected gives -1, like an index no slot has.
    EXPECT_EQ(FindLayoutEntry(1, layout), 0);
    EXPECT_EQ(FindLayoutEntry(5, layout), 1);
    EXPECT_EQ(FindLayoutEntry(2, layout), -1);
    EXPECT_EQ(FindLayoutEntry(0xFF, layout), -1);
}

} // namespace

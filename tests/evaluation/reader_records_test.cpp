// How the reader fills the configuration and assembles data records from 0x55 and 0xAA records.

#include "core/model/codec.h"
#include "reader_fixture.h"

#include <gtest/gtest.h>
#include <numeric>

namespace {

// The start value and the running value are 8 bits wide, so a long pattern wraps: Pattern(300, 1)
// counts 1 to 255, then 0, and ends at 44. Neighbouring bytes differ, so a block copied to the
// wrong offset shows up.
MkbBytes Pattern(std::size_t size, std::uint8_t start)
{
    MkbBytes bytes(size);
    std::iota(bytes.begin(), bytes.end(), start);
    return bytes;
}

// Status inputs whose data-record size is padded so that the record length comes out at `length`.
MkbBuilder LoggerWithRecordLength(std::uint32_t length)
{
    MkbBuilder mkb(4);
    MkbComponent c = StatusInputs(0);
    // 27 bytes precede the component data in a data record, so a length of 100 gives a component
    // of 73 bytes. The length must leave room for the three 4-byte status values, which means at
    // least 39.
    c.DataRecordSize = std::int32_t(length - 27);
    mkb.addComponent(c);
    mkb.addRecordHeaderForAllComponents();
    return mkb;
}

// The bytes of one data record of a LoggerWithRecordLength logger: `active` is the first status
// value.
MkbBytes DataBytes(std::uint32_t length, std::int32_t active, std::uint16_t minute = 0)
{
    MkbBytes bytes(length);
    // Offsets 1 to 4 hold minute, hour, day and month, and the year follows as a word at offset 5.
    // Bytes that are not set here stay zero. The final 1 passed to the write calls is the byte
    // order that matches the device type 4 logger above.
    bytes[1] = std::uint8_t(minute);
    bytes[2] = 10;
    bytes[3] = 2;
    bytes[4] = 1;
    WriteFrameWord(2024, bytes, 5, 1);
    // Offset 27 is where the first component's data begins, so the buffer must hold at least 31
    // bytes.
    WriteFrameInt32(std::uint32_t(active), bytes, 27, 1);
    return bytes;
}

// Cuts the data to the 127 payload bytes that fit in one 128-byte record beside its id byte. A
// record declared longer than that stays incomplete. The data must hold at least 127 bytes.
MkbBytes FirstRecordOnly(const MkbBytes& data)
{
    MkbBytes first(data.begin(), data.begin() + 127);
    return first;
}

// Collects the means of the first status track of slot 0 in file order. A missing track gives an
// empty list, so a comparison fails cleanly instead of dereferencing null.
std::vector<double> ActiveValues(const ReadResult& r)
{
    std::vector<double> values;
    if (const TTrack* t = r.track(0, 0)) {
        for (const TTrackValue& v : t->Values)
            values.push_back(v.Result.MeanValue);
    }
    return values;
}

// 300 configuration bytes need three records of 127 + 127 + 46 bytes. Slot 3 is added behind them
// to show that the reader consumed exactly that many.
TEST(ReaderConfiguration, DeviceType4BlockSpansContinuationRecords)
{
    MkbBuilder mkb(4);
    MkbComponent c = StatusInputs(1);
    c.Configuration = Pattern(300, 1);
    mkb.addComponent(c);
    mkb.addComponent(StatusInputs(3));

    const ReadResult r = ReadImage(mkb.bytes());
    ASSERT_EQ(r.code, 0);
    const TComponentInformation& slot = r.slot(1);
    EXPECT_EQ(slot.ComponentConfigurationBlockSize, 300u);
    const MkbBytes expected = Pattern(300, 1);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), slot.ComponentConfiguration.begin()));
    // The pattern would have continued with 45 here, so a zero shows that the copy stopped at the
    // declared size.
    EXPECT_EQ(slot.ComponentConfiguration[300], 0);
    // The next slot's block starts right after the two continuation records.
    EXPECT_EQ(r.slot(3).ComponentConfiguration[0], 'D');
}

// A block size of zero must not make the reader skip reading the block's record. If it did, slot 1
// would take the empty record as its own configuration and the 'D' would be missing.
TEST(ReaderConfiguration, EmptyBlockStillOccupiesItsRecord)
{
    MkbBuilder mkb(4);
    MkbComponent empty = StatusInputs(0);
    empty.Configuration.clear();
    mkb.addComponent(empty);
    mkb.addComponent(StatusInputs(1));
    const ReadResult r = ReadImage(mkb.bytes());
    ASSERT_EQ(r.code, 0);
    EXPECT_EQ(r.slot(1).ComponentConfiguration[0], 'D');
}

// The gaps between slots 0, 33 and 61 separate the slot number from the order of addition: the
// sensor is the second component, yet its index must be 33 and not 1. Two of the slots also lie
// above 31, beyond the reach of a 32-bit mask.
TEST(ReaderConfiguration, SlotsAndIndexes)
{
    for (std::uint8_t deviceType : {2, 4}) {
        SCOPED_TRACE(int(deviceType));
        MkbBuilder mkb(deviceType);
        mkb.addComponent(StatusInputs(0));
        MkbComponent sensor;
        sensor.Slot = 33;
        sensor.Type = 4;
        sensor.Name = QStringLiteral("CNT");
        sensor.DataRecordSize = kMkbSensorDataSize;
        // The block is encoded in the builder's byte order, because the same test runs for two
        // device types.
        sensor.Configuration =
            MkbSensorBlock(mkb.byteOrder(), QStringLiteral("Rate"), QStringLiteral("cpm"));
        mkb.addComponent(sensor);
        mkb.addComponent(StatusInputs(61));
        const ReadResult r = ReadImage(mkb.bytes());
        ASSERT_EQ(r.code, 0);
        EXPECT_EQ(r.slot(33).ComponentIndex, 33u);
        EXPECT_EQ(r.slot(33).ComponentType, 4u);
        EXPECT_EQ(r.slot(33).NumberOfDataTracks, 1u);
        EXPECT_EQ(r.slot(33).ComponentName, QStringLiteral("CNT"));
        EXPECT_EQ(r.slot(61).ComponentIndex, 61u);
        EXPECT_EQ(r.slot(61).NumberOfDataTracks, 3u);
        EXPECT_EQ(r.slot(0).ComponentConfiguration[0], 'D');
    }
}

TEST(ReaderConfiguration, SlotsBeyondTheReportedCountAreNotRead)
{
    MkbBuilder mkb(4);
    mkb.addComponent(StatusInputs(0));
    mkb.addComponent(StatusInputs(5));
    // The count bounds the slot numbers and not the number of fitted components. With 3, slots 0
    // to 2 are considered, so slot 5 keeps type 0 although only two components were added.
    mkb.module().ComponentCount = 3; // the directory still names slot 5
    const ReadResult r = ReadImage(mkb.bytes());
    ASSERT_EQ(r.code, 0);
    EXPECT_EQ(r.slot(5).ComponentType, 0u);
}

// The image holds a component, a header and a data record, yet the reader must return success with
// an untouched slot and no track list at all, which is null rather than empty.
TEST(ReaderConfiguration, OtherDeviceTypesCarryNoComponentRecords)
{
    MkbBuilder mkb(5);
    mkb.addComponent(StatusInputs(0));
    mkb.addRecordHeaderForAllComponents();
    mkb.addDataRecordBytes(MkbBytes(40));
    const ReadResult r = ReadImage(mkb.bytes());
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.slot(0).ComponentType, 0u);
    EXPECT_EQ(r.tracks, nullptr);
}

// Slot 0 has an extended block and slot 1 has none. The 'D' in slot 1 shows that the extended
// record was consumed before the next component, and its zero extended block shows that nothing
// carried over from slot 0.
TEST(ReaderConfiguration, OlderGenerationExtendedBlock)
{
    MkbBuilder mkb(2);
    MkbComponent c = StatusInputs(0);
    c.Availability = 0x81;
    c.ExtConfiguration = Pattern(84, 100);
    mkb.addComponent(c);
    mkb.addComponent(StatusInputs(1));
    const ReadResult r = ReadImage(mkb.bytes());
    ASSERT_EQ(r.code, 0);
    EXPECT_EQ(r.slot(0).ComponentConfiguration[0], 'D');
    EXPECT_EQ(r.slot(0).ExtComponentConfiguration[0], 100);
    // The 84 pattern bytes run from 100 to 183, so index 83 is the last one filled and index 84
    // must still be zero.
    EXPECT_EQ(r.slot(0).ExtComponentConfiguration[83], 183);
    EXPECT_EQ(r.slot(0).ExtComponentConfiguration[84], 0);
    EXPECT_EQ(r.slot(1).ComponentConfiguration[0], 'D');
    EXPECT_EQ(r.slot(1).ExtComponentConfiguration[0], 0);
}

TEST(ReaderConfiguration, OlderGenerationBlockAbove127BytesKeepsWhatTheRecordHolds)
{
    MkbBuilder mkb(3);
    MkbComponent c = StatusInputs(0);
    c.Configuration = Pattern(127, 1);
    // The declared size exceeds the 127 bytes one record can carry. The reader reports the 200
    // unchanged but fills only what the record held, so the reported size is not the number of
    // bytes read here.
    c.ConfigurationBlockSize = 200;
    c.Availability = 0x80;
    c.ExtConfiguration = Pattern(127, 2);
    mkb.addComponent(c);
    auto records = mkb.leadingRecords();
    // What follows the block records must not leak into the blocks.
    records.push_back(MkbRecord{});
    records.back().fill(0xEE);
    // The id has to be written after the fill, which overwrites the whole record including byte 0.
    records.back()[0] = 0xA5;

    const ReadResult r = ReadImage(MkbBuilder::join(records));
    ASSERT_EQ(r.code, 0);
    EXPECT_EQ(r.slot(0).ComponentConfigurationBlockSize, 200u);
    EXPECT_EQ(r.slot(0).ComponentConfiguration[126], 127);
    EXPECT_EQ(r.slot(0).ExtComponentConfiguration[126], 128);
    // From index 127 on, both blocks must be zero. A reader that trusted the size of 200 would
    // have copied the 0xEE filler, or bytes of the neighbouring block, into this range.
    for (std::size_t i = 127; i < 256; ++i) {
        EXPECT_EQ(r.slot(0).ComponentConfiguration[i], 0) << i;
        EXPECT_EQ(r.slot(0).ExtComponentConfiguration[i], 0) << i;
    }
}

// 100 bytes fit into the 127 of a single record, so the data record is finished at once. The two
// continuations of 0x77 bytes must neither change it nor produce another value before the second
// data record.
TEST(ReaderDataRecords, ShortRecordIsCompleteAfterOneRecordAndExtraContinuationsAreIgnored)
{
    MkbBuilder mkb = LoggerWithRecordLength(100);
    mkb.addDataRecordBytes(DataBytes(100, 1));
    mkb.addRawRecord(0xAA, MkbBytes(127, 0x77));
    mkb.addRawRecord(0xAA, MkbBytes(127, 0x77));
    mkb.addDataRecordBytes(DataBytes(100, 2));
    const ReadResult r = ReadImage(mkb.bytes());
    ASSERT_EQ(r.code, 0);
    EXPECT_EQ(ActiveValues(r), (std::vector<double>{1, 2}));
}

TEST(ReaderDataRecords, LongRecordSpansContinuations)
{
    MkbBuilder mkb = LoggerWithRecordLength(300);
    MkbBytes data = DataBytes(300, 5);
    // The three status values are 4 bytes each, so the last one starts 8 bytes after the first, at
    // offset 35.
    WriteFrameInt32(7, data, 27 + 8, 1); // transitions: the last status value
    mkb.addDataRecordBytes(data);
    const ReadResult r = ReadImage(mkb.bytes());
    ASSERT_EQ(r.code, 0);
    // Three physical records make one data record, so the track must hold exactly one value and
    // not one per record.
    EXPECT_EQ(ActiveValues(r), (std::vector<double>{5}));
    ASSERT_NE(r.track(0, 2), nullptr);
    EXPECT_EQ(r.track(0, 2)->Values.at(0).Result.MeanValue, 7);
    // 0x55 + 0xAA + 0xAA: 127 + 127 + 46 bytes; a record of exactly 254 bytes needs two.
    EXPECT_EQ(mkb.bytes().size() % 128, 0u);
}

// The first data record stops at 127 of its 300 bytes. The next 0x55 record must restart the
// assembly at offset 0; if its bytes were appended instead, the value 1 would come out.
TEST(ReaderDataRecords, NewDataRecordDiscardsAnIncompleteOne)
{
    MkbBuilder mkb = LoggerWithRecordLength(300);
    mkb.addDataRecordBytes(FirstRecordOnly(DataBytes(300, 1)));
    mkb.addDataRecordBytes(DataBytes(300, 2));
    const ReadResult r = ReadImage(mkb.bytes());
    ASSERT_EQ(r.code, 0);
    EXPECT_EQ(ActiveValues(r), (std::vector<double>{2}));
}

TEST(ReaderDataRecords, HeaderDiscardsAnIncompleteRecord)
{
    MkbBuilder mkb = LoggerWithRecordLength(300);
    mkb.addDataRecordBytes(FirstRecordOnly(DataBytes(300, 1)));
    mkb.addRecordHeaderForAllComponents();
    // These two continuations would bring the abandoned record to 381 bytes, more than the 300 it
    // needs. The value 1 would then appear if the header had not dropped the pending bytes.
    mkb.addRawRecord(0xAA, MkbBytes(127, 0));
    mkb.addRawRecord(0xAA, MkbBytes(127, 0));
    mkb.addDataRecordBytes(DataBytes(300, 3));
    const ReadResult r = ReadImage(mkb.bytes());
    ASSERT_EQ(r.code, 0);
    EXPECT_EQ(ActiveValues(r), (std::vector<double>{3}));
}

TEST(ReaderDataRecords, ContinuationWithoutARecordChangesNothing)
{
    MkbBuilder mkb = LoggerWithRecordLength(100);
    // The payload looks like the start of a data record with the value 9, so wrongly accepting it
    // would be visible in the result.
    mkb.addRawRecord(0xAA, FirstRecordOnly(DataBytes(300, 9)));
    mkb.addDataRecordBytes(DataBytes(100, 4));
    const ReadResult r = ReadImage(mkb.bytes());
    ASSERT_EQ(r.code, 0);
    EXPECT_EQ(ActiveValues(r), (std::vector<double>{4}));
}

// Without a header no layout says which components a data record contains, so the reader skips the
// records, still succeeds and creates no track list. The length of 39 is 27 bytes plus the 12 of
// the status inputs.
TEST(ReaderDataRecords, RecordsBeforeTheFirstHeaderAddNothing)
{
    MkbBuilder mkb(4);
    mkb.addComponent(StatusInputs(0));
    mkb.addDataRecordBytes(DataBytes(39, 1));
    mkb.addRawRecord(0xAA);
    const ReadResult r = ReadImage(mkb.bytes());
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.tracks, nullptr);
}

TEST(ReaderDataRecords, TrailingBytesAreIgnored)
{
    MkbBuilder mkb = LoggerWithRecordLength(100);
    mkb.addDataRecordBytes(DataBytes(100, 1));
    mkb.addRawBytes({0x00, 0x01, 0x02}); // would be an unknown id if it were a record
    const ReadResult r = ReadImage(mkb.bytes());
    ASSERT_EQ(r.code, 0);
    EXPECT_EQ(ActiveValues(r), (std::vector<double>{1}));
}

TEST(ReaderDataRecords, LaterHeaderChangesTheLayout)
{
    MkbBuilder mkb(4);
    mkb.addComponent(StatusInputs(0));
    mkb.addComponent(StatusInputs(1));
    // Bit n of the mask selects slot n. The three headers give slot 0 alone, slot 1 alone and then
    // both, so each data record must be split by the header most recently read.
    mkb.addRecordHeader(0b01);
    mkb.addDataRecord(RecordAt({0, 0, 10, 2, 1, 2024}, {{0, MkbStatusInputData(1, 1, 0, 0)}}));
    mkb.addRecordHeader(0b10);
    mkb.addDataRecord(RecordAt({0, 1, 10, 2, 1, 2024}, {{1, MkbStatusInputData(1, 2, 0, 0)}}));
    mkb.addRecordHeader(0b11);
    mkb.addDataRecord(RecordAt({0, 2, 10, 2, 1, 2024}, {{0, MkbStatusInputData(1, 3, 0, 0)},
                                                        {1, MkbStatusInputData(1, 4, 0, 0)}}));
    const ReadResult r = ReadImage(mkb.bytes());
    ASSERT_EQ(r.code, 0);
    ASSERT_NE(r.track(0, 0), nullptr);
    ASSERT_NE(r.track(1, 0), nullptr);
    // Slot 0 is in the first and third data records, slot 1 in the second and third. Two values
    // each show that a later header extends the existing tracks instead of starting them again.
    EXPECT_EQ(r.track(0, 0)->Values.size(), 2u);
    EXPECT_EQ(r.track(1, 0)->Values.size(), 2u);
    EXPECT_EQ(r.track(1, 0)->Values.back().Result.MeanValue, 4);
}

TEST(ReaderDataRecords, EveryGenerationBySlotsAbove31)
{
    for (std::uint8_t deviceType : {1, 2, 3, 4}) {
        SCOPED_TRACE(int(deviceType));
        MkbBuilder mkb(deviceType);
        mkb.addComponent(StatusInputs(2));
        mkb.addComponent(StatusInputs(40));
        // The shift is done in 64 bits because a plain int could not hold bit 40. Slot 2 is
        // configured but left out of the mask, which is why only the three tracks of slot 40 are
        // expected.
        mkb.addRecordHeader(std::uint64_t(1) << 40);
        MkbDataRecord data = RecordAt({5, 4, 3, 2, 1, 2023},
                                      {{40, MkbStatusInputData(mkb.byteOrder(), 11, 12, 13)}});
        data.Gps = {1, 51.5f, 'N', 7.25f, 'E', 120, 'M', 3};
        mkb.addDataRecord(data);
        const ReadResult r = ReadImage(mkb.bytes());
        ASSERT_EQ(r.code, 0);
        ASSERT_EQ(r.tracks->size(), 3u);
        const TTrackValue& value = r.track(40, 0)->Values.at(0);
        EXPECT_EQ(value.Result.MeanValue, 11);
        EXPECT_EQ(r.track(40, 2)->Values.at(0).Result.MeanValue, 13);
        // RecordAt takes the time from seconds up to the year, while EncodeDateTime takes it from
        // the year down. Six different numbers make a swapped field visible.
        EXPECT_EQ(value.TimeStamp, EncodeDateTime({2023, 1, 2, 3, 4, 5, 0}));
        // The position is put into the record for every device type, but type 1 must report that
        // no receiver is fitted.
        if (deviceType == 1) {
            EXPECT_EQ(value.GlobalPosition.GPS_Status, kGpsNotFitted);
        } else {
            EXPECT_EQ(value.GlobalPosition.GPS_Status, kGpsValid);
            // 51.5 and 7.25 are exact in a float, so widening them to double loses nothing and the
            // strict comparison holds.
            EXPECT_DOUBLE_EQ(value.GlobalPosition.Lattitude, 51.5);
            EXPECT_DOUBLE_EQ(value.GlobalPosition.Longitude, 7.25);
        }
    }
}

// A record longer than the 64 KiB assembly buffer is consumed whole; the components whose bytes
// fall beyond the buffer have no valid result, instead of being read from outside it. Its length
// (65601) would wrap to 65 in 16 bits and split the record into hundreds of bogus ones.
TEST(ReaderDataRecords, RecordLongerThanTheBuffer)
{
    MkbBuilder mkb(4);
    MkbComponent first = StatusInputs(0);
    // 27 + 65501 = 65528, which leaves 8 of the buffer's 65536 bytes. The second component's three
    // values need 12, so the last one would cross the end, and all three must then be without a
    // result.
    first.DataRecordSize = 65501; // ends 8 bytes before the end of the buffer
    mkb.addComponent(first);
    MkbComponent beyond = StatusInputs(1);
    beyond.DataRecordSize = 73;
    mkb.addComponent(beyond);
    mkb.addRecordHeaderForAllComponents();
    ASSERT_EQ(mkb.dataRecordLength(), 65601u);
    // Two records are needed to show that the first was consumed to its real end: the second is
    // decoded correctly only if the reader is back on a record boundary.
    for (std::uint16_t minute = 0; minute < 2; ++minute)
        mkb.addDataRecord(
            RecordAt({0, minute, 10, 2, 1, 2024}, {{0, MkbStatusInputData(1, 21, 22, 23)},
                                                   {1, MkbStatusInputData(1, 31, 32, 33)}}));
    mkb.addDataRecordBytes(FirstRecordOnly(DataBytes(300, 1))); // incomplete: adds nothing

    const ReadResult r = ReadImage(mkb.bytes());
    ASSERT_EQ(r.code, 0);
    ASSERT_EQ(r.tracks->size(), 6u);
    for (int sub = 0; sub < 3; ++sub) {
        ASSERT_EQ(r.track(0, sub)->Values.size(), 2u);
        EXPECT_EQ(r.track(0, sub)->Values[0].Result.MeanValue, 21 + sub);
        EXPECT_EQ(r.track(0, sub)->Values[1].Result.MeanValue, 21 + sub);
        // The component beyond the buffer still gets one entry per data record, so its tracks stay
        // as long as those of slot 0.
        ASSERT_EQ(r.track(1, sub)->Values.size(), 2u);
        EXPECT_EQ(r.track(1, sub)->Values[1].Result.Specifier, kSpecNoResult);
        EXPECT_EQ(r.track(1, sub)->Values[1].Result.MeanValue, 0);
    }
}

} // namespace

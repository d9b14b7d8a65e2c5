/*
 * Feeds hand-built message blocks to the frame decoders and checks the structures they return.
 * Most decoders also take the module's identity, since its device type selects the layout: type 4
 * is the current one, little-endian here, and lower types use older, shorter layouts. A block is
 * filled by byte position, with its id in byte 0, and then passed as a read-only view. Blocks that
 * are too short raise EBufferRange, whereas the GPS and component result decoders report an empty
 * result instead.
 */
#include "core/model/decoders.h"
#include "core/model/exceptions.h"

#include <cstring>
#include <gtest/gtest.h>
#include <limits>

namespace {

// A zero-filled message with its id in byte 0, so that positions in the tests equal positions in
// the frame. Bytes a test does not set stay zero, which also ends texts shorter than their field.
struct Block
{
    TMsgData bytes{};

    explicit Block(std::uint8_t id) { bytes[0] = id; }
    // Stores the values one after another from the given position and returns the block so that
    // calls can be chained. Indexing is not checked, so the caller must stay inside the message.
    Block& at(int position, std::initializer_list<std::uint8_t> values)
    {
        for (const std::uint8_t v : values)
            bytes[static_cast<std::size_t>(position++)] = v;
        return *this;
    }
    // Copies the characters without their terminating zero, which lets a test fill a field to its
    // last byte.
    Block& text(int position, const char* s)
    {
        std::memcpy(bytes.data() + position, s, std::strlen(s));
        return *this;
    }
    // The view refers to this block's own bytes. A temporary block may be passed straight to a
    // decoder, because it lives until the end of the full expression, but a view must not be kept
    // longer.
    operator ConstBytes() const { return bytes; }
    MutableBytes span() { return bytes; }
};

// Gives device type 4 byte order 1 and the others 0; a test that needs another combination
// overrides ByteOrder itself.
TTOVR_ModuleID moduleId(std::uint32_t deviceType, std::uint32_t language = 0)
{
    TTOVR_ModuleID id;
    id.DeviceType = deviceType;
    id.ByteOrder = deviceType == 4 ? 1 : 0;
    id.Language = language;
    return id;
}

} // namespace

TEST(ModuleIdBlock, DecodesTheCurrentGeneration)
{
    Block b(kBlockModuleId);
    // The serial number is in bytes 3-4: 0x39, 0x30 is 0x3039, or 12345. Each date is a day, a
    // month and a two-byte year.
    b.at(1, {4, 17, 0x39, 0x30, 5, 6, 0xE8, 0x07, 9, 10, 0xE9, 0x07, 64, 128, 62});
    // Eight bytes, least significant first, make up the availability. The first four are also
    // returned as the bit control half and the last four as the value control half.
    b.at(16, {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x80});
    b.at(24, {48, 17, 20, 2, 0xA5, 1, 40, 25});
    const TTOVR_ModuleID id = DecodeModuleIdFrame(b);
    EXPECT_EQ(id.DeviceType, 4u);
    EXPECT_EQ(id.SoftwareVersion, 17u);
    EXPECT_EQ(id.DeviceNumber, 12345u);
    EXPECT_EQ(id.DateOfManufacturing.Day, 5);
    EXPECT_EQ(id.DateOfManufacturing.Month, 6);
    EXPECT_EQ(id.DateOfManufacturing.Year, 2024);
    EXPECT_EQ(id.DateOfLastFirmwareUpdate.Day, 9);
    EXPECT_EQ(id.DateOfLastFirmwareUpdate.Month, 10);
    EXPECT_EQ(id.DateOfLastFirmwareUpdate.Year, 2025);
    EXPECT_EQ(id.ModuleInformationBlockSize, 64u);
    EXPECT_EQ(id.ComponentInformationBlockSize, 128u);
    EXPECT_EQ(id.ComponentCount, 62u);
    EXPECT_EQ(id.ComponentAvailability, 0x8007060504030201u);
    EXPECT_EQ(id.ComponentAvailabilityBitControl, 0x04030201u);
    EXPECT_EQ(id.ComponentAvailabilityValueControl, 0x80070605u);
    EXPECT_EQ(id.CycleInformationBlockSize, 48u);
    EXPECT_EQ(id.CycleCountLimit, 17u);
    EXPECT_EQ(id.StepCountLimit, 20u);
    EXPECT_EQ(id.Language, 2u);
    EXPECT_EQ(id.ModuleAvailability, 0xA5u);
    EXPECT_EQ(id.ByteOrder, 1u);
    EXPECT_EQ(id.NumberOfBitControlledComponents, 40u);
    EXPECT_EQ(id.MaxNumberOfAlerts, 25u);
}

TEST(ModuleIdBlock, OlderGenerationsReadByBlockFlagButStoreBigEndian)
{
    Block b(kBlockModuleId);
    // Byte 29 is the block's own order flag. It governs how the numbers are read, yet the result
    // still says big-endian for these types. Bytes 30 and 31 hold 40 and 25 but are ignored in
    // favour of the fixed 32 and 0.
    b.at(1, {2, 3, 0x39, 0x30}).at(7, {0xE8, 0x07}).at(29, {1, 40, 25});
    const TTOVR_ModuleID little = DecodeModuleIdFrame(b);
    EXPECT_EQ(little.DeviceNumber, 12345u); // bytes 3-4 least significant first
    EXPECT_EQ(little.DateOfManufacturing.Year, 2024);
    EXPECT_EQ(little.ByteOrder, 0u);
    EXPECT_EQ(little.NumberOfBitControlledComponents, 32u);
    EXPECT_EQ(little.MaxNumberOfAlerts, 0u);

    // The same block becomes type 3 with flag 0, so its numbers are swapped to match. Bit control
    // still comes from the first four availability bytes, but they now form the upper half of the
    // 64-bit value, not the lower half as in type 4.
    b.at(1, {3})
        .at(3, {0x30, 0x39})
        .at(7, {0x07, 0xE8})
        .at(16, {0x80, 0, 0, 0, 0, 0, 0, 1})
        .at(29, {0});
    const TTOVR_ModuleID big = DecodeModuleIdFrame(b);
    EXPECT_EQ(big.DeviceNumber, 12345u);
    EXPECT_EQ(big.DateOfManufacturing.Year, 2024);
    EXPECT_EQ(big.ComponentAvailability, 0x8000000000000001u);
    EXPECT_EQ(big.ComponentAvailabilityBitControl, 0x80000000u);
    EXPECT_EQ(big.ComponentAvailabilityValueControl, 1u);
    EXPECT_EQ(big.NumberOfBitControlledComponents, 32u);
    EXPECT_EQ(big.MaxNumberOfAlerts, 0u);
}

TEST(ModuleIdBlock, WidensTheSerialNumberWithItsSign)
{
    Block b(kBlockModuleId);
    // The bytes give 0x8001, a negative 16-bit number, which widens to 0xFFFF8001 and not to
    // 0x00008001.
    b.at(1, {4, 0, 0x01, 0x80}).at(29, {1});
    EXPECT_EQ(DecodeModuleIdFrame(b).DeviceNumber, 0xFFFF8001u);
    // 31 bytes end at position 30, so the alert limit in byte 31 is absent.
    EXPECT_THROW(DecodeModuleIdFrame(ConstBytes(b.bytes).first(31)), EBufferRange);
}

TEST(ModuleInfoBlock, DecodesAddressDateAndNames)
{
    Block b(kBlockModuleInfo);
    // Both names are mapped by the module's language: under language 2 the bytes 0xC0, 0xC1 and
    // 248 become Cyrillic letters.
    b.at(1, {7, 31, 12, 0xE8, 0x07}).text(6, "Probe 7").at(39, {0xC0, 0xC1, 248});
    const TTOVR_ModuleInfo current = DecodeModuleInfoFrame(b, moduleId(4, 2));
    EXPECT_EQ(current.Address, 7);
    EXPECT_EQ(current.LastConfigurationChange.Day, 31);
    EXPECT_EQ(current.LastConfigurationChange.Month, 12);
    EXPECT_EQ(current.LastConfigurationChange.Year, 2024);
    EXPECT_EQ(current.ModuleName, QStringLiteral("Probe 7"));
    EXPECT_EQ(current.ConfigurationName, QStringLiteral("\u0410\u0411\u0448"));

    // The same bytes as an older type with language 0: the year is read high byte first as 0xE807,
    // which is negative in 16 bits, and only 248 is mapped, to the degree sign.
    const TTOVR_ModuleInfo old = DecodeModuleInfoFrame(b, moduleId(1, 0));
    EXPECT_EQ(old.LastConfigurationChange.Year, static_cast<std::int16_t>(0xE807));
    EXPECT_EQ(old.ConfigurationName, QStringLiteral("\u00C0\u00C1\u00B0"));

    // A name filling its 33 bytes has no terminating zero.
    Block full(kBlockModuleInfo);
    // The first name fills bytes 6 to 38 and the second begins at 39, so a read relying on a zero
    // would run on into the 'x'.
    full.text(6, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456").text(39, "x");
    EXPECT_EQ(DecodeModuleInfoFrame(full, moduleId(4)).ModuleName,
              QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456"));
    // The second name ends at byte 71, so 71 bytes are one too few.
    EXPECT_THROW(DecodeModuleInfoFrame(ConstBytes(full.bytes).first(71), moduleId(4)),
                 EBufferRange);
}

TEST(ComponentInfoBlock, DecodesTheCurrentLayout)
{
    Block b(kBlockModuleInfo);
    b.at(1, {0xFF, 0xFF, 6, 0});                              // revision -1, type 6
    b.at(5, {0x81, 0, 0, 0, 0, 0, 0, 0x42, 0x99});            // availability, byte 13 unused
    b.at(14, {0xFE, 0xFF, 0xFB, 0xFF, 0xFF, 0xFF});           // block size -2, record size -5
    b.at(20, {'S', 'p', 'e', 'c', 0xC0, 'r', 'u', 'm', 'X'}); // 8 characters at most
    b.at(29, {1, 2, 3, 4, 5, 6, 7, 0x88});
    const TComponentInformation c = DecodeComponentInfoFrame(b, moduleId(4, 2));
    // The 16-bit revision is signed and widens to 32 bits with its sign, as the block size of -2
    // does below.
    EXPECT_EQ(c.ComponentRevision, 0xFFFFFFFFu);
    EXPECT_EQ(c.ComponentType, 6u);
    EXPECT_EQ(c.ComponentAvailability, 0x4200000000000081u);
    // The control format equals the top byte of the availability, byte 12, and not the unused 0x99
    // after it.
    EXPECT_EQ(c.ComponentControlFormat, 0x42u);
    EXPECT_EQ(c.ComponentConfigurationBlockSize, 0xFFFFFFFEu);
    EXPECT_EQ(c.ComponentDataRecordSize, -5);
    EXPECT_EQ(c.ComponentName, QStringLiteral("Spec\u0410rum"));
    EXPECT_EQ(c.HardwareCapability, 0x8807060504030201u);
    EXPECT_EQ(c.ComponentIndex, 0u);
    EXPECT_EQ(c.NumberOfDataTracks, 0u);
}

TEST(ComponentInfoBlock, DecodesTheOlderLayout)
{
    Block b(kBlockModuleInfo);
    // The older layout has single-byte fields up to the record size in bytes 6-7, here 0xFFFE or
    // -2. The name fills bytes 8 to 16, and the literal is split so that the '9' is not taken as
    // part of the hex escape.
    b.at(1, {3, 10, 0x80, 2, 200, 0xFF, 0xFE})
        .text(8, "Radon 1\xF8"
                 "9X");
    // This overwrites the 'X' that the text left at byte 17, just behind the name. The four bytes
    // are read high byte first as 0x80000001 and widened with their sign to 64 bits.
    b.at(17, {0x80, 0, 0, 1});
    const TComponentInformation c = DecodeComponentInfoFrame(b, moduleId(2, 2));
    EXPECT_EQ(c.ComponentRevision, 3u);
    EXPECT_EQ(c.ComponentType, 10u);
    EXPECT_EQ(c.ComponentAvailability, kExtendedConfigurationFlag);
    EXPECT_EQ(c.ComponentControlFormat, 2u);
    EXPECT_EQ(c.ComponentConfigurationBlockSize, 200u);
    EXPECT_EQ(c.ComponentDataRecordSize, -2);
    EXPECT_EQ(c.ComponentName, QStringLiteral("Radon 1\u00F8"
                                              "9")); // no language mapping
    EXPECT_EQ(c.HardwareCapability, 0xFFFFFFFF80000001u);

    // The record size follows the module's byte order even in the older layout: with order 1, the
    // bytes 0xFE, 0xFF are again -2.
    TTOVR_ModuleID littleEndian = moduleId(2);
    littleEndian.ByteOrder = 1;
    b.at(6, {0xFE, 0xFF});
    EXPECT_EQ(DecodeComponentInfoFrame(b, littleEndian).ComponentDataRecordSize, -2);
    // 0x7FFF is the largest positive 16-bit size and must not turn negative.
    b.at(6, {0x7F, 0xFF});
    EXPECT_EQ(DecodeComponentInfoFrame(b, moduleId(1)).ComponentDataRecordSize, 32767);
}

TEST(RecordDirectoryBlock, DecodesBothLayouts)
{
    Block current(kBlockRecordDirectory);
    current.at(1, {1, 0, 0, 0, 0x10, 0x27, 0, 0, 3, 0, 0, 0});
    // The mask is read least significant byte first: 0x05 sets bits 0 and 2, 0x01 in its fifth
    // byte sets bit 32, and 0x20 in its last byte sets bit 61.
    current.at(13, {0x05, 0, 0, 0, 0x01, 0, 0, 0x20});
    const TRecordDirectory d4 = DecodeRecordDirectoryFrame(current, moduleId(4));
    EXPECT_EQ(d4.FirstValue, 1u);
    EXPECT_EQ(d4.DataRecordCount, 10000u);
    EXPECT_EQ(d4.ThirdValue, 3u);
    EXPECT_EQ(d4.ComponentMask, 0x2000000100000005u);
    EXPECT_TRUE(d4.selects(0));
    EXPECT_FALSE(d4.selects(1));
    EXPECT_TRUE(d4.selects(2));
    EXPECT_TRUE(d4.selects(32));
    EXPECT_TRUE(d4.selects(61));
    // Indexes outside 0 to 63 are simply not selected. Shifting a 64-bit value by them would be
    // undefined.
    EXPECT_FALSE(d4.selects(64));
    EXPECT_FALSE(d4.selects(-1));

    // Older generations are big-endian even when their flag says otherwise.
    Block old(kBlockRecordDirectory);
    // The third value is just two bytes wide here. The mask is two big-endian words with the low
    // half first: 0x80000001, then 0x00000002, so bits 0, 31 and 33 are set.
    old.at(1, {0, 0, 0, 1, 0, 0, 0x27, 0x10, 0x01, 0x02, 0x80, 0, 0, 0x01, 0, 0, 0, 0x02});
    TTOVR_ModuleID oldId = moduleId(3);
    oldId.ByteOrder = 1;
    const TRecordDirectory d3 = DecodeRecordDirectoryFrame(old, oldId);
    EXPECT_EQ(d3.FirstValue, 1u);
    EXPECT_EQ(d3.DataRecordCount, 10000u);
    EXPECT_EQ(d3.ThirdValue, 0x0102u);
    EXPECT_EQ(d3.ComponentMask, 0x0000000280000001u);
    EXPECT_TRUE(d3.selects(0));
    EXPECT_TRUE(d3.selects(31));
    EXPECT_TRUE(d3.selects(33));
    EXPECT_FALSE(d3.selects(32));

    // The mask ends at byte 20 in the current layout and at byte 18 in the older one; both views
    // stop one byte short.
    EXPECT_THROW(DecodeRecordDirectoryFrame(ConstBytes(current.bytes).first(20), moduleId(4)),
                 EBufferRange);
    EXPECT_THROW(DecodeRecordDirectoryFrame(ConstBytes(old.bytes).first(18), moduleId(1)),
                 EBufferRange);
}

TEST(RecordHeaderBlock, DecodesBothLayouts)
{
    Block current(kBlockRecordHeader);
    // The mask fills bytes 5 to 12, and the single byte behind it becomes LastByte. 0x40 in the
    // mask's top byte is bit 62.
    current.at(1, {9, 0, 0, 0, 0x03, 0, 0, 0, 0, 0, 0, 0x40, 0x77});
    const TRecordHeader h4 = DecodeRecordHeaderFrame(current, moduleId(4));
    EXPECT_EQ(h4.FirstValue, 9u);
    EXPECT_EQ(h4.DataMask, 0x4000000000000003u);
    EXPECT_EQ(h4.LastByte, 0x77);
    EXPECT_TRUE(h4.selects(1));
    EXPECT_TRUE(h4.selects(62));

    Block old(kBlockRecordHeader);
    // A two-byte first value is followed by the low mask word 0x00000006 and then the high word
    // 0x20000000, setting bits 1, 2 and 61.
    old.at(1, {0x01, 0x02, 0, 0, 0, 0x06, 0x20, 0, 0, 0, 0x55});
    const TRecordHeader h1 = DecodeRecordHeaderFrame(old, moduleId(1));
    EXPECT_EQ(h1.FirstValue, 0x0102u);
    EXPECT_EQ(h1.DataMask, 0x2000000000000006u);
    EXPECT_EQ(h1.LastByte, 0x55);
    EXPECT_TRUE(h1.selects(61));
    EXPECT_FALSE(h1.selects(0));

    // Each view is cut just before the last byte of its layout, byte 13 here and byte 11 below, so
    // even a missing final byte is an error.
    EXPECT_THROW(DecodeRecordHeaderFrame(ConstBytes(current.bytes).first(13), moduleId(4)),
                 EBufferRange);
    EXPECT_THROW(DecodeRecordHeaderFrame(ConstBytes(old.bytes).first(11), moduleId(2)),
                 EBufferRange);
}

namespace {

struct GpsInput
{
    std::uint8_t status;
    float latitude;
    char ns;
    float longitude;
    char ew;
};

// A 20-byte GPS block at position 3 of a record, altitude 123.5 m and deviation 2.5.
Block gpsRecord(const GpsInput& in, std::uint8_t flag)
{
    // Relative to the block's start, the status is at 0, latitude at 1, its letter at 5, longitude
    // at 6, its letter at 10, altitude at 11, its unit at 15 and deviation at 16.
    Block b(kBlockDataRecord);
    b.at(3, {in.status});
    WriteFrameSingle(b.span(), 4, flag, in.latitude);
    b.at(8, {static_cast<std::uint8_t>(in.ns)});
    WriteFrameSingle(b.span(), 9, flag, in.longitude);
    b.at(13, {static_cast<std::uint8_t>(in.ew)});
    WriteFrameSingle(b.span(), 14, flag, 123.5f);
    b.at(18, {'M'});
    WriteFrameSingle(b.span(), 19, flag, 2.5f);
    return b;
}

} // namespace

TEST(GpsBlock, NegatesSouthAndWestOnlyInsideTheirRange)
{
    struct Case
    {
        GpsInput in;
        double latitude, longitude;
    };
    // The sign flips only for an upper-case 'S' or 'W' and a value above zero within range. The
    // limits differ: latitude 90 is still negated, longitude 180 is not. Values that are already
    // negative, or zero, stay as they are. The inputs are exact in a float, so comparing them with
    // doubles is exact too.
    const Case cases[] = {
        {{1, 51.0f, 'S', 7.5f, 'E'}, -51.0, 7.5},    {{1, 51.0f, 'N', 7.5f, 'W'}, 51.0, -7.5},
        {{1, 95.0f, 'S', 180.0f, 'W'}, 95.0, 180.0}, {{1, 90.0f, 'S', 179.5f, 'W'}, 90.0, -179.5},
        {{1, -51.0f, 'S', -7.5f, 'W'}, -51.0, -7.5}, {{1, 0.0f, 'S', 0.0f, 'W'}, 0.0, 0.0},
        {{1, 51.0f, 's', 7.5f, 'w'}, 51.0, 7.5},
    };
    for (const std::uint8_t flag : {std::uint8_t(0), std::uint8_t(1)}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "flag " << int(flag) << " " << c.in.latitude
                                            << c.in.ns << " " << c.in.longitude << c.in.ew);
            const TGlobalPosition p = DecodeGpsBlock(gpsRecord(c.in, flag), 3, flag);
            EXPECT_EQ(p.GPS_Status, 1);
            EXPECT_EQ(p.Lattitude, c.latitude);
            EXPECT_EQ(p.Longitude, c.longitude);
            EXPECT_EQ(p.NS_Indicator, QChar(c.in.ns));
            EXPECT_EQ(p.EW_Indicator, QChar(c.in.ew));
            EXPECT_EQ(p.Altitude, 123.5);
            EXPECT_EQ(p.Unit_Indicator, QChar(u'M'));
            EXPECT_EQ(p.Deviation, 2.5);
        }
    }
}

TEST(GpsBlock, GivesAZeroPositionWithoutAValidFix)
{
    // The status is a separate argument because it is not always cleared: a status other than 1 is
    // passed on, while a bad number or a block that does not fit gives 0.
    const auto expectZero = [](const TGlobalPosition& p, std::uint8_t status) {
        EXPECT_EQ(p.GPS_Status, status);
        EXPECT_EQ(p.Lattitude, 0.0);
        EXPECT_EQ(p.Longitude, 0.0);
        EXPECT_EQ(p.Altitude, 0.0);
        EXPECT_EQ(p.Deviation, 0.0);
        EXPECT_TRUE(p.NS_Indicator.isNull());
        EXPECT_TRUE(p.EW_Indicator.isNull());
        EXPECT_TRUE(p.Unit_Indicator.isNull());
    };
    for (const std::uint8_t status : {std::uint8_t(0), std::uint8_t(2), kGpsNotFitted}) {
        SCOPED_TRACE(int(status));
        expectZero(DecodeGpsBlock(gpsRecord({status, 51.0f, 'N', 7.5f, 'E'}, 1), 3, 1), status);
    }
    // A value that is no number, or a block past the end of the record, is no position at all.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The status byte is 1 here, so the expected 0 shows that one unusable coordinate discards the
    // whole position.
    expectZero(DecodeGpsBlock(gpsRecord({1, nan, 'N', 7.5f, 'E'}, 1), 3, 1), 0);
    expectZero(
        DecodeGpsBlock(gpsRecord({1, 51.0f, 'N', std::numeric_limits<float>::infinity(), 'E'}, 0),
                       3, 0),
        0);
    const Block valid = gpsRecord({1, 51.0f, 'N', 7.5f, 'E'}, 1);
    expectZero(DecodeGpsBlock(valid, 109, 1), 0);
    expectZero(DecodeGpsBlock(valid, -1, 1), 0);
    // The block covers bytes 3 to 22. With 22 bytes its last byte is missing and the result is
    // empty without an exception; 23 bytes are just enough.
    expectZero(DecodeGpsBlock(ConstBytes(valid.bytes).first(22), 3, 1), 0);
    EXPECT_EQ(DecodeGpsBlock(ConstBytes(valid.bytes).first(23), 3, 1).Lattitude, 51.0);
}

TEST(ComponentResultAnswer, DecodesTextsFromFullAnswersOnly)
{
    TMsgResponse response;
    // In this answer byte 0 is not an id but the number of results, so the block is created with
    // 3.
    Block b(3);
    b.text(1, "Radon")
        .text(18, "1234")
        .text(35, "Bq/m\xF8")
        .text(52, "10:30:00")
        .text(69, "02.01.2024");
    // The literals are split because the digits after \xF8 would otherwise belong to the escape.
    b.text(86, "51\xF8"
               "12.5'N 7\xF8"
               "30.1'E");
    response.Data = b.bytes;
    response.Lenght = 124;
    const TTOVR_ComponentResult rejected = DecodeComponentResultFrame(response);
    EXPECT_FALSE(rejected.Valid);
    EXPECT_EQ(rejected.NumberOfResults, 0);
    EXPECT_TRUE(rejected.NameString.isEmpty());

    // The data is unchanged; raising the length from 124 to 125 alone makes the answer valid.
    response.Lenght = 125;
    const TTOVR_ComponentResult r = DecodeComponentResultFrame(response);
    EXPECT_TRUE(r.Valid);
    EXPECT_EQ(r.NumberOfResults, 3);
    EXPECT_EQ(r.NameString, QStringLiteral("Radon"));
    EXPECT_EQ(r.ValueString, QStringLiteral("1234"));
    EXPECT_EQ(r.ResultString, QStringLiteral("Bq/m\u00F8")); // only the GPS text maps 248
    EXPECT_EQ(r.TimeString, QStringLiteral("10:30:00"));
    EXPECT_EQ(r.DateString, QStringLiteral("02.01.2024"));
    EXPECT_EQ(r.GpsString, QStringLiteral("51\u00B0"
                                          "12.5'N 7\u00B0"
                                          "30.1'E"));

    // Fields filled to their end have no terminating zero.
    Block full(1);
    // No byte is zero, so each text must stop at its field's width: 17 characters for the first
    // five and 41 for the GPS text, which begins at byte 86.
    for (int i = 1; i < kMsgDataSize; ++i)
        full.bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>('A' + i % 26);
    response.Data = full.bytes;
    response.Lenght = 128;
    const TTOVR_ComponentResult f = DecodeComponentResultFrame(response);
    EXPECT_EQ(f.NameString, QStringLiteral("BCDEFGHIJKLMNOPQR"));
    EXPECT_EQ(f.DateString.size(), 17);
    EXPECT_EQ(f.GpsString.size(), 41);
}

TEST(ValueAddress, EncodesItemValueAndComponent)
{
    using Address = std::array<std::uint8_t, 3>;
    // The first byte holds the component in its top three bits and the value in the lower five: 2
    // * 32 + 3 = 67. The second is the item doubled, 5 * 2 = 10. The last byte is 1 for a usable
    // address, which tells item 0 of component 0 apart from a refusal.
    EXPECT_EQ(EncodeValueAddress(5, 3, 2), (Address{67, 10, 1}));
    EXPECT_EQ(EncodeValueAddress(0, 0, 0), (Address{0, 0, 1}));
    EXPECT_EQ(EncodeValueAddress(127, 31, 7), (Address{255, 254, 1}));
    // The limits are 127, 31 and 7. Exceeding one of them gives three zeros, so the number cannot
    // spill into a neighbouring bit field.
    EXPECT_EQ(EncodeValueAddress(128, 3, 2), (Address{0, 0, 0}));
    EXPECT_EQ(EncodeValueAddress(5, 32, 2), (Address{0, 0, 0}));
    EXPECT_EQ(EncodeValueAddress(5, 3, 8), (Address{0, 0, 0}));
}

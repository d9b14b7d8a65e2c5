/*
 * Turns raw instrument blocks into records by reading fields at fixed byte offsets. The
 * identification has to be decoded first: its device type selects the wide or the older layout,
 * and its ByteOrder and Language steer how the module and component blocks are read. The record
 * directory and record headers take their byte order from headerByteOrder instead. Both layouts
 * end in the same record types, with narrow fields widened and split slot masks joined.
 * EncodeValueAddress works the other way and packs three indices into address bytes.
 */
#include "core/model/decoders.h"

#include "core/model/device_generation.h"
#include "core/model/exceptions.h"

namespace {

constexpr std::uint8_t kBigEndian = 0;
constexpr int kModuleIdBlockSize = 32;
constexpr int kModuleTextSize = 33;
constexpr int kComponentNameSize = 8;
constexpr int kOldComponentNameSize = 9;
constexpr int kResultTextSize = 17;
constexpr int kGpsTextSize = 41;

constexpr char16_t kDegreeSign = 176;
constexpr char16_t kDeviceDegree = 248;

// Keeps the sign of a 16-bit field in an unsigned 32-bit member: 0xFFFE becomes 0xFFFFFFFE, which
// casts back to -2. Without the step through int16_t it would become 65534.
std::uint32_t widenSigned16(std::uint16_t bits)
{
    return static_cast<std::uint32_t>(std::int32_t(static_cast<std::int16_t>(bits)));
}

// Bytes as characters of the same code, without any language mapping.
QString readPlainText(ConstBytes buffer, std::int32_t position, int count)
{
    // The whole field must lie inside the buffer, even when a zero byte ends the text sooner.
    RequireRange(buffer.size(), position, count);
    QString text;
    for (int i = 0; i < count; ++i) {
        const std::uint8_t byte = buffer[static_cast<std::size_t>(position + i)];
        if (byte == 0)
            break;
        text += QChar(byte);
    }
    return text;
}

// Checks its own range, so decoders that make no size check up front can use it for single bytes.
std::uint8_t byteAt(ConstBytes block, std::int32_t position)
{
    RequireRange(block.size(), position, 1);
    return block[static_cast<std::size_t>(position)];
}

// The first word becomes bits 0 to 31 and the second bits 32 to 63, so slot 40 is bit 8 of
// highSlots. The cast must come before the shift, because shifting a 32-bit value by 32 is
// undefined.
std::uint64_t joinMasks(std::uint32_t lowSlots, std::uint32_t highSlots)
{
    return std::uint64_t(lowSlots) | (std::uint64_t(highSlots) << 32);
}

// The byte order of the record directory and the record headers.
std::uint8_t headerByteOrder(const TTOVR_ModuleID& moduleId)
{
    return DeviceGeneration(moduleId.DeviceType).HeadersBigEndian
               ? kBigEndian
               : static_cast<std::uint8_t>(moduleId.ByteOrder);
}

} // namespace

TTOVR_ModuleID DecodeModuleIdFrame(ConstBytes block)
{
    // This one check covers the direct indexing below, which reaches up to byte 31.
    RequireRange(block.size(), 0, kModuleIdBlockSize);
    // This block carries its own byte-order flag; the stored ByteOrder follows the device type.
    const std::uint8_t flag = block[29];
    TTOVR_ModuleID id;
    id.DeviceType = block[1];
    id.SoftwareVersion = block[2];
    id.DeviceNumber = widenSigned16(ReadFrameInt16(block, 3, flag));
    id.DateOfManufacturing.Day = block[5];
    id.DateOfManufacturing.Month = block[6];
    id.DateOfManufacturing.Year = static_cast<std::int16_t>(ReadFrameInt16(block, 7, flag));
    id.DateOfLastFirmwareUpdate.Day = block[9];
    id.DateOfLastFirmwareUpdate.Month = block[10];
    id.DateOfLastFirmwareUpdate.Year = static_cast<std::int16_t>(ReadFrameInt16(block, 11, flag));
    id.ModuleInformationBlockSize = block[13];
    id.ComponentInformationBlockSize = block[14];
    id.ComponentCount = block[15];
    // Bytes 16 to 23 are read twice: here as one 64-bit mask and below as two 32-bit words, so the
    // three members are views of the same bytes and not separate fields.
    id.ComponentAvailability = ReadFrameInt64(block, 16, flag);
    id.ComponentAvailabilityBitControl = ReadFrameInt32(block, 16, flag);
    id.ComponentAvailabilityValueControl = ReadFrameInt32(block, 20, flag);
    id.CycleInformationBlockSize = block[24];
    id.CycleCountLimit = block[25];
    id.StepCountLimit = block[26];
    id.Language = block[27];
    id.ModuleAvailability = block[28];
    const TDeviceGeneration& generation = DeviceGeneration(id.DeviceType);
    // For types 1 to 3 and unknown types this gives 32 and the alert limit stays 0, since bytes 30
    // and 31 are used in the wide layout only.
    id.NumberOfBitControlledComponents =
        generation.WideLayouts ? block[30] : generation.FixedBitControlledComponents;
    id.MaxNumberOfAlerts = generation.WideLayouts ? block[31] : 0;
    id.ByteOrder = generation.ByteOrder;
    return id;
}

// Uses the ByteOrder that DecodeModuleIdFrame took from the generation table, not the flag in byte
// 29 of the identification block.
TTOVR_ModuleInfo DecodeModuleInfoFrame(ConstBytes block, const TTOVR_ModuleID& moduleId)
{
    const auto flag = static_cast<std::uint8_t>(moduleId.ByteOrder);
    TTOVR_ModuleInfo info;
    info.Address = byteAt(block, 1);
    info.LastConfigurationChange.Day = byteAt(block, 2);
    info.LastConfigurationChange.Month = byteAt(block, 3);
    info.LastConfigurationChange.Year = static_cast<std::int16_t>(ReadFrameInt16(block, 4, flag));
    // The two 33-byte texts lie back to back: 6 + 33 = 39 is where the configuration name starts.
    info.ModuleName = ReadFrameString(moduleId.Language, block, 6, kModuleTextSize);
    info.ConfigurationName = ReadFrameString(moduleId.Language, block, 39, kModuleTextSize);
    return info;
}

// Fills only what the information block holds. ComponentIndex, NumberOfDataTracks and both
// configuration arrays keep their zero defaults.
TComponentInformation DecodeComponentInfoFrame(ConstBytes block, const TTOVR_ModuleID& moduleId)
{
    const auto flag = static_cast<std::uint8_t>(moduleId.ByteOrder);
    TComponentInformation info;
    if (DeviceGeneration(moduleId.DeviceType).WideLayouts) {
        info.ComponentRevision = widenSigned16(ReadFrameInt16(block, 1, flag));
        info.ComponentType = ReadFrameWord(block, 3, flag);
        info.ComponentAvailability = ReadFrameInt64(block, 5, flag);
        // Byte 12 is also the last byte of the availability field; the instruments put the
        // control format there.
        info.ComponentControlFormat = byteAt(block, 12);
        // Sign widening turns a size with its top bit set into a huge unsigned number: 0xFFFF
        // becomes 4294967295, far above the 4096 bytes of a configuration array.
        info.ComponentConfigurationBlockSize = widenSigned16(ReadFrameInt16(block, 14, flag));
        info.ComponentDataRecordSize = static_cast<std::int32_t>(ReadFrameInt32(block, 16, flag));
        info.ComponentName = ReadFrameString(moduleId.Language, block, 20, kComponentNameSize);
        info.HardwareCapability = ReadFrameInt64(block, 29, flag);
        return info;
    }
    info.ComponentRevision = byteAt(block, 1);
    info.ComponentType = byteAt(block, 2);
    info.ComponentAvailability = byteAt(block, 3);
    info.ComponentControlFormat = byteAt(block, 4);
    info.ComponentConfigurationBlockSize = byteAt(block, 5);
    // Read as signed, so 0xFFF0 is stored as -16; users of the size take its magnitude.
    info.ComponentDataRecordSize = static_cast<std::int16_t>(ReadFrameInt16(block, 6, flag));
    info.ComponentName = readPlainText(block, 8, kOldComponentNameSize);
    // The 32-bit word is sign-extended to 64 bits: 0x80000000 becomes 0xFFFFFFFF80000000. Code
    // that compares the whole value must expect the upper half to be set.
    info.HardwareCapability = static_cast<std::uint64_t>(
        std::int64_t(static_cast<std::int32_t>(ReadFrameInt32(block, 17, flag))));
    return info;
}

TRecordDirectory DecodeRecordDirectoryFrame(ConstBytes block, const TTOVR_ModuleID& moduleId)
{
    TRecordDirectory directory;
    const std::uint8_t flag = headerByteOrder(moduleId);
    directory.FirstValue = ReadFrameInt32(block, 1, flag);
    directory.DataRecordCount = ReadFrameInt32(block, 5, flag);
    if (DeviceGeneration(moduleId.DeviceType).WideLayouts) {
        directory.ThirdValue = ReadFrameInt32(block, 9, flag);
        directory.ComponentMask = ReadFrameInt64(block, 13, flag);
        return directory;
    }
    // The third value takes two bytes here instead of four, which moves the mask from offset 13 to
    // offset 11.
    directory.ThirdValue = ReadFrameWord(block, 9, flag);
    directory.ComponentMask =
        joinMasks(ReadFrameInt32(block, 11, flag), ReadFrameInt32(block, 15, flag));
    return directory;
}

TRecordHeader DecodeRecordHeaderFrame(ConstBytes block, const TTOVR_ModuleID& moduleId)
{
    TRecordHeader header;
    const std::uint8_t flag = headerByteOrder(moduleId);
    if (DeviceGeneration(moduleId.DeviceType).WideLayouts) {
        header.FirstValue = ReadFrameInt32(block, 1, flag);
        header.DataMask = ReadFrameInt64(block, 5, flag);
        header.LastByte = byteAt(block, 13);
        return header;
    }
    // The first value takes two bytes instead of four, so the mask starts at 3 instead of 5 and
    // the last byte sits at 11 instead of 13.
    header.FirstValue = ReadFrameWord(block, 1, flag);
    header.DataMask = joinMasks(ReadFrameInt32(block, 3, flag), ReadFrameInt32(block, 7, flag));
    header.LastByte = byteAt(block, 11);
    return header;
}

TGlobalPosition DecodeGpsBlock(ConstBytes buffer, std::int32_t position, std::uint8_t flag)
{
    // A block that does not fit or holds a value that is no number is no position at all.
    try {
        // Covers the unchecked indicator reads below as well; the last field starts at position +
        // 16 and its four bytes end the 20-byte block.
        RequireRange(buffer.size(), position, kGpsBlockSize);
        TGlobalPosition gps;
        gps.GPS_Status = buffer[static_cast<std::size_t>(position)];
        // The status is kept while the coordinates stay zero, so a caller can still tell 255, no
        // GPS fitted, from other states without a position.
        if (gps.GPS_Status != kGpsValid)
            return gps;
        gps.Lattitude = static_cast<double>(ReadFrameSingle(buffer, position + 1, flag));
        gps.NS_Indicator = QChar(buffer[static_cast<std::size_t>(position + 5)]);
        gps.Longitude = static_cast<double>(ReadFrameSingle(buffer, position + 6, flag));
        gps.EW_Indicator = QChar(buffer[static_cast<std::size_t>(position + 10)]);
        gps.Altitude = static_cast<double>(ReadFrameSingle(buffer, position + 11, flag));
        gps.Unit_Indicator = QChar(buffer[static_cast<std::size_t>(position + 15)]);
        gps.Deviation = static_cast<double>(ReadFrameSingle(buffer, position + 16, flag));
        // The hemisphere letter becomes the sign: 48.5 with S is stored as -48.5. A value that is
        // already negative is left alone, so it is not turned back to north.
        if (gps.NS_Indicator == u'S' && gps.Lattitude > 0 && gps.Lattitude < 90)
            gps.Lattitude = -gps.Lattitude;
        if (gps.EW_Indicator == u'W' && gps.Longitude > 0 && gps.Longitude < 180)
            gps.Longitude = -gps.Longitude;
        return gps;
    } catch (const EFrameError&) {
        // A new record is returned because gps may be half filled: if the altitude fails, the
        // latitude and longitude read before it are dropped, and the status is 0 again.
        return TGlobalPosition();
    } catch (const EBufferRange&) {
        return TGlobalPosition();
    }
}

TTOVR_ComponentResult DecodeComponentResultFrame(const TMsgResponse& response)
{
    TTOVR_ComponentResult result;
    // Too short an answer gives a record with Valid false and empty texts, and no exception.
    if (response.Lenght < kComponentResultMinLength)
        return result;
    const ConstBytes data(response.Data);
    result.NumberOfResults = data[0];
    // Five 17-byte texts follow the count byte without gaps, at 1, 18, 35, 52 and 69; the GPS text
    // starts at 69 + 17 = 86.
    result.NameString = readPlainText(data, 1, kResultTextSize);
    result.ValueString = readPlainText(data, 18, kResultTextSize);
    result.ResultString = readPlainText(data, 35, kResultTextSize);
    result.TimeString = readPlainText(data, 52, kResultTextSize);
    result.DateString = readPlainText(data, 69, kResultTextSize);
    // The bytes were taken over as characters of the same code, so the instrument's degree sign
    // arrives as 248 and is exchanged for 176 after reading.
    result.GpsString =
        readPlainText(data, 86, kGpsTextSize).replace(QChar(kDeviceDegree), QChar(kDegreeSign));
    result.Valid = true;
    return result;
}

// Packs item and value into the first byte and the component into the second. Component 5, value
// 3, item 2 gives 2 * 32 + 3 = 67, then 10, then 1.
std::array<std::uint8_t, 3> EncodeValueAddress(std::uint32_t componentIndex,
                                               std::uint32_t valueIndex, std::uint32_t item)
{
    // These limits keep both bytes from overflowing: the largest accepted input gives 7 * 32 + 31
    // = 255 and 127 * 2 = 254. A rejected address has 0 as its third byte, where an accepted one
    // has 1.
    if (componentIndex >= 128 || valueIndex >= 32 || item > 7)
        return {0, 0, 0};
    return {static_cast<std::uint8_t>(item * 32 + (valueIndex & 31)),
            static_cast<std::uint8_t>(componentIndex * 2), 1};
}

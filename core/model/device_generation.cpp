#include "core/model/device_generation.h"

#include "core/model/codec.h"

#include <array>

namespace {

constexpr std::uint32_t kTimeAndGpsLength = kDataRecordTimeStampLength + kGpsBlockSize;
constexpr std::uint8_t kBigEndian = 0;
// The older identification counts 32 bit-controlled components, the size of its masks.
constexpr std::uint32_t kOlderBitControlledComponents = 32;

constexpr TDeviceGeneration Older(const char* version, bool hasGps)
{
    TDeviceGeneration g;
    g.Name = "TOVR V";
    g.Version = version;
    g.HasComponents = true;
    g.DataRecordHeaderLength = hasGps ? kTimeAndGpsLength : kDataRecordTimeStampLength;
    g.HasGpsBlock = hasGps;
    g.MaxConfigurationBlockSize = kConfigurationBytesPerRecord;
    g.ByteOrder = kBigEndian;
    g.HeadersBigEndian = true;
    g.FixedBitControlledComponents = kOlderBitControlledComponents;
    g.Analogue8BitCapability = 0x09249249;
    g.Analogue12BitCapability = 0x8C2CD248;
    g.Vreg08Regulators = true;
    return g;
}

constexpr TDeviceGeneration Wide()
{
    TDeviceGeneration g;
    g.Name = "TOVR32 V";
    g.Version = "1.0";
    g.HasComponents = true;
    g.DataRecordHeaderLength = kTimeAndGpsLength;
    g.HasGpsBlock = true;
    g.WideLayouts = true;
    g.ChunkedConfiguration = true;
    g.MaxConfigurationBlockSize = kComponentConfigurationSize;
    g.ByteOrder = kLittleEndian;
    return g;
}

// Read like the older generations, but without components nothing of a data record is used.
constexpr TDeviceGeneration Unknown()
{
    TDeviceGeneration g = Older("", false);
    g.Name = "Unknown";
    g.HasComponents = false;
    g.DataRecordHeaderLength = 0;
    return g;
}

// Indexed by device type; entry 0 also stands for every type above 4.
constexpr std::array<TDeviceGeneration, 5> kGenerations = {
    Unknown(),
    // Type 3 records carry the GPS block like types 2 and 4, at the same offset.
    Older("1.0", false),
    Older("1.1", true),
    Older("2.0", true),
    Wide(),
};

} // namespace

const TDeviceGeneration& DeviceGeneration(std::uint32_t deviceType)
{
    return deviceType < kGenerations.size() ? kGenerations[deviceType] : kGenerations[0];
}

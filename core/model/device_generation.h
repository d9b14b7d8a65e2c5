#pragma once
// What sets the instrument generations apart (TTOVR_ModuleID::DeviceType): types 1 to 3 are the
// older instruments with 8- and 16-bit fields, type 4 the 32-bit one. Every place that reads
// their blocks, files or records asks this table instead of testing the type number. A type
// outside 1..4 is unknown: its blocks are read with the older layouts, and its files and
// read-outs carry no component records.

#include "core/model/decoders.h"
#include "core/model/records.h"

#include <cstdint>

// A data record starts with the time stamp; after it, from type 2 on, comes the GPS block.
constexpr std::uint32_t kDataRecordTimeStampLength = 7;
constexpr std::int32_t kDataRecordGpsOffset = std::int32_t(kDataRecordTimeStampLength);

// Payload bytes of one 128-byte block, the most a configuration record carries.
constexpr std::uint32_t kConfigurationBytesPerRecord = kMsgDataSize - 1;

struct TDeviceGeneration
{
    // The name ("*" catalogue key) and the version appended to it untranslated.
    const char* Name = "";
    const char* Version = "";
    // Component information and configuration records follow the record directory.
    bool HasComponents = false;
    // Bytes of a data record before the first component's data: time stamp and GPS block.
    std::uint32_t DataRecordHeaderLength = 0;
    bool HasGpsBlock = false;
    // The 32-bit layouts of the identification (bytes 30 and 31 in use), the component
    // information, the record directory and the record header.
    bool WideLayouts = false;
    // A configuration block comes as one configuration record and continuation records, up to
    // MaxConfigurationBlockSize bytes (a larger announced size is a fault). Otherwise it is one
    // configuration record (and one extension record) whose size byte may announce up to 255
    // bytes though the record carries MaxConfigurationBlockSize: the rest reads as zero.
    bool ChunkedConfiguration = false;
    std::uint32_t MaxConfigurationBlockSize = 0;
    // What TTOVR_ModuleID::ByteOrder becomes: the identification block has a flag of its own,
    // but only type 4 writes its other blocks in the order it names.
    std::uint8_t ByteOrder = 0;
    // The record directory and the record headers are big-endian whatever ByteOrder says;
    // otherwise they follow ByteOrder.
    bool HeadersBigEndian = false;
    // The identification does not say how many components are bit-controlled (and has no alert
    // count): this many are.
    std::uint32_t FixedBitControlledComponents = 0;
    // The capability words (ranges, gains, references) of the 8-bit and 12-bit analogue inputs
    // when the generation's component information has none of its own; 0 where it has.
    std::uint32_t Analogue8BitCapability = 0;
    std::uint32_t Analogue12BitCapability = 0;
    // Regulators are the VREG08 module with its own configuration layout and result; later
    // regulators take their input voltage through a characteristic.
    bool Vreg08Regulators = false;
};

// The entry of the type; the unknown types share one.
const TDeviceGeneration& DeviceGeneration(std::uint32_t deviceType);

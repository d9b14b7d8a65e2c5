#pragma once
// Decoders of the 128-byte blocks that describe an instrument and its stored data. Each is a
// pure function from a block (and, where the layout depends on it, the decoded identification)
// to a record. Offset 0 is the block id; callers check it. A block shorter than its layout
// throws EBufferRange, except the GPS block (zero position) and the component result answer
// (Valid false).

#include "core/model/codec.h"
#include "core/model/records.h"

#include <array>
#include <cstdint>

constexpr std::uint8_t kBlockModuleId = 0x33;
constexpr std::uint8_t kBlockModuleInfo = 0xCC; // also every component information block
constexpr std::uint8_t kBlockRecordDirectory = 0xC3;
constexpr std::uint8_t kBlockConfiguration = 0x5A;
constexpr std::uint8_t kBlockExtConfiguration = 0x3C;
constexpr std::uint8_t kBlockContinuation = 0xAA;
constexpr std::uint8_t kBlockRecordHeader = 0xA5;
constexpr std::uint8_t kBlockDataRecord = 0x55;

// Bit n of a mask = slot n; the two 32-bit masks of device types 1 to 3 are joined into one.
struct TRecordDirectory
{
    std::uint32_t FirstValue = 0;
    std::uint32_t DataRecordCount = 0;
    std::uint32_t ThirdValue = 0;
    std::uint64_t ComponentMask = 0;

    bool selects(int slot) const
    {
        return slot >= 0 && slot < 64 && ((ComponentMask >> slot) & 1u);
    }
};

struct TRecordHeader
{
    std::uint32_t FirstValue = 0;
    std::uint64_t DataMask = 0;
    std::uint8_t LastByte = 0;

    bool selects(int slot) const { return slot >= 0 && slot < 64 && ((DataMask >> slot) & 1u); }
};

constexpr int kGpsBlockSize = 20;
constexpr int kComponentResultMinLength = 125;

TTOVR_ModuleID DecodeModuleIdFrame(ConstBytes block);
TTOVR_ModuleInfo DecodeModuleInfoFrame(ConstBytes block, const TTOVR_ModuleID& moduleId);
TComponentInformation DecodeComponentInfoFrame(ConstBytes block, const TTOVR_ModuleID& moduleId);
TRecordDirectory DecodeRecordDirectoryFrame(ConstBytes block, const TTOVR_ModuleID& moduleId);
TRecordHeader DecodeRecordHeaderFrame(ConstBytes block, const TTOVR_ModuleID& moduleId);
TGlobalPosition DecodeGpsBlock(ConstBytes buffer, std::int32_t position, std::uint8_t flag);
TTOVR_ComponentResult DecodeComponentResultFrame(const TMsgResponse& response);
std::array<std::uint8_t, 3> EncodeValueAddress(std::uint32_t componentIndex,
                                               std::uint32_t valueIndex, std::uint32_t item);

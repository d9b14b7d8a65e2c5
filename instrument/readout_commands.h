#pragma once
// The requests of a read-out (codes 17, 27, 20, 19, 18, 31, 38, 39, 14, 28, 15) and the mapping
// of their answers.
//
// A read-out moves every request and answer through one TCommandFrame. A request writes only its
// own bytes over the buffer, and an answer shorter than 128 bytes leaves the bytes behind it as
// they were; the data file stores the whole buffer after each accepted block, so the frame must
// be the same one from the first request to the last (unlike SendRequest, nothing is cleared).

#include "core/model/records.h"
#include "instrument/command_request.h"

#include <cstdint>

class TCommandExchange;

// Read-out request codes.
constexpr std::uint8_t kCmdReadOutModuleId = 17;
constexpr std::uint8_t kCmdReadOutModuleInfo = 27;
constexpr std::uint8_t kCmdReadOutRecordDirectory = 20;
constexpr std::uint8_t kCmdReadOutComponentInfo = 19;
constexpr std::uint8_t kCmdReadOutConfiguration = 18;
constexpr std::uint8_t kCmdReadOutExtConfiguration = 31;
constexpr std::uint8_t kCmdReadOutChunkedConfiguration = 38;
constexpr std::uint8_t kCmdReadOutNextConfigurationChunk = 39;
constexpr std::uint8_t kCmdReadOutAllRecords = 14;
constexpr std::uint8_t kCmdReadOutPeriodRecords = 28;
constexpr std::uint8_t kCmdReadOutNextRecord = 15;

constexpr int kPeriodRequestLength = 15;

// Each sends one control request through ExecCommand and returns the exchange result.
std::uint8_t RequestModuleIdBlock(TCommandExchange& exchange, TCommandFrame& frame);
std::uint8_t RequestModuleInfoBlock(TCommandExchange& exchange, TCommandFrame& frame);
std::uint8_t RequestRecordDirectoryBlock(TCommandExchange& exchange, TCommandFrame& frame);
std::uint8_t RequestComponentInfoBlock(TCommandExchange& exchange, TCommandFrame& frame,
                                       std::uint8_t slot);
std::uint8_t RequestConfigurationBlock(TCommandExchange& exchange, TCommandFrame& frame,
                                       std::uint8_t slot);
std::uint8_t RequestExtConfigurationBlock(TCommandExchange& exchange, TCommandFrame& frame,
                                          std::uint8_t slot);
// Device type 4: the first block of a slot's configuration, then one chunk per request.
std::uint8_t RequestChunkedConfiguration(TCommandExchange& exchange, TCommandFrame& frame,
                                         std::uint8_t slot);
std::uint8_t RequestNextConfigurationChunk(TCommandExchange& exchange, TCommandFrame& frame);
std::uint8_t RequestAllRecords(TCommandExchange& exchange, TCommandFrame& frame);
std::uint8_t RequestPeriodRecords(TCommandExchange& exchange, TCommandFrame& frame,
                                  const TRealTime& from, const TRealTime& to,
                                  std::uint32_t byteOrder);
std::uint8_t RequestNextRecord(TCommandExchange& exchange, TCommandFrame& frame);

// The 15-byte period request: 28, then second, minute, hour, day, month and the 16-bit year of
// `from` and of `to`; the year low byte first when byteOrder is not 0. Only bytes 0..14 change.
void EncodePeriodRequest(TMsgData& payload, const TRealTime& from, const TRealTime& to,
                         std::uint32_t byteOrder);

// A data answer whose block type (byte 0) is `blockType`.
bool IsDataBlock(const TCommandFrame& frame, std::uint8_t blockType);
// Result of a step that accepts one data block type, after an exchange that returned 0:
// 0 for that block, 20 or 23 for a refusal (reason 1 or other), else 5.
std::uint8_t ExpectDataBlock(const TCommandFrame& frame, std::uint8_t blockType);
// A refusal's result: reason 1 -> 20, any other reason -> 23.
std::uint8_t RefusalResult(const TCommandFrame& frame);
// A refusal of the chunked configuration request: reason 1 -> 20, 2 -> 39, 3 -> 38, other -> 23.
std::uint8_t ChunkedConfigurationRefusalResult(const TCommandFrame& frame);

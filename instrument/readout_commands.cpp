/*
 * Builds the read-out's requests in the caller's frame, sends them through SendFrame, and turns
 * the answer left in that frame into a result code. Single-byte and slot requests go through Send,
 * while the period request has its own encoder. Sending and judging are separate steps: a caller
 * first checks the exchange result a request function returns, then passes the same frame to
 * ExpectDataBlock or one of the refusal mappings before the next request overwrites it.
 */
#include "instrument/readout_commands.h"

#include "core/model/result_codes.h"
#include "instrument/command_exchange.h"

#include <initializer_list>

namespace {

constexpr std::uint8_t kRefusalInternal = 2;
constexpr std::uint8_t kRefusalInvalidComponent = 3;

// Writes the request over the start of the buffer and leaves the rest as it is.
std::uint8_t Send(TCommandExchange& exchange, TCommandFrame& frame,
                  std::initializer_list<std::uint8_t> request)
{
    std::size_t i = 0;
    for (const std::uint8_t byte : request)
        frame.payload[i++] = byte;
    // The shared frame may still hold the flag of the previous answer, so it is set again for each
    // request; the length passed on is the request's own, not that of the bytes left behind it.
    frame.flag = kControlFrame;
    return SendFrame(exchange, frame, static_cast<std::uint8_t>(request.size()));
}

// Fills seven bytes from position on, each field cut to one byte and the year split in two. The
// year 2024 is 0x07E8: a byteOrder other than 0 writes E8 07, and 0 writes 07 E8.
void PutRealTime(TMsgData& payload, std::size_t position, const TRealTime& time,
                 std::uint32_t byteOrder)
{
    payload[position] = static_cast<std::uint8_t>(time.Sec);
    payload[position + 1] = static_cast<std::uint8_t>(time.Min);
    payload[position + 2] = static_cast<std::uint8_t>(time.Hour);
    payload[position + 3] = static_cast<std::uint8_t>(time.Day);
    payload[position + 4] = static_cast<std::uint8_t>(time.Month);
    const auto low = static_cast<std::uint8_t>(time.Year & 0xFF);
    const auto high = static_cast<std::uint8_t>(time.Year >> 8);
    payload[position + 5] = byteOrder != 0 ? low : high;
    payload[position + 6] = byteOrder != 0 ? high : low;
}

} // namespace

std::uint8_t RequestModuleIdBlock(TCommandExchange& exchange, TCommandFrame& frame)
{
    return Send(exchange, frame, {kCmdReadOutModuleId});
}

std::uint8_t RequestModuleInfoBlock(TCommandExchange& exchange, TCommandFrame& frame)
{
    return Send(exchange, frame, {kCmdReadOutModuleInfo});
}

std::uint8_t RequestRecordDirectoryBlock(TCommandExchange& exchange, TCommandFrame& frame)
{
    return Send(exchange, frame, {kCmdReadOutRecordDirectory});
}

std::uint8_t RequestComponentInfoBlock(TCommandExchange& exchange, TCommandFrame& frame,
                                       std::uint8_t slot)
{
    return Send(exchange, frame, {kCmdReadOutComponentInfo, slot});
}

std::uint8_t RequestConfigurationBlock(TCommandExchange& exchange, TCommandFrame& frame,
                                       std::uint8_t slot)
{
    return Send(exchange, frame, {kCmdReadOutConfiguration, slot});
}

std::uint8_t RequestExtConfigurationBlock(TCommandExchange& exchange, TCommandFrame& frame,
                                          std::uint8_t slot)
{
    return Send(exchange, frame, {kCmdReadOutExtConfiguration, slot});
}

std::uint8_t RequestChunkedConfiguration(TCommandExchange& exchange, TCommandFrame& frame,
                                         std::uint8_t slot)
{
    // Reasons 2 and 3 of a refusal have results of their own for this request, so its refusals
    // belong to ChunkedConfigurationRefusalResult; ExpectDataBlock would turn both into
    // kResultUnknownError.
    return Send(exchange, frame, {kCmdReadOutChunkedConfiguration, slot});
}

std::uint8_t RequestNextConfigurationChunk(TCommandExchange& exchange, TCommandFrame& frame)
{
    // Carries no slot, so it has meaning only after RequestChunkedConfiguration has named one.
    return Send(exchange, frame, {kCmdReadOutNextConfigurationChunk});
}

std::uint8_t RequestAllRecords(TCommandExchange& exchange, TCommandFrame& frame)
{
    return Send(exchange, frame, {kCmdReadOutAllRecords});
}

std::uint8_t RequestPeriodRecords(TCommandExchange& exchange, TCommandFrame& frame,
                                  const TRealTime& from, const TRealTime& to,
                                  std::uint32_t byteOrder)
{
    // The encoder touches only the payload, so the control flag that Send would set has to be set
    // here.
    EncodePeriodRequest(frame.payload, from, to, byteOrder);
    frame.flag = kControlFrame;
    return SendFrame(exchange, frame, kPeriodRequestLength);
}

std::uint8_t RequestNextRecord(TCommandExchange& exchange, TCommandFrame& frame)
{
    // Carries no record number: the request cannot ask for a particular record again or skip one.
    return Send(exchange, frame, {kCmdReadOutNextRecord});
}

void EncodePeriodRequest(TMsgData& payload, const TRealTime& from, const TRealTime& to,
                         std::uint32_t byteOrder)
{
    payload[0] = kCmdReadOutPeriodRecords;
    // The code takes byte 0, `from` bytes 1 to 7 and `to` bytes 8 to 14, which together make
    // kPeriodRequestLength. Changing the size of one part means moving the next position and the
    // length too.
    PutRealTime(payload, 1, from, byteOrder);
    PutRealTime(payload, 8, to, byteOrder);
}

bool IsDataBlock(const TCommandFrame& frame, std::uint8_t blockType)
{
    // The kind of answer is tested as well as byte 0, because a control answer could carry the
    // same number there.
    return frame.isDataAnswer() && frame.payload[0] == blockType;
}

std::uint8_t ExpectDataBlock(const TCommandFrame& frame, std::uint8_t blockType)
{
    if (IsDataBlock(frame, blockType))
        return kResultOk;
    if (frame.isControl(kAnswerRefusal))
        return RefusalResult(frame);
    // Reached by a data block of another type as well as by a control answer that is no refusal.
    return kResultUnexpectedResponse;
}

std::uint8_t RefusalResult(const TCommandFrame& frame)
{
    // Byte 1 is taken as the reason without a check of the answer's kind, so the caller must
    // already know that the frame holds a refusal.
    return frame.payload[1] == kRefusalMemoryCard ? kResultMemoryCardAccessFailed
                                                  : kResultUnknownError;
}

std::uint8_t ChunkedConfigurationRefusalResult(const TCommandFrame& frame)
{
    switch (frame.payload[1]) {
    case kRefusalMemoryCard:
        return kResultMemoryCardAccessFailed;
    case kRefusalInternal:
        return kResultInstrumentInternalError;
    case kRefusalInvalidComponent:
        return kResultInvalidComponentIndex;
    default:
        return kResultUnknownError;
    }
}

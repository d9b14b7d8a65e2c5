/*
 * Sends one command and judges the plain answers to it. The answer comes back in the same frame,
 * replacing the request's bytes, flag and length, so a caller reads the frame after the call and
 * fills it anew for the next command.
 */
#include "instrument/command_request.h"

#include "core/model/result_codes.h"
#include "instrument/command_exchange.h"

std::uint8_t SendRequest(TCommandExchange& exchange, TCommandFrame& frame,
                         std::initializer_list<std::uint8_t> bytes, std::uint8_t length)
{
    // The frame may still hold the previous answer; its bytes would go out whenever `length`
    // exceeds the number of bytes given.
    frame.payload.fill(0);
    std::size_t i = 0;
    for (const std::uint8_t byte : bytes)
        frame.payload[i++] = byte;
    // An earlier data answer leaves its own flag behind.
    frame.flag = kControlFrame;
    return SendFrame(exchange, frame,
                     length != 0 ? length : static_cast<std::uint8_t>(bytes.size()));
}

std::uint8_t SendFrame(TCommandExchange& exchange, TCommandFrame& frame, std::uint8_t length)
{
    return exchange.ExecCommand(frame.flag, length, frame.answerLength, frame.payload);
}

std::uint8_t StandardRefusalResult(const TCommandFrame& frame)
{
    // Decided before byte 0 is read: in a data answer that byte is content, and a 10 there would
    // pass for an acknowledge.
    if (frame.isDataAnswer())
        return kResultUnexpectedMessageType;
    if (frame.payload[0] == kAnswerAcknowledge)
        return kResultOk;
    if (frame.payload[0] == kAnswerRefusal)
        return frame.payload[1] == kRefusalMemoryCard ? kResultMemoryCardAccessFailed
                                                      : kResultUnknownError;
    return kResultUnexpectedResponse;
}

#pragma once
// The request/answer buffer of one command and the answer mapping that several commands share.

#include "core/model/records.h"

#include <cstdint>
#include <initializer_list>

class TCommandExchange;

constexpr std::uint8_t kControlFrame = 1;
constexpr std::uint8_t kDataFrame = 0;

// Refusal reasons (answer byte 1 of control 11).
constexpr std::uint8_t kRefusalMemoryCard = 1;

// One request and its answer, sharing one buffer as ExecCommand does.
struct TCommandFrame
{
    TMsgData payload{};
    std::uint8_t flag = kControlFrame;
    std::uint8_t answerLength = 0;

    bool isControl(std::uint8_t code) const { return flag == kControlFrame && payload[0] == code; }
    bool isDataAnswer() const { return flag != kControlFrame; }
};

// Zero-fills the buffer, writes the bytes from byte 0 on and sends `length` bytes (the number of
// bytes given when length is 0) as a control frame. Returns the exchange result.
std::uint8_t SendRequest(TCommandExchange& exchange, TCommandFrame& frame,
                         std::initializer_list<std::uint8_t> bytes, std::uint8_t length = 0);
// Sends the first `length` bytes of the buffer as they are, with the frame's flag.
std::uint8_t SendFrame(TCommandExchange& exchange, TCommandFrame& frame, std::uint8_t length);

// Acknowledge 0; refusal 20 (reason 1) or 23 (other reasons); any other control answer 5; a data
// answer 22.
std::uint8_t StandardRefusalResult(const TCommandFrame& frame);

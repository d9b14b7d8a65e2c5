#pragma once
// The instrument frame as bytes, apart from any socket: building a request frame and taking an
// answer frame apart. The transport feeds it what arrived; the fuzz target feeds it anything.
//
// Frame: 'B', length byte C (payload length - 1, bit 7 set for a control frame), ~C, payload
// (1..128 bytes), 16-bit sum of the payload (low byte first), 'E'.

#include "core/model/codec.h"
#include "core/model/records.h"

#include <array>
#include <cstddef>
#include <cstdint>

constexpr std::uint8_t kFrameStart = 0x42;
constexpr std::uint8_t kFrameEnd = 0x45;
constexpr std::uint8_t kFrameControlBit = 0x80;
constexpr int kFrameHeaderSize = 3;  // start, length, complement
constexpr int kFrameTrailerSize = 3; // two sum bytes, end byte
constexpr int kFrameOverhead = kFrameHeaderSize + kFrameTrailerSize;
constexpr int kMaxFrameSize = kMsgDataSize + kFrameOverhead;

enum class TFrameStatus {
    Complete,   // a well-formed frame
    Incomplete, // more bytes are needed; `size` says how many the frame has so far been shown to
                // need
    BadHeader, // start byte or complement wrong; nothing after the three header bytes was looked at
    BadTrailer, // sum or end byte wrong; the payload has been copied all the same
};

struct TFrameParse
{
    TFrameStatus status = TFrameStatus::Incomplete;
    // Complete, BadTrailer: bytes of the frame; BadHeader: the header's 3 bytes; Incomplete: the
    // bytes needed (3 until the header is in, then the whole frame's size).
    std::size_t size = kFrameHeaderSize;
    std::uint8_t flag = 0;   // 1 for a control frame, 0 for a data frame (once the header is good)
    std::uint8_t length = 0; // payload length, 1..128 (once the header is good)
};

// Looks at the bytes from their start. For Complete and BadTrailer the payload is written over
// `payload` from byte 0; bytes past the length keep their content.
TFrameParse ParseFrame(ConstBytes bytes, TMsgData& payload);

// The result code of an exchange whose answer parsed so: 0 for a complete frame, 4 (frame error)
// for a malformed one. Incomplete is not a result: the caller's wait decides.
std::uint8_t FrameResultCode(TFrameStatus status);

// The frame of `length` payload bytes (1..128) in a buffer of the largest frame's size; the bytes
// behind the frame are zero. Throws std::invalid_argument for a length outside 1..128.
std::array<std::uint8_t, kMaxFrameSize + 1> BuildFrame(std::uint8_t flag, std::uint8_t length,
                                                       const TMsgData& payload);

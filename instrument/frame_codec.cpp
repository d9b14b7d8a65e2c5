/*
 * Turns a payload into the framed bytes for the instrument and takes answer bytes apart again,
 * keeping no state between calls. ParseFrame suits a buffer that grows: a good three-byte header
 * yields flag, length and total size, and a second call with that many bytes checks the trailer
 * and copies the payload. FrameResultCode then maps the final status to a result code.
 */
#include "instrument/frame_codec.h"

#include "core/model/result_codes.h"

#include <stdexcept>

TFrameParse ParseFrame(ConstBytes bytes, TMsgData& payload)
{
    TFrameParse parse;
    if (bytes.size() < kFrameHeaderSize)
        return parse;
    if (bytes[0] != kFrameStart || bytes[1] != static_cast<std::uint8_t>(~bytes[2])) {
        parse.status = TFrameStatus::BadHeader;
        return parse;
    }
    parse.flag = (bytes[1] & kFrameControlBit) ? 1 : 0;
    // The low seven bits hold length - 1, so the result is 1 to 128 and fits the payload buffer. A
    // byte of 0x83 gives flag 1, length 4 and a frame size of 10.
    parse.length = static_cast<std::uint8_t>((bytes[1] & 0x7F) + 1);
    parse.size = static_cast<std::size_t>(parse.length) + kFrameOverhead;
    if (bytes.size() < parse.size)
        return parse;

    std::uint16_t sum = 0;
    for (std::size_t i = 0; i < parse.length; ++i) {
        payload[i] = bytes[kFrameHeaderSize + i];
        sum = static_cast<std::uint16_t>(sum + payload[i]);
    }
    const std::size_t trailer = kFrameHeaderSize + static_cast<std::size_t>(parse.length);
    const std::uint16_t sentSum =
        static_cast<std::uint16_t>(bytes[trailer] | (bytes[trailer + 1] << 8));
    parse.status = sentSum == sum && bytes[trailer + 2] == kFrameEnd ? TFrameStatus::Complete
                                                                     : TFrameStatus::BadTrailer;
    return parse;
}

std::uint8_t FrameResultCode(TFrameStatus status)
{
    // Incomplete would also come out as a frame error here, so the caller must settle its wait
    // first.
    return status == TFrameStatus::Complete ? kResultOk : kResultFrameError;
}

std::array<std::uint8_t, kMaxFrameSize + 1> BuildFrame(std::uint8_t flag, std::uint8_t length,
                                                       const TMsgData& payload)
{
    if (length < 1 || length > kMsgDataSize)
        throw std::invalid_argument("Frame payload length must be 1 to 128");
    // Send only length + kFrameOverhead bytes of this array, not its whole size.
    std::array<std::uint8_t, kMaxFrameSize + 1> frame{};
    const std::uint8_t lengthByte =
        static_cast<std::uint8_t>((length - 1) | (flag == 1 ? kFrameControlBit : 0));
    frame[0] = kFrameStart;
    frame[1] = lengthByte;
    frame[2] = static_cast<std::uint8_t>(~lengthByte);
    std::uint16_t sum = 0;
    for (std::size_t i = 0; i < length; ++i) {
        frame[kFrameHeaderSize + i] = payload[i];
        sum = static_cast<std::uint16_t>(sum + payload[i]);
    }
    const std::size_t trailer = kFrameHeaderSize + length;
    frame[trailer] = static_cast<std::uint8_t>(sum & 0xFF);
    frame[trailer + 1] = static_cast<std::uint8_t>(sum >> 8);
    frame[trailer + 2] = kFrameEnd;
    return frame;
}

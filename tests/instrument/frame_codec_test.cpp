// The frame as bytes: what the parser makes of complete, damaged and partial answers, and that
// what BuildFrame writes parses back to the same payload.

#include "core/model/result_codes.h"
#include "instrument/frame_codec.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// A frame has three bytes before the payload and three behind it, hence the 6. BuildFrame returns
// a buffer of fixed length, so the zeros behind the frame are cut off. The payload must fit into
// TMsgData, because std::copy checks no bounds.
Bytes Frame(const Bytes& payload, bool control)
{
    TMsgData buffer{};
    std::copy(payload.begin(), payload.end(), buffer.begin());
    const auto frame =
        BuildFrame(control ? 1 : 0, static_cast<std::uint8_t>(payload.size()), buffer);
    return Bytes(frame.begin(), frame.begin() + static_cast<std::ptrdiff_t>(payload.size() + 6));
}

// The bytes come in by value, so a damaged copy leaves the shared frame intact for the other
// cases. The index must lie inside the frame.
Bytes With(Bytes bytes, std::size_t index, std::uint8_t value)
{
    bytes[index] = value;
    return bytes;
}

Bytes Cut(Bytes bytes, std::size_t size)
{
    bytes.resize(size);
    return bytes;
}

struct ParseCase
{
    const char* name;
    Bytes bytes;
    TFrameStatus status;
    // The number of bytes the parser expects: 3 while there is no valid header, then the payload
    // length plus 6.
    std::size_t size;
    std::uint8_t flag;
    std::uint8_t length;
    Bytes payload; // start of the buffer afterwards (the buffer held 0xEE before)
};

TEST(FrameCodec, ParsesWhatArrives)
{
    // The bytes are 42 81 7E 0A 07 11 00 45. The damaged cases change the start byte at 0, the
    // complement at 2, the sum at 5 (10 + 7 = 0x11) and the end byte at 7.
    const Bytes ack = Frame({10, 7}, true);
    const std::vector<ParseCase> cases = {
        {"acknowledge", ack, TFrameStatus::Complete, 8, 1, 2, {10, 7, 0xEE}},
        {"data frame", Frame({0x55, 1, 2}, false), TFrameStatus::Complete, 9, 0, 3, {0x55, 1, 2}},
        {"bytes behind the frame are not part of it",
         [&] {
             Bytes b = ack;
             b.push_back(0x42);
             return b;
         }(),
         TFrameStatus::Complete,
         8,
         1,
         2,
         {10, 7}},
        {"wrong sum keeps the payload",
         With(ack, 5, 0x12),
         TFrameStatus::BadTrailer,
         8,
         1,
         2,
         {10, 7}},
        {"wrong end byte", With(ack, 7, 0x44), TFrameStatus::BadTrailer, 8, 1, 2, {10, 7}},
        {"wrong start byte", With(ack, 0, 0x41), TFrameStatus::BadHeader, 3, 0, 0, {0xEE}},
        {"wrong complement", With(ack, 2, 0x00), TFrameStatus::BadHeader, 3, 0, 0, {0xEE}},
        {"nothing yet", {}, TFrameStatus::Incomplete, 3, 0, 0, {0xEE}},
        {"two header bytes", {0x42, 0x81}, TFrameStatus::Incomplete, 3, 0, 0, {0xEE}},
        {"header only: the frame's size is known",
         Cut(ack, 3),
         TFrameStatus::Incomplete,
         8,
         1,
         2,
         {0xEE}},
        {"one byte short", Cut(ack, 7), TFrameStatus::Incomplete, 8, 1, 2, {0xEE}},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.name);
        TMsgData payload;
        // The fill makes writes visible. A bad header or an incomplete frame must leave 0xEE in
        // place, while a bad trailer still delivers the payload.
        payload.fill(0xEE);
        const TFrameParse parse = ParseFrame(c.bytes, payload);
        EXPECT_EQ(parse.status, c.status);
        EXPECT_EQ(parse.size, c.size);
        // Flag and length mean something only after a valid header, so the zeros given for them in
        // the other cases are not compared.
        if (c.status != TFrameStatus::BadHeader && c.bytes.size() >= 3) {
            EXPECT_EQ(parse.flag, c.flag);
            EXPECT_EQ(parse.length, c.length);
        }
        // Just the listed bytes are compared. In the acknowledge case the third one, 0xEE, shows
        // that the parser stops writing after the two payload bytes.
        EXPECT_EQ(
            Bytes(payload.begin(), payload.begin() + static_cast<std::ptrdiff_t>(c.payload.size())),
            c.payload);
    }
}

TEST(FrameCodec, BuiltFramesParseBackAtEveryLength)
{
    for (int length = 1; length <= kMsgDataSize; ++length) {
        SCOPED_TRACE(length);
        // The values count down from 255, so neighbours differ and none is 0. A lost or shifted
        // byte then stands out against the zeroed receive buffer.
        TMsgData sent{};
        for (int i = 0; i < length; ++i)
            sent[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(255 - i);
        for (const std::uint8_t flag : {0, 1}) {
            const auto frame = BuildFrame(flag, static_cast<std::uint8_t>(length), sent);
            TMsgData received{};
            const TFrameParse parse = ParseFrame(
                ConstBytes(frame.data(), static_cast<std::size_t>(length + 6)), received);
            ASSERT_EQ(parse.status, TFrameStatus::Complete);
            EXPECT_EQ(parse.flag, flag);
            EXPECT_EQ(parse.length, length);
            // Whole buffers are compared, so the parser must also leave the bytes behind the
            // length at zero.
            EXPECT_EQ(received, sent);
            // The debug buffer behind the frame stays zero.
            EXPECT_TRUE(std::all_of(frame.begin() + length + 6, frame.end(),
                                    [](std::uint8_t b) { return b == 0; }));
        }
    }
}

// One header byte, repeated as its complement, carries both flag and length. One control byte
// gives 0x80 and two give 0x81, so it holds the length minus one: 128 is the most that fits, and 0
// has no code. BuildFrame throws for both neighbours of the range.
TEST(FrameCodec, ResultCodesAndRefusedLengths)
{
    EXPECT_EQ(FrameResultCode(TFrameStatus::Complete), kResultOk);
    EXPECT_EQ(FrameResultCode(TFrameStatus::BadHeader), kResultFrameError);
    EXPECT_EQ(FrameResultCode(TFrameStatus::BadTrailer), kResultFrameError);
    const TMsgData payload{};
    EXPECT_THROW(BuildFrame(1, 0, payload), std::invalid_argument);
    EXPECT_THROW(BuildFrame(1, 129, payload), std::invalid_argument);
}

} // namespace

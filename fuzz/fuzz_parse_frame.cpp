// Feeds an arbitrary byte stream to the frame parser, frame after frame, the way answers arrive on
// the link. Every position must give a frame or a clear status without reading outside the bytes;
// a complete frame must be exactly what BuildFrame makes of its payload.

#include "instrument/frame_codec.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ConstBytes rest(data, size);
    while (!rest.empty()) {
        TMsgData payload{};
        const TFrameParse parse = ParseFrame(rest, payload);
        switch (parse.status) {
        case TFrameStatus::Incomplete:
            if (parse.size <= rest.size() && rest.size() >= kFrameHeaderSize)
                __builtin_trap();
            return 0;
        case TFrameStatus::BadHeader:
            if (parse.size != kFrameHeaderSize)
                __builtin_trap();
            // A receiver drops the header it could not use and looks at the next byte.
            rest = rest.subspan(1);
            continue;
        case TFrameStatus::Complete: {
            if (parse.length < 1 || parse.length > kMsgDataSize ||
                parse.size != static_cast<std::size_t>(parse.length) + kFrameOverhead ||
                parse.size > rest.size() || parse.flag > 1)
                __builtin_trap();
            const auto rebuilt = BuildFrame(parse.flag, parse.length, payload);
            if (!std::equal(rebuilt.begin(),
                            rebuilt.begin() + static_cast<std::ptrdiff_t>(parse.size),
                            rest.begin()))
                __builtin_trap();
            break;
        }
        case TFrameStatus::BadTrailer:
            if (parse.size > rest.size() || FrameResultCode(parse.status) != 4)
                __builtin_trap();
            break;
        }
        rest = rest.subspan(parse.size);
    }
    return 0;
}

#pragma once
// What every component configuration decoder and encoder shares: the normalised byte-order flag
// and the text fields of a block. Offsets are fixed by the instruments' firmware; every access
// goes through the bounds-checked codec.

#include "core/model/codec.h"
#include "core/model/records.h"

#include <QString>
#include <cstdint>

// The codec's flag: only 1 means little-endian; every other stored value is big-endian.
inline std::uint8_t ByteOrderFlag(std::uint32_t byteOrder)
{
    return byteOrder == kLittleEndian ? kLittleEndian : 0;
}

// A text field of `size` bytes: up to `size` characters, ended by a zero byte or the field end.
inline QString ReadBlockText(std::uint32_t language, ConstBytes block, std::int32_t position,
                             int size)
{
    return ReadFrameString(language, block, position, size);
}

// At most size - 1 characters and a zero byte; the bytes behind the zero keep their values.
inline void WriteBlockText(const QString& text, std::uint32_t language, MutableBytes block,
                           std::int32_t position, int size)
{
    WriteFrameString(text, language, block, position, position + size);
}

inline std::int8_t ReadBlockInt8(ConstBytes block, std::int32_t position)
{
    RequireRange(block.size(), position, 1);
    return static_cast<std::int8_t>(block[static_cast<std::size_t>(position)]);
}

inline std::uint8_t ReadBlockByte(ConstBytes block, std::int32_t position)
{
    RequireRange(block.size(), position, 1);
    return block[static_cast<std::size_t>(position)];
}

inline void WriteBlockByte(std::uint8_t value, MutableBytes block, std::int32_t position)
{
    RequireRange(block.size(), position, 1);
    block[static_cast<std::size_t>(position)] = value;
}

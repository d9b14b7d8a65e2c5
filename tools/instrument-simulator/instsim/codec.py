"""Field writers for instrument blocks: byte order, texts, singles, clock times.

Byte order flag 1 means little-endian (device type 4); any other value big-endian.
"""

import struct

LITTLE_ENDIAN = 1
BIG_ENDIAN = 0

CYRILLIC_LANGUAGE = 2
_CYRILLIC_OFFSET = 848
_DEGREE_SIGN = 176
_DEVICE_DEGREE = 248


def put_uint(buffer, position, width, value, order):
    """Write the low `width` bytes of `value` (two's complement for negatives)."""
    value &= (1 << (8 * width)) - 1
    data = value.to_bytes(width, "little" if order == LITTLE_ENDIAN else "big")
    buffer[position:position + width] = data


def get_uint(buffer, position, width, order):
    return int.from_bytes(bytes(buffer[position:position + width]),
                          "little" if order == LITTLE_ENDIAN else "big")


def put_single(buffer, position, value, order):
    fmt = "<f" if order == LITTLE_ENDIAN else ">f"
    buffer[position:position + 4] = struct.pack(fmt, value)


def text_to_device(text, language):
    """Instrument characters of a text: Cyrillic offset for language 2, degree sign otherwise."""
    codes = []
    for char in text[:254] if language == CYRILLIC_LANGUAGE else text:
        code = ord(char)
        if language == CYRILLIC_LANGUAGE:
            codes.append(code if code < 128 else (code - _CYRILLIC_OFFSET) % 256)
        else:
            codes.append(_DEVICE_DEGREE if code == _DEGREE_SIGN else code & 0xFF)
    return bytes(codes)


def text_from_device(data, language):
    chars = []
    for code in data:
        if language == CYRILLIC_LANGUAGE:
            chars.append(chr(code) if code < 128 else chr(code + _CYRILLIC_OFFSET))
        else:
            chars.append(chr(_DEGREE_SIGN) if code == _DEVICE_DEGREE else chr(code))
    return "".join(chars)


def put_text(buffer, position, size, text, language):
    """Write at most size - 1 characters and a terminating zero into a field of `size` bytes."""
    data = text_to_device(text, language)[:size - 1]
    buffer[position:position + len(data)] = data
    buffer[position + len(data)] = 0


def get_text(buffer, position, size, language):
    field = bytes(buffer[position:position + size])
    end = field.find(0)
    return text_from_device(field if end < 0 else field[:end], language)


def put_clock(buffer, position, clock, order):
    """Clock time: second, minute, hour, day, month (a byte each), year (16 bits)."""
    second, minute, hour, day, month, year = clock
    buffer[position:position + 5] = bytes(v & 0xFF for v in (second, minute, hour, day, month))
    put_uint(buffer, position + 5, 2, year, order)


def get_clock(buffer, position, order):
    """(second, minute, hour, day, month, year) as read at position."""
    fields = tuple(buffer[position:position + 5])
    return fields + (get_uint(buffer, position + 5, 2, order),)


def clock_sort_key(clock):
    second, minute, hour, day, month, year = clock
    return (year, month, day, hour, minute, second)

"""Frames on the wire: 0x42, length byte, its complement, payload, 16-bit sum (low byte first), 0x45.

The length byte holds payload length - 1 in bits 0-6; bit 7 marks a control frame.
"""

from dataclasses import dataclass

START_BYTE = 0x42
END_BYTE = 0x45
MAX_PAYLOAD = 128
CONTROL_BIT = 0x80
HEADER_SIZE = 3
TRAILER_SIZE = 3


def checksum(payload):
    return sum(payload) & 0xFFFF


def encode_frame(payload, control):
    """The n + 6 bytes of a frame carrying `payload` (1 to 128 bytes)."""
    if not 1 <= len(payload) <= MAX_PAYLOAD:
        raise ValueError(f"payload length {len(payload)} outside 1..{MAX_PAYLOAD}")
    length_byte = (len(payload) - 1) | (CONTROL_BIT if control else 0)
    total = checksum(payload)
    return (bytes([START_BYTE, length_byte, length_byte ^ 0xFF]) + bytes(payload)
            + bytes([total & 0xFF, total >> 8, END_BYTE]))


@dataclass
class Frame:
    """One frame taken from the input; `error` names what was wrong with its trailer, if anything."""
    control: bool
    payload: bytes
    raw: bytes
    error: str = ""

    @property
    def code(self):
        return self.payload[0]


@dataclass
class FramingError:
    """Bytes that could not start a frame and were dropped."""
    reason: str
    raw: bytes


class FrameReader:
    """Cuts frames out of a byte stream.

    A bad start byte or complement drops bytes up to the next start byte; a frame whose sum or end
    byte is wrong is still returned whole (with `error` set) so the caller can answer it.
    """

    def __init__(self):
        self._buffer = bytearray()

    def feed(self, data):
        self._buffer += data

    @property
    def pending(self):
        return len(self._buffer)

    def items(self):
        """Yield every complete Frame or FramingError now buffered."""
        while self._buffer:
            if self._buffer[0] != START_BYTE:
                yield self._drop_to_next_start("start byte")
                continue
            if len(self._buffer) < HEADER_SIZE:
                return
            length_byte = self._buffer[1]
            if self._buffer[2] != length_byte ^ 0xFF:
                yield self._drop_to_next_start("complement", skip=1)
                continue
            size = (length_byte & 0x7F) + 1
            total = HEADER_SIZE + size + TRAILER_SIZE
            if len(self._buffer) < total:
                return
            raw = bytes(self._buffer[:total])
            del self._buffer[:total]
            yield self._frame_from(raw, length_byte, size)

    def _drop_to_next_start(self, reason, skip=0):
        position = self._buffer.find(START_BYTE, skip or 1)
        cut = len(self._buffer) if position < 0 else position
        raw = bytes(self._buffer[:cut])
        del self._buffer[:cut]
        return FramingError(reason, raw)

    @staticmethod
    def _frame_from(raw, length_byte, size):
        payload = raw[HEADER_SIZE:HEADER_SIZE + size]
        received_sum = raw[HEADER_SIZE + size] | (raw[HEADER_SIZE + size + 1] << 8)
        error = ""
        if received_sum != checksum(payload):
            error = "sum"
        elif raw[-1] != END_BYTE:
            error = "end byte"
        return Frame(bool(length_byte & CONTROL_BIT), payload, raw, error)

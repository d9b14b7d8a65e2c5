"""The 128-byte blocks and answer layouts the instrument sends, built from scenario records.

Offsets are those of the block layouts: byte 0 is the block id. Multi-byte fields follow the
module's byte order, except that the identification block uses its own flag in byte 29 and the
record directory and record header of device types 1 to 3 are always big-endian.
"""

from dataclasses import dataclass

from .codec import BIG_ENDIAN, LITTLE_ENDIAN, put_clock, put_single, put_text, put_uint

BLOCK_SIZE = 128
CHUNK_PAYLOAD = BLOCK_SIZE - 1
CONFIG_READ_CHUNK = 128

MODULE_ID = 0x33
INFORMATION = 0xCC
DIRECTORY = 0xC3
CONFIGURATION = 0x5A
EXTENDED_CONFIGURATION = 0x3C
CONTINUATION = 0xAA
RECORD_HEADER = 0xA5
DATA_RECORD = 0x55

ACKNOWLEDGE = 10


@dataclass
class Gps:
    status: int = 0
    latitude: float = 0.0
    ns: str = "N"
    longitude: float = 0.0
    ew: str = "E"
    altitude: float = 0.0
    unit: str = "M"
    deviation: float = 0.0


def _block(block_id):
    block = bytearray(BLOCK_SIZE)
    block[0] = block_id
    return block


def _apply_patch(block, patch):
    for position, data in patch.items():
        block[position:position + len(data)] = data
    return block


def acknowledged(block):
    """A block as the data of an acknowledge: answer code 10 in place of the block id."""
    return bytes([ACKNOWLEDGE]) + bytes(block[1:])


def module_id_block(ident):
    block = _block(MODULE_ID)
    order = LITTLE_ENDIAN if ident.byte_order_flag == LITTLE_ENDIAN else BIG_ENDIAN
    block[1] = ident.device_type
    block[2] = ident.software_version
    put_uint(block, 3, 2, ident.serial, order)
    for position, (day, month, year) in ((5, ident.manufactured), (9, ident.firmware_updated)):
        block[position] = day & 0xFF
        block[position + 1] = month & 0xFF
        put_uint(block, position + 2, 2, year, order)
    block[13] = ident.module_information_block_size
    block[14] = ident.component_information_block_size
    block[15] = ident.component_count
    if ident.availability_halves is None:
        put_uint(block, 16, 8, ident.availability, order)
    else:
        put_uint(block, 16, 4, ident.availability_halves[0], order)
        put_uint(block, 20, 4, ident.availability_halves[1], order)
    block[24] = ident.cycle_information_block_size
    block[25] = ident.cycle_count_limit
    block[26] = ident.step_count_limit
    block[27] = ident.language
    block[28] = ident.module_availability
    block[29] = ident.byte_order_flag
    block[30] = ident.bit_controlled_components
    block[31] = ident.max_alerts
    return _apply_patch(block, ident.patch)


def module_info_block(module, ident):
    block = _block(INFORMATION)
    block[1] = module.address
    day, month, year = module.last_change
    block[2] = day & 0xFF
    block[3] = month & 0xFF
    put_uint(block, 4, 2, year, ident.byte_order)
    put_text(block, 6, 33, module.name, ident.language)
    put_text(block, 39, 33, module.configuration_name, ident.language)
    return _apply_patch(block, module.patch)


def component_info_block(component, ident):
    """Component information; `component` None gives the block of an empty slot (type 0, name "?")."""
    block = _block(INFORMATION)
    order = ident.byte_order
    if component is None:
        put_text(block, 20 if ident.device_type == 4 else 8, 9, "?", 0)
        return block
    if ident.device_type == 4:
        put_uint(block, 1, 2, component.revision, order)
        put_uint(block, 3, 2, component.component_type, order)
        put_uint(block, 5, 8, component.availability, order)
        if component.control_format:
            block[12] = component.control_format
        put_uint(block, 14, 2, component.configuration_block_size, order)
        put_uint(block, 16, 4, component.data_record_size, order)
        put_text(block, 20, 9, component.name[:8], ident.language)
        put_uint(block, 29, 8, component.hardware_capability, order)
    else:
        block[1] = component.revision & 0xFF
        block[2] = component.component_type & 0xFF
        block[3] = component.availability & 0xFF
        block[4] = component.control_format
        block[5] = component.configuration_block_size & 0xFF
        put_uint(block, 6, 2, component.data_record_size, order)
        name = bytes(ord(c) & 0xFF for c in component.name[:9])
        block[8:8 + len(name)] = name
        put_uint(block, 17, 4, component.hardware_capability, order)
    return _apply_patch(block, component.patch)


def directory_block(directory, record_count, mask, ident):
    block = _block(DIRECTORY)
    if ident.device_type == 4:
        order = ident.byte_order
        put_uint(block, 1, 4, directory.first_value, order)
        put_uint(block, 5, 4, record_count, order)
        put_uint(block, 9, 4, directory.third_value, order)
        put_uint(block, 13, 8, mask, order)
    else:
        put_uint(block, 1, 4, directory.first_value, BIG_ENDIAN)
        put_uint(block, 5, 4, record_count, BIG_ENDIAN)
        put_uint(block, 9, 2, directory.third_value, BIG_ENDIAN)
        put_uint(block, 11, 4, mask & 0xFFFFFFFF, BIG_ENDIAN)
        put_uint(block, 15, 4, mask >> 32, BIG_ENDIAN)
    return _apply_patch(block, directory.patch)


def record_header_block(header, mask, ident):
    block = _block(RECORD_HEADER)
    if ident.device_type == 4:
        order = ident.byte_order
        put_uint(block, 1, 4, header.first_value, order)
        put_uint(block, 5, 8, mask, order)
        block[13] = header.last_byte
    else:
        put_uint(block, 1, 2, header.first_value, BIG_ENDIAN)
        put_uint(block, 3, 4, mask & 0xFFFFFFFF, BIG_ENDIAN)
        put_uint(block, 7, 4, mask >> 32, BIG_ENDIAN)
        block[11] = header.last_byte
    return _apply_patch(block, header.patch)


def chained_blocks(first_id, data):
    """`data` as one `first_id` block and 0xAA continuations, 127 bytes each; empty data still
    takes one block."""
    result = []
    for start in range(0, max(len(data), 1), CHUNK_PAYLOAD):
        block = _block(first_id if start == 0 else CONTINUATION)
        chunk = data[start:start + CHUNK_PAYLOAD]
        block[1:1 + len(chunk)] = chunk
        result.append(bytes(block))
    return result


def single_block(block_id, data):
    """One block carrying the first 127 bytes of `data` (device types 1 to 3 configurations)."""
    block = _block(block_id)
    chunk = data[:CHUNK_PAYLOAD]
    block[1:1 + len(chunk)] = chunk
    return bytes(block)


def record_header_length(device_type):
    """Time stamp only for device type 1; time stamp and GPS block for every other type."""
    return 7 if device_type == 1 else 27


def gps_block(gps, order):
    block = bytearray(20)
    if gps is None:
        return block
    block[0] = gps.status
    put_single(block, 1, gps.latitude, order)
    block[5] = ord(gps.ns[:1] or "\0") & 0xFF
    put_single(block, 6, gps.longitude, order)
    block[10] = ord(gps.ew[:1] or "\0") & 0xFF
    put_single(block, 11, gps.altitude, order)
    block[15] = ord(gps.unit[:1] or "\0") & 0xFF
    put_single(block, 16, gps.deviation, order)
    return block


def data_record(device_type, order, clock, gps, component_data):
    """An assembled data record: time stamp, GPS block (not on device type 1), component bytes."""
    record = bytearray(record_header_length(device_type))
    put_clock(record, 0, clock, order)
    if device_type != 1:
        record[7:27] = gps_block(gps, order)
    return bytes(record) + component_data


def cycle_answer(cycle, ident):
    """Acknowledge carrying one cycle: valid, name (17 bytes), interval, steps, repetitions."""
    answer = bytearray(28)
    answer[0] = ACKNOWLEDGE
    answer[1] = cycle.valid
    put_text(answer, 2, 17, cycle.name, ident.language)
    put_uint(answer, 19, 4, cycle.interval, ident.byte_order)
    answer[23] = cycle.steps
    put_uint(answer, 24, 4, cycle.repetitions, ident.byte_order)
    return bytes(answer)


USER_RECORD_SIZE = 32


def user_record(user, order):
    """The 32-byte user record: name (26), PIN, level, failed login attempts."""
    record = bytearray(USER_RECORD_SIZE)
    put_text(record, 0, 26, user.name, 0)
    put_uint(record, 26, 2, user.pin, order)
    put_uint(record, 28, 2, user.level, order)
    put_uint(record, 30, 2, user.login_trials, order)
    return record


def user_answer(user, order):
    answer = bytearray(BLOCK_SIZE)
    answer[0] = ACKNOWLEDGE
    answer[1:1 + USER_RECORD_SIZE] = user_record(user, order)
    return bytes(answer)


def component_result_answer(count, result):
    """Live result answer: count, then name (the component), value (the sensor's name), result (the
    reading as text), time, date (17 bytes each) and GPS (41)."""
    answer = bytearray(BLOCK_SIZE)
    answer[0] = count & 0xFF
    if result is not None:
        for position, size, text in ((1, 17, result.name), (18, 17, result.value), (35, 17, result.result),
                                     (52, 17, result.time), (69, 17, result.date)):
            raw = bytes(ord(c) & 0xFF for c in text[:size - 1])
            answer[position:position + len(raw)] = raw
        # Only the GPS text carries the degree sign in the instrument's code.
        put_text(answer, 86, 41, result.gps, 0)
    return bytes(answer)

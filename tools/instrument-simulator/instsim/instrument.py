"""The simulated instrument: answers one request frame at a time from a scenario.

Notes on what is assumed and what is not modelled:
- Every command answers exactly one frame (or none under a fault). Answers with data are
  128-byte blocks; acknowledges that carry a block put code 10 in place of the block id.
- Requests for an absent component slot: 3 answers the information of an empty slot (type 0,
  name "?"); 19 does the same as a block; the configuration commands refuse with reason 3.
- Refusal reasons used: 2 unsupported command or malformed request, 3 invalid component index,
  5 a measurement is running, 6 cycle index beyond the limit, 7 cycle not assigned.
- Commands of the other device generation (36..39 and 34/35 on types 1 to 3; 4, 29, 5, 30, 18,
  31 on type 4), unknown codes and requests shorter than their command needs are refused with
  reason 2.
- Device types 1 to 3 carry at most 127 bytes of a (extended) configuration block per answer.
- Structured data records have a 7-byte time stamp on device type 1 and time stamp plus GPS block
  (27 bytes) on every other type, device type 3 included.
- A request frame with a wrong sum or end byte is answered with control 231 (frame error); bytes
  that cannot start a frame are dropped without an answer.
- Period requests (28) select the records whose time stamp lies within the period, both ends
  included, comparing the stamps field by field; the year bytes are read in the module's byte order.
  The stop request sent after "Stop after next value" is just another period request.
- The live result (26) and read-user (58) answers: 26 is a data frame whose byte 0 is the result
  count, 58 an acknowledge followed by the 32-byte user record in the module's byte order.
- A login (54) is accepted when a used slot has that name and PIN; it answers 10, a failure 30, 0
  (both configurable). The login lasts until 55 or the end of the connection. Deleting slot 255
  switches protection off for the rest of the run.
- Not modelled: measuring (no new records appear), the clock running (16 only stores the time),
  alerts, module settings, the memory card, several links at once.
"""

from dataclasses import dataclass, field

from . import blocks
from .codec import get_clock, get_text, get_uint, clock_sort_key, LITTLE_ENDIAN
from .model import FREE_USER_PIN, RecordHeader, User

ACKNOWLEDGE = 10
REFUSAL = 11
END_OF_CHUNKS = 21
NO_DATA = 24
END_OF_RECORDS = 25
LATER_VERSION_REQUIRED = 27
TRANSFER_INCOMPLETE = 28
LOGIN_REQUIRED = 29
FRAME_ERROR = 231

REASON_UNSUPPORTED = 2
REASON_INVALID_COMPONENT = 3
REASON_MEASUREMENT_RUNNING = 5
REASON_INVALID_CYCLE = 6
REASON_UNASSIGNED_CYCLE = 7

PROGRAM_VERSION_ANY = (255, 255, 255)
PROTECTION_OFF_SLOT = 255

# Shortest request each command needs; shorter ones are refused with reason 2.
MINIMUM_REQUEST_LENGTH = {3: 2, 4: 2, 29: 2, 5: 2, 30: 2, 34: 4, 36: 2, 6: 2, 21: 2, 16: 8, 26: 4, 54: 3,
                          56: 34, 57: 2, 58: 2, 19: 2, 18: 2, 31: 2, 38: 2, 28: 15}

TYPE4_ONLY = frozenset({34, 35, 36, 37, 38, 39})
OLDER_TYPES_ONLY = frozenset({4, 29, 5, 30, 18, 31})


@dataclass
class Answer:
    payload: bytes
    control: bool
    info: dict = field(default_factory=dict)


def control(*codes):
    return Answer(bytes(codes), True)


def refusal(reason):
    return control(REFUSAL, reason)


def data(block):
    return Answer(bytes(block), False)


class Instrument:
    """State of the instrument across connections, plus the state of the current link."""

    def __init__(self, scenario):
        self.scenario = scenario
        self.ident = scenario.identification
        self.order = self.ident.byte_order
        self.segments = list(scenario.segments)
        self.memory_cleared = False
        self.running_cycle = None
        self.clock = scenario.clock
        self.users = list(scenario.users)
        self.protected = scenario.login.required
        self._handlers = {
            12: self._module_id, 1: self._module_info, 3: self._component_info,
            4: self._config_read_older, 29: self._ext_config_read_older,
            5: self._config_write_older, 30: self._ext_config_write_older,
            34: self._config_write_begin, 35: self._config_write_end,
            36: self._config_read_begin, 37: self._config_read_chunk,
            6: self._cycle, 21: self._start_cycle, 22: self._stop_measurement,
            13: self._clear_memory, 23: self._reset_memory_card, 16: self._set_clock,
            26: self._result_value, 54: self._login, 55: self._logout,
            56: self._create_user, 57: self._delete_user, 58: self._read_user,
            17: self._readout_module_id, 27: self._readout_module_info, 20: self._readout_directory,
            19: self._readout_component_info, 18: self._readout_config_older,
            31: self._readout_ext_config_older, 38: self._readout_config_begin,
            39: self._readout_config_next, 14: self._readout_all, 28: self._readout_period,
            15: self._readout_next,
        }
        self.new_connection()

    def new_connection(self):
        """A new link starts logged out, with no transfer in progress."""
        self.logged_in = False
        self._config_read = None
        self._config_write = None
        self._config_chunks = []
        self._record_stream = None

    # ---- dispatch ----------------------------------------------------------------------

    def handle(self, frame):
        """The answer to one well-formed request frame, or None for no answer."""
        if not frame.control:
            return self._config_write_data(frame.payload)
        code = frame.code
        if self.protected and not self.logged_in and self.scenario.login.protects(code):
            return control(LOGIN_REQUIRED)
        handler = self._handlers.get(code)
        if handler is None or len(frame.payload) < MINIMUM_REQUEST_LENGTH.get(code, 1):
            return refusal(REASON_UNSUPPORTED)
        if code in TYPE4_ONLY and self.ident.device_type != 4:
            return refusal(REASON_UNSUPPORTED)
        if code in OLDER_TYPES_ONLY and self.ident.device_type == 4:
            return refusal(REASON_UNSUPPORTED)
        return handler(frame.payload)

    def _component(self, payload):
        return self.scenario.components.get(payload[1])

    # ---- identification and information -------------------------------------------------

    def _module_id(self, payload):
        version = tuple(payload[1:4])
        required = self.ident.required_program_version
        if version != PROGRAM_VERSION_ANY and required is not None and version < required:
            return control(LATER_VERSION_REQUIRED)
        return Answer(blocks.acknowledged(blocks.module_id_block(self.ident)), True,
                      {"program_version": list(version)})

    def _module_info(self, payload):
        return Answer(blocks.acknowledged(blocks.module_info_block(self.scenario.module, self.ident)), True)

    def _component_info(self, payload):
        block = blocks.component_info_block(self._component(payload), self.ident)
        return Answer(blocks.acknowledged(block), True)

    # ---- configuration, device types 1 to 3 ---------------------------------------------

    def _config_read_older(self, payload):
        component = self._component(payload)
        if component is None:
            return refusal(REASON_INVALID_COMPONENT)
        return Answer(_padded(bytes([ACKNOWLEDGE]) + _configuration(component)), True)

    def _ext_config_read_older(self, payload):
        component = self._component(payload)
        if component is None:
            return refusal(REASON_INVALID_COMPONENT)
        return Answer(_padded(bytes([ACKNOWLEDGE]) + component.extended_configuration), True)

    def _config_write_older(self, payload):
        component = self._component(payload)
        if component is None:
            return refusal(REASON_INVALID_COMPONENT)
        written = payload[2:]
        component.configuration = written + component.configuration[len(written):]
        return Answer(bytes([ACKNOWLEDGE]), True, {"slot": payload[1], "bytes": len(written)})

    def _ext_config_write_older(self, payload):
        component = self._component(payload)
        if component is None:
            return refusal(REASON_INVALID_COMPONENT)
        written = payload[2:127]
        component.extended_configuration = written + component.extended_configuration[len(written):]
        return Answer(bytes([ACKNOWLEDGE]), True, {"slot": payload[1], "bytes": len(written)})

    # ---- configuration, device type 4 ---------------------------------------------------

    def _config_read_begin(self, payload):
        component = self._component(payload)
        if component is None:
            return refusal(REASON_INVALID_COMPONENT)
        self._config_read = _configuration(component)
        return control(ACKNOWLEDGE)

    def _config_read_chunk(self, payload):
        if not self._config_read:
            self._config_read = None
            return control(END_OF_CHUNKS)
        chunk = self._config_read[:blocks.CONFIG_READ_CHUNK]
        self._config_read = self._config_read[blocks.CONFIG_READ_CHUNK:]
        return data(chunk)

    def _config_write_begin(self, payload):
        component = self._component(payload)
        if component is None:
            return refusal(REASON_INVALID_COMPONENT)
        size = get_uint(payload, 2, 2, self.order)
        self._config_write = (component, size, bytearray())
        return Answer(bytes([ACKNOWLEDGE]), True, {"slot": payload[1], "size": size})

    def _config_write_data(self, payload):
        if self._config_write is None or self.ident.device_type != 4:
            return refusal(REASON_UNSUPPORTED)
        self._config_write[2].extend(payload)
        return control(ACKNOWLEDGE)

    def _config_write_end(self, payload):
        if self._config_write is None:
            return refusal(REASON_UNSUPPORTED)
        component, size, received = self._config_write
        self._config_write = None
        if len(received) < size:
            return Answer(bytes([TRANSFER_INCOMPLETE]), True, {"received": len(received), "size": size})
        component.configuration = bytes(received[:size])
        component.configuration_block_size = size
        return Answer(bytes([ACKNOWLEDGE]), True, {"received": len(received), "size": size})

    # ---- cycles, measurement, memory, clock ---------------------------------------------

    def _cycle(self, payload):
        index = payload[1]
        cycle = self.scenario.cycles.get(index)
        if cycle is None or index >= self.ident.cycle_count_limit:
            return control(NO_DATA)
        return Answer(blocks.cycle_answer(cycle, self.ident), True)

    def _start_cycle(self, payload):
        index = payload[1]
        cycle = self.scenario.cycles.get(index)
        if index >= self.ident.cycle_count_limit:
            return refusal(REASON_INVALID_CYCLE)
        if cycle is None or cycle.valid != 1:
            return refusal(REASON_UNASSIGNED_CYCLE)
        if self.running_cycle is not None:
            return refusal(REASON_MEASUREMENT_RUNNING)
        self.running_cycle = index
        return Answer(bytes([ACKNOWLEDGE]), True, {"cycle": index})

    def _stop_measurement(self, payload):
        self.running_cycle = None
        return control(ACKNOWLEDGE)

    def _clear_memory(self, payload):
        self.segments = []
        self.memory_cleared = True
        return control(ACKNOWLEDGE)

    def _reset_memory_card(self, payload):
        return control(ACKNOWLEDGE)

    def _set_clock(self, payload):
        self.clock = get_clock(payload, 1, self.order)
        return Answer(bytes([ACKNOWLEDGE]), True, {"clock": list(self.clock)})

    def _result_value(self, payload):
        component = self._component(payload)
        result_index, item = payload[2], payload[3]
        if component is None:
            return data(blocks.component_result_answer(0, None))
        result = None
        if result_index < len(component.live_results):
            result = component.live_results[result_index]
            if isinstance(result, list):
                result = result[item] if item < len(result) else None
        return data(blocks.component_result_answer(component.live_count, result))

    # ---- users ----------------------------------------------------------------------------

    def _login(self, payload):
        pin = payload[1] | payload[2] << 8
        name = get_text(payload, 3, 26, 0)
        for user in self.users:
            if user.pin >= -1 and user.name == name and user.pin & 0xFFFF == pin:
                self.logged_in = True
                return Answer(self.scenario.login.answer_ok, True, {"user": name, "accepted": True})
        for user in self.users:
            if user.pin >= -1 and user.name == name:
                user.login_trials += 1
        self.logged_in = False
        return Answer(self.scenario.login.answer_failed, True, {"user": name, "accepted": False})

    def _logout(self, payload):
        self.logged_in = False
        return control(ACKNOWLEDGE)

    def _create_user(self, payload):
        slot = payload[1]
        if slot >= len(self.users):
            return refusal(REASON_UNSUPPORTED)
        record = payload[2:2 + blocks.USER_RECORD_SIZE]
        user = User(name=get_text(record, 0, 26, 0), pin=_signed16(get_uint(record, 26, 2, LITTLE_ENDIAN)),
                    level=get_uint(record, 28, 2, LITTLE_ENDIAN),
                    login_trials=_signed16(get_uint(record, 30, 2, LITTLE_ENDIAN)))
        self.users[slot] = user
        return Answer(bytes([ACKNOWLEDGE]), True, {"slot": slot, "user": user.name, "pin": user.pin,
                                                  "level": user.level})

    def _delete_user(self, payload):
        slot = payload[1]
        if slot == PROTECTION_OFF_SLOT:
            self.protected = False
            return Answer(bytes([ACKNOWLEDGE]), True, {"protection": "off"})
        if slot >= len(self.users):
            return refusal(REASON_UNSUPPORTED)
        self.users[slot] = User(pin=FREE_USER_PIN)
        return Answer(bytes([ACKNOWLEDGE]), True, {"slot": slot})

    def _read_user(self, payload):
        slot = payload[1]
        if slot >= len(self.users):
            return refusal(REASON_UNSUPPORTED)
        return Answer(blocks.user_answer(self.users[slot], self.order), True)

    # ---- read-out -------------------------------------------------------------------------

    def _readout_module_id(self, payload):
        return data(blocks.module_id_block(self.ident))

    def _readout_module_info(self, payload):
        return data(blocks.module_info_block(self.scenario.module, self.ident))

    def _readout_directory(self, payload):
        count = 0 if self.memory_cleared else self.scenario.record_count()
        return data(blocks.directory_block(self.scenario.directory, count, self.scenario.directory_mask(),
                                           self.ident))

    def _readout_component_info(self, payload):
        return data(blocks.component_info_block(self._component(payload), self.ident))

    def _readout_config_older(self, payload):
        component = self._component(payload)
        if component is None:
            return refusal(REASON_INVALID_COMPONENT)
        return data(blocks.single_block(blocks.CONFIGURATION, _configuration(component)))

    def _readout_ext_config_older(self, payload):
        component = self._component(payload)
        if component is None:
            return refusal(REASON_INVALID_COMPONENT)
        return data(blocks.single_block(blocks.EXTENDED_CONFIGURATION, component.extended_configuration))

    def _readout_config_begin(self, payload):
        component = self._component(payload)
        if component is None:
            return refusal(REASON_INVALID_COMPONENT)
        first, *rest = blocks.chained_blocks(blocks.CONFIGURATION, _configuration(component))
        self._config_chunks = rest
        return data(first)

    def _readout_config_next(self, payload):
        if not self._config_chunks:
            return control(END_OF_RECORDS)
        return data(self._config_chunks.pop(0))

    def _readout_all(self, payload):
        return self._start_records(None)

    def _readout_period(self, payload):
        start = get_clock(payload, 1, self.order)
        end = get_clock(payload, 8, self.order)
        answer = self._start_records((clock_sort_key(start), clock_sort_key(end)))
        answer.info = {"period": {"from": list(start), "to": list(end)}}
        return answer

    def _readout_next(self, payload):
        block = next(self._record_stream, None) if self._record_stream is not None else None
        if block is None:
            self._record_stream = None
            return control(END_OF_RECORDS)
        return data(block)

    def _start_records(self, period):
        """Answer the record header and line up the blocks that command 15 hands out."""
        selected = []
        for segment in self.segments:
            records = segment.records if period is None else \
                [r for r in segment.records if _in_period(r, period, self.order)]
            if period is None or records:
                selected.append((segment.header, records))
        if not selected:
            header = self.segments[0].header if self.segments else RecordHeader()
            selected = [(header, [])]
        self._record_stream = self._record_blocks(selected)
        return data(self._header_block(selected[0][0]))

    def _header_block(self, header):
        return blocks.record_header_block(header, self.scenario.header_mask(header), self.ident)

    def _record_blocks(self, selected):
        for number, (header, records) in enumerate(selected):
            if number:
                yield self._header_block(header)
            for record in records:
                yield from blocks.chained_blocks(blocks.DATA_RECORD, record)


def _configuration(component):
    return component.configuration[:component.configuration_block_size]


def _padded(payload):
    return payload[:blocks.BLOCK_SIZE].ljust(blocks.BLOCK_SIZE, b"\0")


def _signed16(value):
    return value - 0x10000 if value & 0x8000 else value


def _in_period(record, period, order):
    if len(record) < 7:
        return False
    key = clock_sort_key(get_clock(record, 0, order))
    return period[0] <= key <= period[1]

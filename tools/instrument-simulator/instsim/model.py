"""The records that describe the simulated instrument: identification, components, stored data,
cycles, users and login protection."""

from dataclasses import dataclass, field

SLOT_COUNT = 64
USER_SLOTS = 8
CYCLE_SLOTS = 17
FREE_USER_PIN = -32768
LOGIN_COMMAND = 54
LOGOUT_COMMAND = 55


@dataclass
class Identification:
    device_type: int
    byte_order: int
    software_version: int = 1
    serial: int = 1
    manufactured: tuple = (1, 1, 2020)
    firmware_updated: tuple = (1, 1, 2020)
    module_information_block_size: int = 72
    component_information_block_size: int = 37
    component_count: int = 0
    availability: int = 0
    availability_halves: tuple = None
    cycle_information_block_size: int = 28
    cycle_count_limit: int = CYCLE_SLOTS
    step_count_limit: int = 8
    language: int = 0
    module_availability: int = 0
    byte_order_flag: int = 0
    bit_controlled_components: int = 32
    max_alerts: int = 0
    required_program_version: tuple = None
    patch: dict = field(default_factory=dict)


@dataclass
class ModuleInfo:
    address: int = 1
    name: str = "Simulator"
    configuration_name: str = "Standard"
    last_change: tuple = (1, 1, 2020)
    patch: dict = field(default_factory=dict)


@dataclass
class LiveResult:
    name: str = ""
    value: str = ""
    result: str = ""
    time: str = ""
    date: str = ""
    gps: str = ""


@dataclass
class Component:
    slot: int
    component_type: int
    name: str
    revision: int = 1
    availability: int = 0
    control_format: int = 0
    configuration: bytes = b""
    configuration_block_size: int = 0
    extended_configuration: bytes = b""
    data_record_size: int = 0
    hardware_capability: int = 0
    live_count: int = 0
    live_results: list = field(default_factory=list)
    patch: dict = field(default_factory=dict)

    @property
    def has_extended(self):
        return bool(self.availability & 0x80)


@dataclass
class Directory:
    first_value: int = 0
    record_count: int = None
    third_value: int = 0
    mask: int = None
    patch: dict = field(default_factory=dict)


@dataclass
class RecordHeader:
    first_value: int = 0
    mask: int = None
    last_byte: int = 0
    patch: dict = field(default_factory=dict)


@dataclass
class Segment:
    """One record header and the data records stored under it."""
    header: RecordHeader
    records: list


@dataclass
class Cycle:
    index: int
    valid: int = 1
    name: str = ""
    interval: int = 3600
    repetitions: int = 0
    steps: int = 1


@dataclass
class User:
    name: str = ""
    pin: int = FREE_USER_PIN
    level: int = 0
    login_trials: int = 0


@dataclass
class LoginProtection:
    required: bool = False
    commands: frozenset = None
    answer_ok: bytes = bytes([10])
    answer_failed: bytes = bytes([30, 0])

    def protects(self, command):
        if not self.required or command in (LOGIN_COMMAND, LOGOUT_COMMAND):
            return False
        return self.commands is None or command in self.commands


@dataclass
class Scenario:
    identification: Identification
    module: ModuleInfo
    components: dict
    directory: Directory
    segments: list
    cycles: dict
    clock: tuple
    users: list
    login: LoginProtection
    faults: list

    @property
    def device_type(self):
        return self.identification.device_type

    @property
    def byte_order(self):
        return self.identification.byte_order

    def record_count(self):
        if self.directory.record_count is not None:
            return self.directory.record_count
        return sum(len(segment.records) for segment in self.segments)

    def directory_mask(self):
        if self.directory.mask is not None:
            return self.directory.mask
        return slot_mask(self.components)

    def header_mask(self, header):
        return data_mask(header, self.components)


def data_mask(header, components):
    """The header's mask, by default every slot that stores data in the records."""
    if header.mask is not None:
        return header.mask
    return slot_mask(c for c in components.values() if c.data_record_size)


def slot_mask(components):
    mask = 0
    for component in components:
        slot = component if isinstance(component, int) else component.slot
        mask |= 1 << slot
    return mask


"""Loading a JSON scenario into the records the simulated instrument serves.

README.md describes the format. Everything not given gets a plain default; masks and counts are
derived from the components and records unless the scenario states them (to simulate an
inconsistent instrument).
"""

import datetime
import json

from . import blocks
from .codec import BIG_ENDIAN, LITTLE_ENDIAN, put_clock
from .model import (CYCLE_SLOTS, FREE_USER_PIN, SLOT_COUNT, USER_SLOTS, Component, Cycle, Directory,
                    Identification, LiveResult, LoginProtection, ModuleInfo, RecordHeader, Scenario, Segment,
                    User, data_mask, slot_mask)


class ScenarioError(ValueError):
    pass


# ---- value parsers -------------------------------------------------------------------------

def parse_int(value, where, low=None, high=None):
    if isinstance(value, str):
        try:
            value = int(value, 0)
        except ValueError:
            raise ScenarioError(f"{where}: '{value}' is not a number") from None
    if isinstance(value, bool) or not isinstance(value, int):
        raise ScenarioError(f"{where}: expected a number, got {value!r}")
    if (low is not None and value < low) or (high is not None and value > high):
        raise ScenarioError(f"{where}: {value} outside {low}..{high}")
    return value


def parse_bytes(entry, where):
    """Bytes from a hex text, a list of numbers, or {"hex"|"bytes", "size", "fill"}.

    "size" pads with "fill" (a byte, or "ramp" for 0, 1, 2, ... modulo 256) or cuts to that size.
    """
    if entry is None:
        return b""
    if isinstance(entry, str):
        return _hex(entry, where)
    if isinstance(entry, list):
        return bytes(parse_int(v, where, 0, 255) for v in entry)
    if not isinstance(entry, dict):
        raise ScenarioError(f"{where}: expected hex text, byte list or object")
    data = b""
    if "hex" in entry:
        data = _hex(entry["hex"], where)
    elif "bytes" in entry:
        data = parse_bytes(entry["bytes"], where)
    if "size" not in entry:
        return data
    size = parse_int(entry["size"], where + ".size", 0, 65535)
    fill = entry.get("fill", 0)
    if fill == "ramp":
        tail = bytes(i & 0xFF for i in range(len(data), size))
    else:
        tail = bytes([parse_int(fill, where + ".fill", 0, 255)]) * max(0, size - len(data))
    return (data + tail)[:size]


def _hex(text, where):
    try:
        return bytes.fromhex(text.replace(" ", "").replace(":", ""))
    except ValueError:
        raise ScenarioError(f"{where}: invalid hex text") from None


def parse_date(value, where):
    """(day, month, year) from "YYYY-MM-DD" or [day, month, year]."""
    if isinstance(value, list) and len(value) == 3:
        return tuple(parse_int(v, where) for v in value)
    if isinstance(value, str):
        try:
            date = datetime.date.fromisoformat(value)
        except ValueError:
            raise ScenarioError(f"{where}: expected YYYY-MM-DD, got '{value}'") from None
        return (date.day, date.month, date.year)
    raise ScenarioError(f"{where}: expected a date")


def parse_clock(value, where):
    """(second, minute, hour, day, month, year) from an ISO date-time or a list in that order.

    The list form allows impossible values (month 13, year 0) to test the receiving side.
    """
    if isinstance(value, list) and len(value) == 6:
        return tuple(parse_int(v, where, 0, 65535) for v in value)
    if isinstance(value, str):
        try:
            moment = datetime.datetime.fromisoformat(value)
        except ValueError:
            raise ScenarioError(f"{where}: expected YYYY-MM-DDTHH:MM:SS, got '{value}'") from None
        return clock_of(moment)
    raise ScenarioError(f"{where}: expected a date-time")


def clock_of(moment):
    return (moment.second, moment.minute, moment.hour, moment.day, moment.month, moment.year)


def _patch(entry, where):
    """{"offset": byte or [bytes] or hex} placed over a block after it was built."""
    result = {}
    for offset, value in (entry or {}).items():
        position = parse_int(offset, where, 0, 127)
        data = bytes([parse_int(value, where, 0, 255)]) if isinstance(value, int) \
            else parse_bytes(value, where)
        if position + len(data) > 128:
            raise ScenarioError(f"{where}: patch at {position} runs past the block")
        result[position] = data
    return result


def _check_keys(entry, allowed, where):
    unknown = set(entry) - set(allowed)
    if unknown:
        raise ScenarioError(f"{where}: unknown keys {sorted(unknown)}")


# ---- sections ------------------------------------------------------------------------------

_ID_KEYS = {
    "serial", "firmware_version", "language", "manufactured", "firmware_updated",
    "module_information_block_size", "component_information_block_size", "component_count",
    "component_availability", "availability_bit_control", "availability_value_control",
    "cycle_information_block_size", "cycle_count_limit", "step_count_limit",
    "module_availability", "byte_order_flag", "bit_controlled_components", "max_alerts",
    "required_program_version", "patch"}


def _identification(entry, device_type, components):
    _check_keys(entry, _ID_KEYS, "identification")
    order = LITTLE_ENDIAN if device_type == 4 else BIG_ENDIAN
    ident = Identification(device_type=device_type, byte_order=order, byte_order_flag=order)
    if device_type != 4:
        ident.component_information_block_size = 21
    numbers = {
        "serial": ("serial", -32768, 65535), "firmware_version": ("software_version", 0, 255),
        "language": ("language", 0, 255),
        "module_information_block_size": ("module_information_block_size", 0, 255),
        "component_information_block_size": ("component_information_block_size", 0, 255),
        "component_count": ("component_count", 0, 255),
        "cycle_information_block_size": ("cycle_information_block_size", 0, 255),
        "cycle_count_limit": ("cycle_count_limit", 0, 255),
        "step_count_limit": ("step_count_limit", 0, 255),
        "module_availability": ("module_availability", 0, 255),
        "byte_order_flag": ("byte_order_flag", 0, 255),
        "bit_controlled_components": ("bit_controlled_components", 0, 255),
        "max_alerts": ("max_alerts", 0, 255),
    }
    for key, (attribute, low, high) in numbers.items():
        if key in entry:
            setattr(ident, attribute, parse_int(entry[key], f"identification.{key}", low, high))
    if "component_count" not in entry:
        ident.component_count = max(components) + 1 if components else 0
    for key in ("manufactured", "firmware_updated"):
        if key in entry:
            setattr(ident, key, parse_date(entry[key], f"identification.{key}"))
    if "component_availability" in entry:
        ident.availability = parse_int(entry["component_availability"],
                                       "identification.component_availability", 0, 2**64 - 1)
    else:
        ident.availability = slot_mask(components)
    if "availability_bit_control" in entry or "availability_value_control" in entry:
        ident.availability_halves = (
            parse_int(entry.get("availability_bit_control", 0), "identification", 0, 2**32 - 1),
            parse_int(entry.get("availability_value_control", 0), "identification", 0, 2**32 - 1))
    if "required_program_version" in entry:
        version = entry["required_program_version"]
        if not (isinstance(version, list) and len(version) == 3):
            raise ScenarioError("identification.required_program_version: expected [major, minor, build]")
        ident.required_program_version = tuple(
            parse_int(v, "identification.required_program_version", 0, 255) for v in version)
    ident.patch = _patch(entry.get("patch"), "identification.patch")
    return ident


def _module(entry):
    _check_keys(entry, {"address", "name", "configuration_name", "last_change", "patch"}, "module")
    module = ModuleInfo()
    if "address" in entry:
        module.address = parse_int(entry["address"], "module.address", 0, 255)
    module.name = str(entry.get("name", module.name))
    module.configuration_name = str(entry.get("configuration_name", module.configuration_name))
    if "last_change" in entry:
        module.last_change = parse_date(entry["last_change"], "module.last_change")
    module.patch = _patch(entry.get("patch"), "module.patch")
    return module


_COMPONENT_KEYS = {
    "slot", "type", "name", "revision", "availability", "control_format", "configuration",
    "configuration_block_size", "extended_configuration", "data_record_size",
    "hardware_capability", "live", "patch"}
_LIVE_FIELDS = ("name", "value", "result", "time", "date", "gps")


def _component(entry, device_type, index):
    where = f"components[{index}]"
    _check_keys(entry, _COMPONENT_KEYS, where)
    slot = parse_int(entry.get("slot", index), where + ".slot", 0, SLOT_COUNT - 1)
    component = Component(slot=slot, component_type=parse_int(entry.get("type", 0), where + ".type", 0, 65535),
                          name=str(entry.get("name", f"C{slot}")))
    component.revision = parse_int(entry.get("revision", 1), where + ".revision", -32768, 65535)
    component.control_format = parse_int(entry.get("control_format", 0), where + ".control_format", 0, 255)
    component.configuration = parse_bytes(entry.get("configuration"), where + ".configuration")
    component.extended_configuration = parse_bytes(entry.get("extended_configuration"),
                                                   where + ".extended_configuration")
    default_availability = 0x80 if "extended_configuration" in entry and device_type != 4 else 0
    component.availability = parse_int(entry.get("availability", default_availability),
                                       where + ".availability", 0, 2**64 - 1)
    size = entry.get("configuration_block_size", len(component.configuration))
    component.configuration_block_size = parse_int(size, where + ".configuration_block_size", 0, 65535)
    component.configuration = component.configuration.ljust(component.configuration_block_size, b"\0")
    component.data_record_size = parse_int(entry.get("data_record_size", 0),
                                           where + ".data_record_size", -2**31, 2**31 - 1)
    component.hardware_capability = parse_int(entry.get("hardware_capability", 0),
                                              where + ".hardware_capability", 0, 2**64 - 1)
    live = entry.get("live", {})
    component.live_count = parse_int(live.get("count", len(live.get("results", []))),
                                     where + ".live.count", 0, 255)
    for result in live.get("results", []):
        items = result.get("items")
        if items is None:
            component.live_results.append(_live_result(result))
        else:
            component.live_results.append([_live_result(item) for item in items])
    component.patch = _patch(entry.get("patch"), where + ".patch")
    return component


def _live_result(entry):
    return LiveResult(**{key: str(entry.get(key, "")) for key in _LIVE_FIELDS})


def _directory(entry):
    _check_keys(entry, {"first_value", "record_count", "third_value", "mask", "patch"}, "directory")
    directory = Directory()
    directory.first_value = parse_int(entry.get("first_value", 0), "directory.first_value", -2**31, 2**32 - 1)
    directory.third_value = parse_int(entry.get("third_value", 0), "directory.third_value", -2**31, 2**32 - 1)
    if "record_count" in entry:
        directory.record_count = parse_int(entry["record_count"], "directory.record_count", 0, 2**32 - 1)
    if "mask" in entry:
        directory.mask = parse_int(entry["mask"], "directory.mask", 0, 2**64 - 1)
    directory.patch = _patch(entry.get("patch"), "directory.patch")
    return directory


def _header(entry, where):
    _check_keys(entry, {"first_value", "mask", "last_byte", "patch"}, where)
    header = RecordHeader()
    header.first_value = parse_int(entry.get("first_value", 0), where + ".first_value", -2**31, 2**32 - 1)
    header.last_byte = parse_int(entry.get("last_byte", 0), where + ".last_byte", 0, 255)
    if "mask" in entry:
        header.mask = parse_int(entry["mask"], where + ".mask", 0, 2**64 - 1)
    header.patch = _patch(entry.get("patch"), where + ".patch")
    return header


class _RecordBuilder:
    """Turns record entries into assembled data records for one header's layout."""

    def __init__(self, device_type, byte_order, components, mask):
        self.device_type = device_type
        self.byte_order = byte_order
        self.layout = [(slot, abs(c.data_record_size)) for slot, c in sorted(components.items())
                       if mask >> slot & 1]

    def build(self, entry, where, clock=None):
        if "hex" in entry:
            _check_keys(entry, {"hex"}, where)
            return _hex(entry["hex"], where + ".hex")
        _check_keys(entry, {"time", "gps", "components"}, where)
        if clock is None:
            clock = parse_clock(entry.get("time", "2024-01-01T00:00:00"), where + ".time")
        data = {}
        for slot_text, value in (entry.get("components") or {}).items():
            slot = parse_int(slot_text, where + ".components", 0, SLOT_COUNT - 1)
            data[slot] = parse_bytes(value, f"{where}.components.{slot}")
        selected = {slot for slot, _ in self.layout}
        stray = set(data) - selected
        if stray:
            raise ScenarioError(f"{where}: data for slots {sorted(stray)} outside the header mask")
        parts = []
        for slot, size in self.layout:
            chunk = data.get(slot, b"")
            if len(chunk) > size:
                raise ScenarioError(f"{where}: slot {slot} data has {len(chunk)} bytes, record size is {size}")
            parts.append(chunk.ljust(size, b"\0"))
        gps = _gps(entry.get("gps"), where + ".gps")
        return blocks.data_record(self.device_type, self.byte_order, clock, gps, b"".join(parts))


def _gps(entry, where):
    if entry is None:
        return None
    _check_keys(entry, {"status", "latitude", "ns", "longitude", "ew", "altitude", "unit", "deviation"}, where)
    return blocks.Gps(status=parse_int(entry.get("status", 1), where + ".status", 0, 255),
                      latitude=float(entry.get("latitude", 0.0)), ns=str(entry.get("ns", "N")),
                      longitude=float(entry.get("longitude", 0.0)), ew=str(entry.get("ew", "E")),
                      altitude=float(entry.get("altitude", 0.0)), unit=str(entry.get("unit", "M")),
                      deviation=float(entry.get("deviation", 0.0)))


def _segment(entry, where, scenario_parts):
    device_type, byte_order, components = scenario_parts
    _check_keys(entry, {"header", "records", "generate"}, where)
    header = _header(entry.get("header", {}), where + ".header")
    builder = _RecordBuilder(device_type, byte_order, components, data_mask(header, components))
    records = [builder.build(r, f"{where}.records[{i}]") for i, r in enumerate(entry.get("records", []))]
    if "generate" in entry:
        records.extend(_generate(entry["generate"], where + ".generate", builder))
    return Segment(header, records)


def _generate(entry, where, builder):
    """`count` records from `template`, time stamps `start` + i * `interval_seconds`."""
    _check_keys(entry, {"count", "start", "interval_seconds", "template"}, where)
    count = parse_int(entry.get("count", 0), where + ".count", 0, 10_000_000)
    second, minute, hour, day, month, year = parse_clock(entry.get("start", "2024-01-01T00:00:00"), where + ".start")
    try:
        start = datetime.datetime(year, month, day, hour, minute, second)
    except ValueError:
        raise ScenarioError(f"{where}.start: not a possible date-time") from None
    step = datetime.timedelta(seconds=parse_int(entry.get("interval_seconds", 600), where + ".interval_seconds", 0))
    body = builder.build(entry.get("template", {}), where + ".template", clock=clock_of(start))
    records = []
    for i in range(count):
        record = bytearray(body)
        put_clock(record, 0, clock_of(start + i * step), builder.byte_order)
        records.append(bytes(record))
    return records


def _cycles(entries):
    cycles = {}
    for i, entry in enumerate(entries):
        where = f"cycles[{i}]"
        _check_keys(entry, {"index", "valid", "name", "interval", "repetitions", "steps"}, where)
        index = parse_int(entry.get("index", i), where + ".index", 0, 255)
        cycles[index] = Cycle(index=index, valid=parse_int(entry.get("valid", 1), where + ".valid", 0, 255),
                              name=str(entry.get("name", f"Cycle {index}")),
                              interval=parse_int(entry.get("interval", 3600), where + ".interval", -2**31, 2**32 - 1),
                              repetitions=parse_int(entry.get("repetitions", 0), where + ".repetitions", -2**31, 2**32 - 1),
                              steps=parse_int(entry.get("steps", 1), where + ".steps", 0, 255))
    if len(cycles) > CYCLE_SLOTS:
        raise ScenarioError(f"cycles: at most {CYCLE_SLOTS} entries")
    return cycles


def _users(entries):
    users = [User() for _ in range(USER_SLOTS)]
    for i, entry in enumerate(entries):
        where = f"users[{i}]"
        _check_keys(entry, {"slot", "name", "pin", "level", "login_trials"}, where)
        slot = parse_int(entry.get("slot", i), where + ".slot", 0, USER_SLOTS - 1)
        users[slot] = User(name=str(entry.get("name", "")),
                           pin=parse_int(entry.get("pin", FREE_USER_PIN), where + ".pin", -32768, 65535),
                           level=parse_int(entry.get("level", 1), where + ".level", 0, 65535),
                           login_trials=parse_int(entry.get("login_trials", 0), where + ".login_trials", -32768, 65535))
    return users


def _login(entry):
    _check_keys(entry, {"required", "commands", "answer_ok", "answer_failed"}, "login")
    login = LoginProtection(required=bool(entry.get("required", True)))
    if "commands" in entry and entry["commands"] != "all":
        login.commands = frozenset(parse_int(c, "login.commands", 0, 255) for c in entry["commands"])
    for key in ("answer_ok", "answer_failed"):
        if key in entry:
            answer = parse_bytes(entry[key], f"login.{key}")
            if not 1 <= len(answer) <= blocks.BLOCK_SIZE:
                raise ScenarioError(f"login.{key}: an answer has 1 to {blocks.BLOCK_SIZE} bytes")
            setattr(login, key, answer)
    return login


_TOP_KEYS = {"device_type", "identification", "module", "components", "directory", "data", "records",
             "generate", "cycles", "clock", "users", "login", "faults", "description"}


def load_scenario(entry):
    """A Scenario from the parsed JSON object; raises ScenarioError with the offending path."""
    from .faults import parse_faults

    if not isinstance(entry, dict):
        raise ScenarioError("scenario: expected a JSON object")
    _check_keys(entry, _TOP_KEYS, "scenario")
    device_type = parse_int(entry.get("device_type", 4), "device_type", 0, 255)
    components = {}
    for index, component_entry in enumerate(entry.get("components", [])):
        component = _component(component_entry, device_type, index)
        if component.slot in components:
            raise ScenarioError(f"components[{index}]: slot {component.slot} given twice")
        components[component.slot] = component
    ident = _identification(entry.get("identification", {}), device_type, components)
    parts = (device_type, ident.byte_order, components)
    segment_entries = list(entry.get("data", []))
    if "records" in entry or "generate" in entry:
        shorthand = {k: entry[k] for k in ("records", "generate") if k in entry}
        segment_entries.insert(0, shorthand)
    segments = [_segment(s, f"data[{i}]", parts) for i, s in enumerate(segment_entries)]
    clock = parse_clock(entry.get("clock", "2024-01-01T00:00:00"), "clock")
    return Scenario(identification=ident, module=_module(entry.get("module", {})), components=components,
                    directory=_directory(entry.get("directory", {})), segments=segments,
                    cycles=_cycles(entry.get("cycles", [])), clock=clock, users=_users(entry.get("users", [])),
                    login=_login(entry["login"]) if "login" in entry else LoginProtection(),
                    faults=parse_faults(entry.get("faults", [])))


def load_scenario_file(path):
    with open(path, encoding="utf-8") as stream:
        try:
            entry = json.load(stream)
        except json.JSONDecodeError as error:
            raise ScenarioError(f"{path}: {error}") from None
    return load_scenario(entry)

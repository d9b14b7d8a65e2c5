"""Fault injection: rules from the scenario that change or withhold the answer to chosen requests.

A rule matches a request by command code ("command"; "data" for data frames; omitted for every
request) and optionally by the n-th occurrence of that command in the run ("occurrence": a number
or a list, counted from 1 across all connections). Every matching rule adds its action to the plan
for that answer, in the order the rules are given.
"""

from dataclasses import dataclass, field

from .framing import encode_frame

# Actions that replace the instrument's own answer; the instrument's state is then left unchanged
# unless the rule says "run_handler": true.
REPLACING = {"silence", "close", "control", "refuse", "data", "raw"}
ACTIONS = REPLACING | {"bad_start", "bad_complement", "bad_sum", "bad_end", "split", "trailing",
                       "close_mid_frame", "delay"}


class FaultError(ValueError):
    pass


@dataclass
class FaultRule:
    action: str
    command: object = None
    occurrences: frozenset = None
    params: dict = field(default_factory=dict)

    def matches(self, command, occurrence):
        if self.command is not None and self.command != command:
            return False
        return self.occurrences is None or occurrence in self.occurrences


@dataclass
class FaultPlan:
    """What to do with one answer; built from the matching rules."""
    names: list = field(default_factory=list)
    run_handler: bool = True
    replacement: object = None
    silence: bool = False
    close_before: bool = False
    delay: float = 0.0
    corruptions: list = field(default_factory=list)
    raw: bytes = None
    trailing: bytes = b""
    split_sizes: list = None
    split_delay: float = 0.0
    close_after: int = None

    def wire_bytes(self, payload, control):
        """The bytes to send for an answer, with every corruption applied."""
        if self.raw is not None:
            frame = bytearray(self.raw)
        else:
            frame = bytearray(encode_frame(payload, control))
            for name, value in self.corruptions:
                _corrupt(frame, name, value)
        return bytes(frame) + self.trailing

    def pieces(self, wire):
        """The writes that carry `wire`: one, or several for a split answer."""
        if not self.split_sizes:
            return [wire]
        pieces, position = [], 0
        for size in self.split_sizes:
            if position >= len(wire):
                break
            pieces.append(wire[position:position + size])
            position += size
        if position < len(wire):
            pieces.append(wire[position:])
        return pieces


def _corrupt(frame, name, value):
    if name == "bad_start":
        frame[0] = value
    elif name == "bad_complement":
        frame[2] ^= value
    elif name == "bad_sum":
        frame[-3] ^= value
    elif name == "bad_end":
        frame[-1] = value


_CORRUPTION_DEFAULTS = {"bad_start": 0x41, "bad_complement": 0x01, "bad_sum": 0x01, "bad_end": 0x00}


def _number(value, where, low, high):
    if isinstance(value, str):
        value = int(value, 0)
    if isinstance(value, bool) or not isinstance(value, int) or not low <= value <= high:
        raise FaultError(f"{where}: expected a number in {low}..{high}, got {value!r}")
    return value


def _hex(value, where):
    if isinstance(value, list):
        return bytes(_number(v, where, 0, 255) for v in value)
    try:
        return bytes.fromhex(str(value).replace(" ", ""))
    except ValueError:
        raise FaultError(f"{where}: invalid hex text") from None


def parse_faults(entries):
    rules = []
    for index, entry in enumerate(entries):
        where = f"faults[{index}]"
        if not isinstance(entry, dict) or entry.get("action") not in ACTIONS:
            raise FaultError(f"{where}: 'action' must be one of {sorted(ACTIONS)}")
        command = entry.get("command")
        if command not in (None, "any", "data"):
            command = _number(command, where + ".command", 0, 255)
        if command == "any":
            command = None
        occurrences = entry.get("occurrence")
        if occurrences is not None:
            values = occurrences if isinstance(occurrences, list) else [occurrences]
            occurrences = frozenset(_number(v, where + ".occurrence", 1, 2**31) for v in values)
        params = {k: v for k, v in entry.items() if k not in ("action", "command", "occurrence")}
        _check_params(entry["action"], params, where)
        rules.append(FaultRule(entry["action"], command, occurrences, params))
    return rules


_PARAMS = {
    "silence": set(), "close": set(), "delay": {"delay_ms"},
    "control": {"code", "data"}, "refuse": {"reason"}, "data": {"hex"}, "raw": {"hex"},
    "bad_start": {"value"}, "bad_complement": {"value"}, "bad_sum": {"value"}, "bad_end": {"value"},
    "split": {"sizes", "delay_ms"}, "trailing": {"hex"}, "close_mid_frame": {"after"},
}


def _check_params(action, params, where):
    unknown = set(params) - _PARAMS[action] - {"run_handler"}
    if unknown:
        raise FaultError(f"{where}: unknown keys {sorted(unknown)} for action '{action}'")
    if action == "control":
        _number(params.get("code"), where + ".code", 0, 255)
    if action in ("data", "raw") and "hex" not in params:
        raise FaultError(f"{where}: action '{action}' needs 'hex'")


class FaultInjector:
    """Counts requests and builds the fault plan for each answer."""

    def __init__(self, rules):
        self.rules = rules
        self._counts = {}
        self._total = 0

    def plan_for(self, command):
        """`command` is the request's code, or "data" for a data frame."""
        self._total += 1
        self._counts[command] = self._counts.get(command, 0) + 1
        plan = FaultPlan()
        for rule in self.rules:
            occurrence = self._total if rule.command is None else self._counts[command]
            if rule.matches(command, occurrence):
                _add(plan, rule)
        return plan


def _add(plan, rule):
    action, params = rule.action, rule.params
    plan.names.append(action)
    if action in REPLACING and not params.get("run_handler", False):
        plan.run_handler = False
    if action == "silence":
        plan.silence = True
    elif action == "close":
        plan.close_before = True
    elif action == "delay":
        plan.delay += params.get("delay_ms", 100) / 1000.0
    elif action == "control":
        plan.replacement = (bytes([params["code"]]) + _hex(params.get("data", ""), "data"), True)
    elif action == "refuse":
        plan.replacement = (bytes([11, _number(params.get("reason", 1), "reason", 0, 255)]), True)
    elif action == "data":
        plan.replacement = (_hex(params["hex"], "hex"), False)
    elif action == "raw":
        plan.raw = _hex(params["hex"], "hex")
    elif action in _CORRUPTION_DEFAULTS:
        plan.corruptions.append((action, _number(params.get("value", _CORRUPTION_DEFAULTS[action]),
                                                 "value", 0, 255)))
    elif action == "split":
        plan.split_sizes = [_number(s, "sizes", 1, 1 << 16) for s in params.get("sizes", [3])]
        plan.split_delay = params.get("delay_ms", 50) / 1000.0
    elif action == "trailing":
        plan.trailing += _hex(params.get("hex", "00FF"), "hex")
    elif action == "close_mid_frame":
        plan.close_after = params.get("after")
        if plan.close_after is None:
            plan.close_after = -1

"""Stand-in for the registration service's client: answers every call the program makes from a
JSON scenario and journals each call.

The scenario file is named by MKESTRA_APP_ADAPTER_SCENARIO and read again on every call, so a test
can change the service's answers between two calls of the program. The journal (JSON lines) is
written to MKESTRA_APP_ADAPTER_JOURNAL when that is set. See ../README.md for the format.

Reservations made through this object last as long as the interpreter: a device reserved here is in
state 3 until it is released, whatever state the scenario gives it (unless the scenario says that the
reservation never reaches state 3).
"""

import json
import os
import time

SCENARIO_VARIABLE = "MKESTRA_APP_ADAPTER_SCENARIO"
JOURNAL_VARIABLE = "MKESTRA_APP_ADAPTER_JOURNAL"

STATE_AVAILABLE = 1
STATE_RESERVED_BY_ME = 3
# Error codes of the service that count as success.
SUCCESS_CODES = (0, 10, 20)

# Exceptions a scenario may ask a call to raise.
RAISABLE = {
    "ValueError": ValueError,
    "RuntimeError": RuntimeError,
    "ConnectionError": ConnectionError,
    "KeyError": KeyError,
    "TimeoutError": TimeoutError,
}


class ServiceDown(ConnectionError):
    """The service does not answer (scenario "service": "down")."""


class ScenarioError(Exception):
    pass


def _journal(entry):
    path = os.environ.get(JOURNAL_VARIABLE)
    if not path:
        return
    entry = {"t": round(time.time(), 6), **entry}
    with open(path, "a", encoding="utf-8") as stream:
        stream.write(json.dumps(entry) + "\n")


def _load_scenario():
    path = os.environ.get(SCENARIO_VARIABLE)
    if not path:
        raise ScenarioError(f"{SCENARIO_VARIABLE} is not set")
    with open(path, encoding="utf-8") as stream:
        scenario = json.load(stream)
    if not isinstance(scenario, dict):
        raise ScenarioError("the scenario is not a JSON object")
    return scenario


def _identity_text(identity):
    return identity.identity if isinstance(identity, App) else identity


class App:
    """The client identity ("application - user - host")."""

    def __init__(self, identity):
        self.identity = identity

    def __repr__(self):
        return f"App({self.identity!r})"


class AppAdapter:
    def __init__(self):
        # Plain attributes the program sets; journalled through __setattr__.
        self.zfd_ip = None
        self.zfd_port = None
        self.device_filter = None
        self.app = None
        self.hide_remote_devices = False
        self._reserved = {}  # device id -> identity text

    def __setattr__(self, name, value):
        object.__setattr__(self, name, value)
        if not name.startswith("_"):
            _journal({"set": name, "value": _jsonable(value)})

    # -- the calls of the program -------------------------------------------------------------

    def get_device_list(self):
        return self._call("get_device_list", [], self._device_list)

    def scan(self):
        return self._call("scan", [], lambda scenario, device: None)

    def get_socket_address(self, identity, dev_id):
        return self._call("get_socket_address", [_identity_text(identity), dev_id],
                          lambda scenario, device: self._reserve(device, _identity_text(identity)),
                          dev_id)

    def get_device_state(self, dev_id):
        return self._call("get_device_state", [dev_id], self._state_answer, dev_id)

    def release_device(self, dev_id):
        return self._call("release_device", [dev_id], self._release, dev_id)

    def start_sign_of_life(self, identity):
        return self._call("start_sign_of_life", [_identity_text(identity)], lambda scenario, device: None)

    def stop_sign_of_life(self):
        return self._call("stop_sign_of_life", [], lambda scenario, device: None)

    # -- answers -----------------------------------------------------------------------------

    def _call(self, name, arguments, answer, dev_id=None):
        entry = {"call": name, "args": arguments}
        try:
            scenario = _load_scenario()
            if scenario.get("service", "up") == "down":
                raise ServiceDown("The registration service does not answer")
            device = _find_device(scenario, dev_id) if dev_id is not None else None
            _raise_when_asked(scenario, device, name)
            result = answer(scenario, device)
        except Exception as error:
            entry["raised"] = type(error).__name__
            entry["message"] = str(error)
            _journal(entry)
            raise
        entry["result"] = _jsonable(result)
        _journal(entry)
        return result

    def _visible(self, scenario, device):
        if self.hide_remote_devices and not device.get("local", True):
            return False
        return _matches_filter(self.device_filter, device)

    def _device_list(self, scenario, device):
        names, ids, states, blockers = [], [], [], []
        for entry in scenario.get("devices", []):
            if not self._visible(scenario, entry):
                continue
            names.append(entry.get("name", entry["id"]))
            ids.append(entry["id"])
            states.append(self._state_of(entry))
            blocker = entry.get("blocker", ["False", "", "", ""])
            blockers.append(tuple(blocker))
        return (names, ids, states, blockers)

    def _state_of(self, device):
        if device is None:
            return 0
        if device["id"] in self._reserved and not device.get("never_reserved", False):
            return STATE_RESERVED_BY_ME
        return device.get("state", STATE_AVAILABLE)

    def _state_answer(self, scenario, device):
        return self._state_of(device)

    def _reserve(self, device, identity):
        if device is None:
            return {"error_code": 40, "error": "Unknown device", "active": False, "ip": "",
                    "port": 0, "family": 0, "type": 0, "name": "", "serial_number": 0, "host": ""}
        socket = device.get("socket", {})
        answer = {
            "error_code": 0,
            "error": "",
            "active": device.get("active", True),
            "ip": socket.get("ip", "127.0.0.1"),
            "port": socket.get("port", 0),
            "family": device.get("family", 5),
            "type": device.get("type", 1),
            "name": device.get("name", device["id"]),
            "serial_number": device.get("serial_number", 0),
            "host": device.get("host", ""),
        }
        if self._state_of(device) not in (STATE_AVAILABLE, STATE_RESERVED_BY_ME):
            answer.update(error_code=30, error="The device is reserved by another client", active=False)
        answer.update(device.get("reserve", {}))
        if answer["error_code"] in SUCCESS_CODES:
            self._reserved[device["id"]] = identity
        return answer

    def _release(self, scenario, device):
        answer = {"error_code": 0, "error": ""}
        if device is not None:
            answer.update(device.get("release", {}))
            if answer["error_code"] in SUCCESS_CODES:
                self._reserved.pop(device["id"], None)
        else:
            answer = {"error_code": 40, "error": "Unknown device"}
        return answer


def _find_device(scenario, dev_id):
    for device in scenario.get("devices", []):
        if device.get("id") == dev_id:
            return device
    return None


def _raise_when_asked(scenario, device, call):
    """A device's "raises": {"get_socket_address": ["ValueError", "text"]}; the scenario's own
    "raises" applies to every device."""
    for source in (scenario, device or {}):
        rule = source.get("raises", {}).get(call)
        if rule:
            kind, message = rule[0], rule[1] if len(rule) > 1 else ""
            if kind not in RAISABLE:
                raise ScenarioError(f"cannot raise {kind}")
            raise RAISABLE[kind](message)


def _matches_filter(device_filter, device):
    if not device_filter:
        return True
    for rule in device_filter:
        if rule.get("family") != device.get("family", 5):
            continue
        types = rule.get("type")
        if types is None or device.get("type", 1) in types:
            return True
    return False


def _jsonable(value):
    if isinstance(value, App):
        return {"App": value.identity}
    if isinstance(value, range):
        return list(value)
    if isinstance(value, (list, tuple)):
        return [_jsonable(item) for item in value]
    if isinstance(value, dict):
        return {str(key): _jsonable(item) for key, item in value.items()}
    if value is None or isinstance(value, (bool, int, float, str)):
        return value
    return repr(value)


app_adapter = AppAdapter()

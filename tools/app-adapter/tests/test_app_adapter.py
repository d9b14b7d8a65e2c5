import json
import os
import tempfile
import unittest
from unittest import mock

from app_adapter import app_adapter as module
from app_adapter.app_adapter import App, AppAdapter

FILTER = [{"family": 5, "type": list(range(1, 16))}, {"family": 6, "type": list(range(1, 32))}]


def device(dev_id, **fields):
    return {"id": dev_id, "name": dev_id.split(".")[0], "family": 5, "type": 4, **fields}


class AdapterTest(unittest.TestCase):
    def setUp(self):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        self.scenario_path = os.path.join(folder.name, "scenario.json")
        self.journal_path = os.path.join(folder.name, "journal.jsonl")
        patcher = mock.patch.dict(os.environ, {module.SCENARIO_VARIABLE: self.scenario_path,
                                               module.JOURNAL_VARIABLE: self.journal_path})
        patcher.start()
        self.addCleanup(patcher.stop)
        self.adapter = AppAdapter()

    def write(self, scenario):
        with open(self.scenario_path, "w", encoding="utf-8") as stream:
            json.dump(scenario, stream)

    def journal(self):
        with open(self.journal_path, encoding="utf-8") as stream:
            return [json.loads(line) for line in stream]

    def calls(self):
        return [entry for entry in self.journal() if "call" in entry]


class DeviceListTest(AdapterTest):
    def test_lists_are_parallel_and_in_scenario_order(self):
        self.write({"devices": [
            device("ABC.1.2", state=1),
            device("XYZ.9", state="2", blocker=["True", "viewer", "pc7", "anna"]),
        ]})
        names, ids, states, blockers = self.adapter.get_device_list()
        self.assertEqual(names, ["ABC", "XYZ"])
        self.assertEqual(ids, ["ABC.1.2", "XYZ.9"])
        self.assertEqual([int(state) for state in states], [1, 2])
        self.assertEqual(blockers, [("False", "", "", ""), ("True", "viewer", "pc7", "anna")])

    def test_filter_and_hidden_remote_devices_leave_devices_out(self):
        self.write({"devices": [
            device("A", family=5, type=15),
            device("B", family=5, type=16),
            device("C", family=6, type=31, local=False),
            device("D", family=7, type=1),
        ]})
        self.adapter.device_filter = FILTER
        self.assertEqual(self.adapter.get_device_list()[1], ["A", "C"])
        self.adapter.hide_remote_devices = True
        self.assertEqual(self.adapter.get_device_list()[1], ["A"])

    def test_scenario_is_read_again_on_every_call(self):
        self.write({"devices": [device("A")]})
        self.assertEqual(self.adapter.get_device_list()[1], ["A"])
        self.write({"devices": []})
        self.assertEqual(self.adapter.get_device_list()[1], [])

    def test_service_down_raises_on_every_call_and_is_journalled(self):
        self.write({"service": "down", "devices": [device("A")]})
        for call in (self.adapter.get_device_list, self.adapter.scan,
                     lambda: self.adapter.get_socket_address("me", "A"),
                     lambda: self.adapter.release_device("A")):
            with self.assertRaises(ConnectionError):
                call()
        self.assertEqual([entry["raised"] for entry in self.calls()], ["ServiceDown"] * 4)


class ReservationTest(AdapterTest):
    def test_reserve_then_release_moves_the_state_3_and_back(self):
        self.write({"devices": [device("A.1", socket={"ip": "127.0.0.1", "port": 50123},
                                       serial_number=17, host="pc7")]})
        answer = self.adapter.get_socket_address("viewer - anna - pc7", "A.1")
        self.assertEqual(answer["error_code"], 0)
        self.assertTrue(answer["active"])
        self.assertEqual((answer["ip"], answer["port"], answer["serial_number"], answer["host"]),
                         ("127.0.0.1", 50123, 17, "pc7"))
        self.assertEqual(self.adapter.get_device_state("A.1"), 3)
        self.assertEqual(self.adapter.get_device_list()[2], [3])
        self.assertEqual(self.adapter.release_device("A.1"), {"error_code": 0, "error": ""})
        self.assertEqual(self.adapter.get_device_state("A.1"), 1)
        self.assertEqual([(entry["call"], entry["args"]) for entry in self.calls()], [
            ("get_socket_address", ["viewer - anna - pc7", "A.1"]),
            ("get_device_state", ["A.1"]),
            ("get_device_list", []),
            ("release_device", ["A.1"]),
            ("get_device_state", ["A.1"]),
        ])

    def test_identity_object_is_journalled_as_its_text(self):
        self.write({"devices": [device("A")]})
        self.adapter.get_socket_address(App("me - u - h"), "A")
        self.assertEqual(self.calls()[0]["args"], ["me - u - h", "A"])

    def test_answers_the_scenario_asks_for(self):
        cases = [
            ("code 10 still reserves", {"reserve": {"error_code": 10, "error": "again"}}, 10, 3),
            ("code 20 still reserves", {"reserve": {"error_code": 20, "error": ""}}, 20, 3),
            ("refusal", {"reserve": {"error_code": 55, "error": "busy"}}, 55, 1),
            ("reserved elsewhere", {"state": 2}, 30, 2),
            ("never reaches 3", {"never_reserved": True}, 0, 1),
        ]
        for name, fields, code, state in cases:
            with self.subTest(name):
                self.adapter = AppAdapter()
                self.write({"devices": [device("A", **fields)]})
                self.assertEqual(self.adapter.get_socket_address("me", "A")["error_code"], code)
                self.assertEqual(self.adapter.get_device_state("A"), state)

    def test_unknown_device_is_an_error_and_state_0(self):
        self.write({"devices": []})
        self.assertEqual(self.adapter.get_socket_address("me", "nope")["error_code"], 40)
        self.assertEqual(self.adapter.get_device_state("nope"), 0)
        self.assertEqual(self.adapter.release_device("nope")["error_code"], 40)

    def test_raises_what_the_scenario_names(self):
        self.write({"raises": {"scan": ["RuntimeError", "scan failed"]},
                    "devices": [device("A", raises={"get_socket_address": ["ValueError", "bad id"]})]})
        with self.assertRaisesRegex(ValueError, "bad id"):
            self.adapter.get_socket_address("me", "A")
        with self.assertRaisesRegex(RuntimeError, "scan failed"):
            self.adapter.scan()
        self.assertEqual([(entry["raised"], entry["message"]) for entry in self.calls()],
                         [("ValueError", "bad id"), ("RuntimeError", "scan failed")])
        self.assertEqual(self.adapter.get_device_state("A"), 1)


class SettingsTest(AdapterTest):
    def test_attributes_and_sign_of_life_are_journalled(self):
        self.write({})
        self.adapter.zfd_ip = "[::1]"
        self.adapter.zfd_port = 8008
        self.adapter.device_filter = [{"family": 5, "type": range(1, 3)}]
        self.adapter.app = App("viewer - anna - pc7")
        self.adapter.start_sign_of_life("viewer - anna - pc7")
        self.adapter.stop_sign_of_life()
        entries = [entry for entry in self.journal() if "set" in entry or "call" in entry]
        self.assertEqual([entry.get("set") or entry.get("call") for entry in entries][-6:],
                         ["zfd_ip", "zfd_port", "device_filter", "app", "start_sign_of_life",
                          "stop_sign_of_life"])
        self.assertEqual(entries[-4]["value"], [{"family": 5, "type": [1, 2]}])
        self.assertEqual(entries[-3]["value"], {"App": "viewer - anna - pc7"})

    def test_the_package_exports_the_object_and_the_class(self):
        from app_adapter.app_adapter import app_adapter
        self.assertIsInstance(app_adapter, AppAdapter)
        self.assertEqual(App("x").identity, "x")


if __name__ == "__main__":
    unittest.main()

import os
import signal
import socket
import subprocess
import sys
import tempfile
import unittest

from tests.support import SIMULATOR, Simulator

SCENARIO = {"device_type": 4}


def ipv6_loopback_available():
    try:
        with socket.socket(socket.AF_INET6, socket.SOCK_STREAM) as probe:
            probe.bind(("::1", 0))
        return True
    except OSError:
        return False


class LifecycleTest(unittest.TestCase):
    def test_exits_by_itself_when_idle(self):
        sim = Simulator(SCENARIO, idle_timeout=0.5)
        try:
            self.assertEqual(sim.process.wait(5), 0)
            self.assertFalse(os.path.exists(sim.port_file))
            self.assertEqual(sim.journal()[-1]["reason"], "idle")
        finally:
            sim.stop()

    def test_exits_on_sigterm_and_sigint(self):
        for number in (signal.SIGTERM, signal.SIGINT):
            with self.subTest(signal=number.name):
                sim = Simulator(SCENARIO)
                try:
                    with sim.connect() as link:
                        link.exchange([17])
                        sim.process.send_signal(number)
                        self.assertEqual(sim.process.wait(5), 0)
                finally:
                    sim.stop()

    def test_serves_one_connection_at_a_time_and_accepts_the_next(self):
        with Simulator(SCENARIO) as sim:
            first = sim.connect()
            second = sim.connect()
            first.exchange([17])
            second.send([17])
            self.assertIsNone(second.answer(timeout=0.3))
            first.close()
            self.assertEqual(second.answer().payload[0], 0x33)
            second.close()

    @unittest.skipUnless(ipv6_loopback_available(), "no IPv6 loopback")
    def test_listens_on_both_loopback_addresses_with_one_port(self):
        with Simulator(SCENARIO, hosts=("both",)) as sim:
            for host in ("127.0.0.1", "::1"):
                with self.subTest(host=host), sim.connect(host) as link:
                    self.assertEqual(link.exchange([17]).payload[0], 0x33)

    def test_bad_scenario_is_refused_with_a_message(self):
        cases = [('{"device_type": 4, "components": [{"slot": 70}]}', "slot"),
                 ('{"device_type": 4, "colour": 1}', "unknown keys"),
                 ('{"device_type": ', "scenario.json")]
        for text, expected in cases:
            with self.subTest(expected=expected), tempfile.TemporaryDirectory() as folder:
                path = os.path.join(folder, "scenario.json")
                with open(path, "w", encoding="utf-8") as stream:
                    stream.write(text)
                result = subprocess.run([sys.executable, SIMULATOR, "--scenario", path], capture_output=True,
                                        text=True, timeout=10)
                self.assertEqual(result.returncode, 2)
                self.assertIn(expected, result.stderr)

    def test_only_loopback_hosts_are_accepted(self):
        result = subprocess.run([sys.executable, SIMULATOR, "--scenario", "x.json", "--host", "0.0.0.0"],
                                capture_output=True, text=True, timeout=10)
        self.assertEqual(result.returncode, 2)
        self.assertIn("--host", result.stderr)


class BulkScenarioTest(unittest.TestCase):
    def test_generated_records_step_by_the_interval(self):
        with Simulator("bulk_20000.json", journal=False) as sim, sim.connect() as link:
            directory = link.exchange([20]).payload
            self.assertEqual(int.from_bytes(directory[5:9], "little"), 20000)
            link.exchange([14])
            stamps = [link.exchange([15]).payload[1:8] for _ in range(3)]
        self.assertEqual([s[2] for s in stamps], [0, 0, 0])
        self.assertEqual([s[1] for s in stamps], [0, 10, 20])


if __name__ == "__main__":
    unittest.main()

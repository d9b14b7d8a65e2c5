import time
import unittest

from instsim.framing import FramingError, encode_frame
from tests.support import Simulator

BASE = {"device_type": 4, "components": [{"slot": 0, "type": 2, "name": "A", "data_record_size": 4}],
        "records": [{"time": "2024-01-01T00:00:00"}, {"time": "2024-01-01T01:00:00"}]}


def scenario_with(*faults):
    return dict(BASE, faults=list(faults))


def normal_answer(payload):
    """The frame the simulator sends for request `payload` without faults."""
    with Simulator(BASE, journal=False) as sim, sim.connect() as link:
        link.send(payload)
        return link.raw_bytes(134)


class CorruptedFrameTest(unittest.TestCase):
    def test_each_corruption_changes_exactly_its_byte(self):
        good = normal_answer([17])
        cases = [("bad_start", 0, 0x41), ("bad_complement", 2, good[2] ^ 1),
                 ("bad_sum", len(good) - 3, good[-3] ^ 1), ("bad_end", len(good) - 1, 0)]
        for action, position, value in cases:
            with self.subTest(action), Simulator(scenario_with({"command": 17, "action": action})) as sim, \
                    sim.connect() as link:
                link.send([17])
                wire = link.raw_bytes(len(good))
                expected = bytearray(good)
                expected[position] = value
                self.assertEqual(wire, bytes(expected))

    def test_trailing_bytes_follow_the_frame(self):
        with Simulator(scenario_with({"command": 17, "action": "trailing", "hex": "DEADBEEF"})) as sim, \
                sim.connect() as link:
            frame = link.exchange([17])
            self.assertEqual(frame.payload[0], 0x33)
            trailing = link.answer()
            self.assertIsInstance(trailing, FramingError)
            self.assertEqual(trailing.raw, bytes.fromhex("DEADBEEF"))

    def test_raw_bytes_replace_the_answer(self):
        with Simulator(scenario_with({"command": 17, "action": "raw", "hex": "4201"})) as sim, sim.connect() as link:
            link.send([17])
            self.assertEqual(link.raw_bytes(2), bytes.fromhex("4201"))


class ReplacedAnswerTest(unittest.TestCase):
    def test_control_answers_in_place_of_the_normal_answer(self):
        codes = [231, 232, 240, 29, 24, 27, 28]
        faults = [{"command": 17, "occurrence": i + 1, "action": "control", "code": code}
                  for i, code in enumerate(codes)]
        with Simulator(scenario_with(*faults)) as sim, sim.connect() as link:
            for code in codes:
                with self.subTest(code=code):
                    frame = link.exchange([17])
                    self.assertEqual((frame.control, frame.payload), (True, bytes([code])))
            self.assertEqual(link.exchange([17]).payload[0], 0x33)

    def test_refusal_with_reason(self):
        with Simulator(scenario_with({"command": 20, "action": "refuse", "reason": 1})) as sim, sim.connect() as link:
            frame = link.exchange([20])
            self.assertEqual((frame.control, frame.payload), (True, bytes([11, 1])))

    def test_unexpected_data_block(self):
        with Simulator(scenario_with({"command": 15, "action": "data", "hex": "77" * 128})) as sim, \
                sim.connect() as link:
            link.exchange([14])
            frame = link.exchange([15])
            self.assertEqual((frame.control, frame.payload[0], len(frame.payload)), (False, 0x77, 128))

    def test_replaced_answer_leaves_the_record_stream_where_it_was(self):
        with Simulator(scenario_with({"command": 15, "occurrence": 2, "action": "silence"})) as sim, \
                sim.connect() as link:
            link.exchange([14])
            first = link.exchange([15]).payload
            link.send([15])
            self.assertIsNone(link.answer(timeout=0.3))
            second = link.exchange([15]).payload
            self.assertEqual((first[0], second[0]), (0x55, 0x55))
            self.assertNotEqual(first[3], second[3])
            self.assertEqual(link.exchange([15]).payload, bytes([25]))


class DeliveryFaultTest(unittest.TestCase):
    def test_silence_then_normal_service(self):
        with Simulator(scenario_with({"command": 17, "occurrence": 1, "action": "silence"})) as sim, \
                sim.connect() as link:
            link.send([17])
            self.assertIsNone(link.answer(timeout=0.3))
            self.assertEqual(link.exchange([17]).payload[0], 0x33)

    def test_split_answer_arrives_in_pieces_with_delays(self):
        fault = {"command": 17, "action": "split", "sizes": [1, 2, 60], "delay_ms": 100}
        with Simulator(scenario_with(fault)) as sim, sim.connect() as link:
            link.send([17])
            started = time.monotonic()
            pieces = []
            total = 0
            while total < 134:
                chunk = link.sock.recv(200)
                self.assertTrue(chunk)
                pieces.append((round(time.monotonic() - started, 2), chunk))
                total += len(chunk)
            self.assertEqual([len(chunk) for _, chunk in pieces], [1, 2, 60, 71])
            self.assertGreaterEqual(pieces[-1][0], 0.25)
            self.assertEqual(b"".join(c for _, c in pieces)[3], 0x33)

    def test_close_mid_frame_and_reconnect(self):
        fault = {"command": 17, "occurrence": 1, "action": "close_mid_frame", "after": 10}
        with Simulator(scenario_with(fault)) as sim:
            with sim.connect() as link:
                link.send([17])
                self.assertEqual(len(link.raw_bytes(134)), 10)
            with sim.connect() as link:
                self.assertEqual(link.exchange([17]).payload[0], 0x33)

    def test_close_without_answer(self):
        with Simulator(scenario_with({"command": 20, "action": "close"})) as sim, sim.connect() as link:
            link.send([20])
            self.assertEqual(link.raw_bytes(10), b"")

    def test_delay_before_answer(self):
        with Simulator(scenario_with({"command": 17, "action": "delay", "delay_ms": 300})) as sim, \
                sim.connect() as link:
            started = time.monotonic()
            link.exchange([17])
            self.assertGreaterEqual(time.monotonic() - started, 0.29)


class MatchingTest(unittest.TestCase):
    def test_occurrence_list_and_global_rule(self):
        faults = [{"command": 20, "occurrence": [2, 3], "action": "refuse", "reason": 9},
                  {"occurrence": 6, "action": "control", "code": 240}]
        with Simulator(scenario_with(*faults)) as sim, sim.connect() as link:
            answers = [link.exchange([20]).payload[:2] for _ in range(4)] + \
                      [link.exchange([17]).payload[:1] for _ in range(3)]
        self.assertEqual(answers, [b"\xc3\x00", b"\x0b\x09", b"\x0b\x09", b"\xc3\x00", b"\x33", b"\xf0", b"\x33"])

    def test_faults_combine(self):
        faults = [{"command": 17, "action": "bad_sum"}, {"command": 17, "action": "trailing", "hex": "00"}]
        with Simulator(scenario_with(*faults)) as sim, sim.connect() as link:
            link.send([17])
            frame = link.answer()
            self.assertEqual(frame.error, "sum")
            self.assertIsInstance(link.answer(), FramingError)

    def test_invalid_fault_is_rejected_at_start(self):
        with self.assertRaises(RuntimeError) as raised:
            Simulator(scenario_with({"command": 17, "action": "explode"}))
        self.assertIn("action", str(raised.exception))


if __name__ == "__main__":
    unittest.main()

import unittest

from instsim.framing import FrameReader, FramingError, encode_frame
from tests.support import Simulator

MINIMAL = {"device_type": 4, "components": [{"slot": 0, "type": 2, "name": "A", "data_record_size": 4}]}


class FrameCodingTest(unittest.TestCase):
    def test_frame_bytes(self):
        cases = [
            (bytes([0x11]), True, bytes.fromhex("42807F11110045")),
            (bytes([0x11]), False, bytes.fromhex("4200FF11110045")),
            (bytes(range(128)), False, bytes([0x42, 0x7F, 0x80])),
            (bytes(range(128)), True, bytes([0x42, 0xFF, 0x00])),
        ]
        for payload, control, expected in cases:
            with self.subTest(payload=payload[:4], control=control):
                frame = encode_frame(payload, control)
                self.assertEqual(frame[:len(expected)], expected)
                self.assertEqual(len(frame), len(payload) + 6)

    def test_payload_length_is_limited(self):
        for payload in (b"", bytes(129)):
            with self.assertRaises(ValueError):
                encode_frame(payload, True)

    def test_reader_cuts_frames_from_a_stream_fed_byte_by_byte(self):
        stream = encode_frame(b"\x11", True) + encode_frame(bytes(range(128)), False)
        reader = FrameReader()
        frames = []
        for byte in stream:
            reader.feed(bytes([byte]))
            frames.extend(reader.items())
        self.assertEqual([(f.control, f.payload) for f in frames], [(True, b"\x11"), (False, bytes(range(128)))])

    def test_reader_reports_damage(self):
        good = encode_frame(b"\x11\x22", True)
        cases = [
            ("garbage before a frame", b"\x00\x01" + good, ["start byte", ""]),
            ("wrong complement", b"\x42\x81\x00" + good, ["complement", ""]),
            ("wrong sum", good[:-3] + b"\x00\x00" + good[-1:], ["sum"]),
            ("wrong end byte", good[:-1] + b"\x46", ["end byte"]),
        ]
        for name, stream, expected in cases:
            with self.subTest(name):
                reader = FrameReader()
                reader.feed(stream)
                results = [item.reason if isinstance(item, FramingError) else item.error for item in reader.items()]
                self.assertEqual(results, expected)


class ServerFramingTest(unittest.TestCase):
    def test_raw_control_request_is_parsed_and_answered(self):
        with Simulator(MINIMAL) as sim, sim.connect() as link:
            link.sock.sendall(bytes.fromhex("42807F11110045"))
            frame = link.answer()
            self.assertFalse(frame.control)
            self.assertEqual(len(frame.payload), 128)
            self.assertEqual(frame.payload[0], 0x33)
            self.assertEqual(frame.payload[1], 4)

    def test_request_split_over_writes_and_preceded_by_garbage(self):
        with Simulator(MINIMAL) as sim, sim.connect() as link:
            link.sock.sendall(b"\x00\xff\x42")
            link.sock.sendall(b"\x80\x7f\x11")
            link.sock.sendall(b"\x11\x00\x45")
            self.assertEqual(link.answer().payload[0], 0x33)

    def test_damaged_request_is_answered_with_frame_error(self):
        with Simulator(MINIMAL) as sim, sim.connect() as link:
            link.sock.sendall(bytes.fromhex("42807F11120045"))
            frame = link.answer()
            self.assertEqual((frame.control, frame.payload), (True, bytes([231])))
            link.sock.sendall(bytes.fromhex("42807F11110046"))
            self.assertEqual(link.answer().payload, bytes([231]))
            self.assertEqual(link.exchange([17]).payload[0], 0x33)


if __name__ == "__main__":
    unittest.main()

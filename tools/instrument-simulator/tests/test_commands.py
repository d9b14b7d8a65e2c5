import struct
import unittest

from tests.support import Simulator

ACK = bytes([10])

TYPE4 = {
    "device_type": 4,
    "identification": {"serial": -2, "required_program_version": [4, 0, 30], "cycle_count_limit": 4},
    "components": [{"slot": 0, "type": 2, "name": "RN-1", "data_record_size": 14,
                    "configuration": {"size": 300, "fill": "ramp"},
                    "live": {"count": 2, "results": [
                        {"name": "Radon", "value": "123", "result": "Bq/m3", "time": "12:00:00",
                         "date": "01.02.2024", "gps": "51\u00b0N"},
                        {"items": [{"value": "1"}, {"value": "2"}]}]}},
                   {"slot": 3, "type": 4, "name": "NOCFG", "data_record_size": 2}],
    "cycles": [{"index": 0, "name": "Standard", "interval": 3600, "repetitions": 5, "steps": 2},
               {"index": 2, "valid": 0, "name": "Off"}],
    "records": [{"time": "2024-01-01T00:00:00"}],
}

TYPE2 = {
    "device_type": 2,
    "components": [{"slot": 1, "type": 2, "name": "RN", "data_record_size": 14,
                    "configuration": {"size": 20, "fill": 9}, "extended_configuration": {"size": 20, "fill": 8}}],
}


class IdentificationTest(unittest.TestCase):
    def test_program_version_check(self):
        with Simulator(TYPE4) as sim, sim.connect() as link:
            cases = [([12, 4, 0, 34], 10), ([12, 4, 0, 29], 27), ([12, 255, 255, 255], 10)]
            for request, code in cases:
                with self.subTest(request=request):
                    self.assertEqual(link.exchange(request).payload[0], code)
            answer = link.exchange([12, 4, 0, 34]).payload
            self.assertEqual((len(answer), answer[1], struct.unpack_from("<h", answer, 3)[0]), (128, 4, -2))

    def test_module_and_component_information(self):
        with Simulator(TYPE4) as sim, sim.connect() as link:
            info = link.exchange([1])
            self.assertEqual((info.control, info.payload[0], info.payload[6:16]), (True, 10, b"Simulator\0"))
            component = link.exchange([3, 0]).payload
            self.assertEqual((component[0], component[20:25]), (10, b"RN-1\0"))
            empty = link.exchange([3, 7]).payload
            self.assertEqual((empty[0], empty[3:5], empty[20:22]), (10, b"\0\0", b"?\0"))

    def test_cyrillic_texts_use_the_instrument_mapping(self):
        scenario = {"device_type": 4, "identification": {"language": 2},
                    "module": {"name": "\u041f\u043e\u0434\u0432\u0430\u043b 1"}}
        with Simulator(scenario) as sim, sim.connect() as link:
            name = link.exchange([27]).payload[6:15]
        self.assertEqual(name, bytes([0xCF, 0xEE, 0xE4, 0xE2, 0xE0, 0xEB]) + b" 1\0")


class ConfigurationTest(unittest.TestCase):
    def test_type4_read_in_128_byte_chunks_ending_with_21(self):
        with Simulator(TYPE4) as sim, sim.connect() as link:
            self.assertEqual(link.exchange([36, 0]).payload, ACK)
            chunks = []
            while True:
                frame = link.exchange([37])
                if frame.control:
                    self.assertEqual(frame.payload, bytes([21]))
                    break
                chunks.append(frame.payload)
            self.assertEqual([len(c) for c in chunks], [128, 128, 44])
            self.assertEqual(b"".join(chunks), bytes(i & 0xFF for i in range(300)))
            self.assertEqual(link.exchange([36, 3]).payload, ACK)
            self.assertEqual(link.exchange([37]).payload, bytes([21]))
            self.assertEqual(link.exchange([36, 9]).payload, bytes([11, 3]))

    def test_type4_write_complete_and_incomplete(self):
        with Simulator(TYPE4) as sim, sim.connect() as link:
            self.assertEqual(link.exchange([34, 0, 200, 0]).payload, ACK)
            self.assertEqual(link.exchange(bytes([0xEE]) * 128, control=False).payload, ACK)
            self.assertEqual(link.exchange(bytes([0xEE]) * 72, control=False).payload, ACK)
            self.assertEqual(link.exchange([35]).payload, ACK)
            self.assertEqual(link.exchange([38, 0]).payload[1:128], bytes([0xEE]) * 127)
            self.assertEqual(link.exchange([34, 0, 200, 0]).payload, ACK)
            link.exchange(bytes(100), control=False)
            self.assertEqual(link.exchange([35]).payload, bytes([28]))
            self.assertEqual(link.exchange([35]).payload, bytes([11, 2]))

    def test_older_types_read_and_write_with_extended_block(self):
        with Simulator(TYPE2) as sim, sim.connect() as link:
            read = link.exchange([4, 1]).payload
            self.assertEqual((len(read), read[0], read[1:21], read[21]), (128, 10, bytes([9]) * 20, 0))
            self.assertEqual(link.exchange([29, 1]).payload[1:21], bytes([8]) * 20)
            self.assertEqual(link.exchange(bytes([5, 1]) + bytes([1]) * 20).payload, ACK)
            self.assertEqual(link.exchange(bytes([30, 1]) + bytes([2]) * 126).payload, ACK)
            self.assertEqual(link.exchange([18, 1]).payload[:22], bytes([0x5A]) + bytes([1]) * 20 + b"\0")
            self.assertEqual(link.exchange([31, 1]).payload[:21], bytes([0x3C]) + bytes([2]) * 20)
            self.assertEqual(link.exchange([4, 0]).payload, bytes([11, 3]))
            self.assertEqual(link.exchange([34, 1, 0, 20]).payload, bytes([11, 2]))


class MeasurementTest(unittest.TestCase):
    def test_cycle_list_entries(self):
        with Simulator(TYPE4) as sim, sim.connect() as link:
            cycle = link.exchange([6, 0]).payload
            self.assertEqual((cycle[0], cycle[1], cycle[2:11]), (10, 1, b"Standard\0"))
            self.assertEqual(struct.unpack_from("<iBi", cycle, 19), (3600, 2, 5))
            self.assertEqual(link.exchange([6, 1]).payload, bytes([24]))
            self.assertEqual(link.exchange([6, 2]).payload[1], 0)

    def test_start_cycle_refusals_and_stop(self):
        with Simulator(TYPE4) as sim, sim.connect() as link:
            cases = [([21, 9], bytes([11, 6])), ([21, 1], bytes([11, 7])), ([21, 2], bytes([11, 7])),
                     ([21, 0], ACK), ([21, 0], bytes([11, 5])), ([22], ACK), ([21, 0], ACK)]
            for request, answer in cases:
                with self.subTest(request=request):
                    self.assertEqual(link.exchange(request).payload, answer)

    def test_clear_memory_empties_the_directory(self):
        with Simulator(TYPE4) as sim, sim.connect() as link:
            self.assertEqual(struct.unpack_from("<I", link.exchange([20]).payload, 5)[0], 1)
            self.assertEqual(link.exchange([13]).payload, ACK)
            self.assertEqual(struct.unpack_from("<I", link.exchange([20]).payload, 5)[0], 0)
            link.exchange([14])
            self.assertEqual(link.exchange([15]).payload, bytes([25]))
            self.assertEqual(link.exchange([23]).payload, ACK)

    def test_clock_is_taken_in_the_module_byte_order(self):
        with Simulator(TYPE4) as sim, sim.connect() as link:
            request = bytes.fromhex("103A3B171F0CE807")
            self.assertEqual(link.exchange(request).payload, ACK)
            entry = [e for e in sim.journal() if e.get("code") == 16 and e["dir"] == "rx"][0]
        self.assertEqual(entry["info"]["clock"], [58, 59, 23, 31, 12, 2024])

    def test_live_result_answers(self):
        with Simulator(TYPE4) as sim, sim.connect() as link:
            first = link.exchange([26, 0, 0, 0])
            payload = first.payload
            self.assertEqual((first.control, len(payload), payload[0]), (False, 128, 2))
            self.assertEqual([payload[p:p + n].split(b"\0")[0] for p, n in ((1, 17), (18, 17), (35, 17),
                                                                              (52, 17), (69, 17), (86, 41))],
                             [b"Radon", b"123", b"Bq/m3", b"12:00:00", b"01.02.2024", b"51\xf8N"])
            self.assertEqual(link.exchange([26, 0, 1, 1]).payload[18:20], b"2\0")
            self.assertEqual(link.exchange([26, 9, 0, 0]).payload, bytes(128))

    def test_unknown_command_is_refused(self):
        with Simulator(TYPE4) as sim, sim.connect() as link:
            self.assertEqual(link.exchange([99]).payload, bytes([11, 2]))
            for short_request in ([19], [28, 0, 0, 0], [16, 1, 2]):
                with self.subTest(request=short_request):
                    self.assertEqual(link.exchange(short_request).payload, bytes([11, 2]))


if __name__ == "__main__":
    unittest.main()

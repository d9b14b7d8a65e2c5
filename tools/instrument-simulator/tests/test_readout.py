import struct
import unittest

from tests.support import Simulator

END_OF_RECORDS = 25


def read_out(link, period=None, year_order="<"):
    """The read-out sequence as the program runs it; returns the blocks in file order."""
    blocks = []

    def take(request, expected_id):
        frame = link.exchange(request)
        if frame.control or frame.payload[0] != expected_id:
            raise AssertionError(f"request {request}: unexpected answer {frame.payload[:2].hex()}")
        blocks.append(frame.payload)
        return frame.payload

    module_id = take([17], 0x33)
    device_type, component_count = module_id[1], module_id[15]
    take([27], 0xCC)
    directory = take([20], 0xC3)
    if device_type == 4:
        count, mask = struct.unpack_from("<I", directory, 5)[0], struct.unpack_from("<Q", directory, 13)[0]
    else:
        count = struct.unpack_from(">I", directory, 5)[0]
        low, high = struct.unpack_from(">II", directory, 11)
        mask = low | high << 32
    if count == 0:
        return blocks, count
    slots = [s for s in range(component_count) if mask >> s & 1]
    infos = {slot: take([19, slot], 0xCC) for slot in slots}
    for slot in slots:
        if device_type == 4:
            take([38, slot], 0x5A)
            while True:
                frame = link.exchange([39])
                if frame.control:
                    assert frame.payload[0] == END_OF_RECORDS, frame.payload.hex()
                    break
                blocks.append(frame.payload)
        else:
            take([18, slot], 0x5A)
            if infos[slot][3] & 0x80:
                take([31, slot], 0x3C)
    if period is None:
        take([14], 0xA5)
    else:
        request = bytes([28])
        for second, minute, hour, day, month, year in period:
            request += bytes([second, minute, hour, day, month]) + struct.pack(year_order + "H", year)
        take(request, 0xA5)
    while True:
        frame = link.exchange([15])
        if frame.control:
            assert frame.payload[0] == END_OF_RECORDS, frame.payload.hex()
            return blocks, count
        blocks.append(frame.payload)


def record_times(blocks, year_format):
    """(day, month, hour, year) of every data record."""
    return [(b[4], b[5], b[3], struct.unpack_from(year_format, b, 6)[0]) for b in blocks if b[0] == 0x55]


class DeviceType4ReadOutTest(unittest.TestCase):
    def test_full_read_out_of_the_example_logger(self):
        with Simulator("logger_type4.json") as sim, sim.connect() as link:
            blocks, count = read_out(link)
        ids = [b[0] for b in blocks]
        # Slot 0 has a 300-byte configuration: one 0x5A and two 0xAA blocks (127 + 127 + 46).
        self.assertEqual(ids, [0x33, 0xCC, 0xC3] + [0xCC] * 4 + [0x5A, 0xAA, 0xAA, 0x5A, 0x5A, 0x5A]
                         + [0xA5] + [0x55] * 5)
        self.assertEqual(count, 5)
        module_id = blocks[0]
        self.assertEqual((module_id[1], module_id[2], struct.unpack_from("<h", module_id, 3)[0], module_id[29]),
                         (4, 7, 1234, 1))
        module_info = blocks[1]
        self.assertEqual(module_info[6:13], b"Cellar\0")
        self.assertEqual(struct.unpack_from("<H", module_info, 4)[0], 2024)
        first_info = blocks[3]
        self.assertEqual(struct.unpack_from("<hhQ", first_info, 1)[:2], (1, 2))
        self.assertEqual(struct.unpack_from("<hi", first_info, 14), (300, 14))
        self.assertEqual(first_info[20:26], b"AIN-1\0")
        configuration = b"".join(b[1:] for b in blocks[7:10])[:300]
        self.assertEqual(configuration, bytes(i & 0xFF for i in range(300)))
        self.assertEqual(struct.unpack_from("<Q", blocks[13], 5)[0], 0b100111)
        first_record = blocks[14]
        self.assertEqual(first_record[1:8], bytes([0, 0, 10, 1, 3]) + struct.pack("<H", 2024))
        self.assertEqual(first_record[8], 1)
        self.assertEqual(struct.unpack_from("<f", first_record, 9)[0], 51.0)
        self.assertEqual(first_record[13:14], b"N")
        self.assertEqual(first_record[28:42], bytes.fromhex("00112233445566778899AABBCCDD"))

    def test_long_records_continue_in_0xAA_blocks(self):
        scenario = {"device_type": 4,
                    "components": [{"slot": 40, "type": 6, "name": "SPECTRUM", "data_record_size": 300}],
                    "records": [{"time": "2024-01-01T00:00:00", "components": {"40": {"size": 300, "fill": 7}}}] * 2}
        with Simulator(scenario) as sim, sim.connect() as link:
            blocks, _ = read_out(link)
        data_ids = [b[0] for b in blocks[blocks.index(next(b for b in blocks if b[0] == 0xA5)):]]
        # 27 + 300 bytes: one 0x55 and two 0xAA blocks per record; slot 40 is read from the 64-bit mask.
        self.assertEqual(data_ids, [0xA5, 0x55, 0xAA, 0xAA, 0x55, 0xAA, 0xAA])

    def test_period_read_serves_the_records_of_the_period(self):
        period = [(0, 0, 11, 1, 3, 2024), (0, 0, 0, 2, 3, 2024)]
        with Simulator("logger_type4.json") as sim, sim.connect() as link:
            blocks, _ = read_out(link, period)
            # The stop request after "Stop after next value" (year high byte first) selects nothing.
            stop = link.exchange(bytes([28, 0, 0, 0, 1, 1, 7, 218, 0, 0, 0, 1, 1, 7, 218]))
            self.assertEqual(stop.payload[0], 0xA5)
            self.assertEqual(link.exchange([15]).payload, bytes([END_OF_RECORDS]))
            journal_periods = [e["info"]["period"] for e in sim.journal() if e.get("code") == 28 and e["dir"] == "rx"]
        self.assertEqual(record_times(blocks, "<H"), [(1, 3, 11, 2024), (1, 3, 12, 2024), (2, 3, 0, 2024)])
        self.assertEqual(journal_periods[0], {"from": [0, 0, 11, 1, 3, 2024], "to": [0, 0, 0, 2, 3, 2024]})

    def test_empty_memory_reports_zero_records(self):
        with Simulator("empty_memory.json") as sim, sim.connect() as link:
            blocks, count = read_out(link)
        self.assertEqual(([b[0] for b in blocks], count), ([0x33, 0xCC, 0xC3], 0))

    def test_further_headers_change_the_layout(self):
        scenario = {"device_type": 4,
                    "components": [{"slot": 0, "type": 2, "name": "A", "data_record_size": 4},
                                   {"slot": 1, "type": 2, "name": "B", "data_record_size": 4}],
                    "data": [{"header": {"mask": 1}, "records": [{"components": {"0": "01020304"}}]},
                             {"header": {"mask": 3}, "records": [{"components": {"1": "05060708"}}]}]}
        with Simulator(scenario) as sim, sim.connect() as link:
            blocks, count = read_out(link)
        tail = blocks[-4:]
        self.assertEqual([b[0] for b in tail], [0xA5, 0x55, 0xA5, 0x55])
        self.assertEqual([struct.unpack_from("<Q", b, 5)[0] for b in (tail[0], tail[2])], [1, 3])
        self.assertEqual(tail[1][28:32], bytes([1, 2, 3, 4]))
        self.assertEqual(tail[3][28:36], bytes([0, 0, 0, 0, 5, 6, 7, 8]))
        self.assertEqual(count, 2)


class DeviceType2ReadOutTest(unittest.TestCase):
    def test_full_read_out_of_the_example_probe(self):
        with Simulator("probe_type2.json") as sim, sim.connect() as link:
            blocks, count = read_out(link)
        ids = [b[0] for b in blocks]
        self.assertEqual(ids, [0x33, 0xCC, 0xC3, 0xCC, 0xCC, 0xCC, 0x5A, 0x5A, 0x3C, 0x5A, 0xA5] + [0x55] * 4)
        self.assertEqual(count, 4)
        module_id = blocks[0]
        self.assertEqual((module_id[1], struct.unpack_from(">h", module_id, 3)[0], module_id[29]), (2, 512, 0))
        directory = blocks[2]
        self.assertEqual(struct.unpack_from(">IIHII", directory, 1), (0, 4, 0, 0b1011, 0))
        gamma = blocks[4]
        self.assertEqual((gamma[2], gamma[3], gamma[5], struct.unpack_from(">h", gamma, 6)[0]), (4, 0x80, 24, 10))
        self.assertEqual(gamma[8:14], b"GAMMA\0")
        self.assertEqual(blocks[6][1:41], bytes(range(40)))
        self.assertEqual(blocks[8][1:25], bytes([4]) * 24)
        header = blocks[10]
        self.assertEqual(struct.unpack_from(">HII", header, 1), (0, 0b1011, 0))
        self.assertEqual(record_times(blocks, ">H")[0], (1, 12, 9, 2023))
        first_record = blocks[11]
        self.assertEqual(struct.unpack_from(">f", first_record, 9)[0], 50.5)
        self.assertEqual(first_record[28:42], bytes(range(1, 15)))

    def test_slot_40_uses_the_high_mask_word(self):
        scenario = {"device_type": 2, "components": [{"slot": 40, "type": 2, "name": "HIGH", "data_record_size": 2}],
                    "records": [{"components": {"40": "ABCD"}}]}
        with Simulator(scenario) as sim, sim.connect() as link:
            blocks, _ = read_out(link)
        self.assertEqual(struct.unpack_from(">II", blocks[2], 11), (0, 1 << 8))
        self.assertEqual(blocks[-1][28:30], bytes.fromhex("ABCD"))

    def test_device_type_1_records_have_no_gps_block(self):
        scenario = {"device_type": 1, "components": [{"slot": 0, "type": 2, "name": "RN", "data_record_size": 2}],
                    "records": [{"time": [5, 4, 3, 2, 1, 2000], "components": {"0": "ABCD"}}]}
        with Simulator(scenario) as sim, sim.connect() as link:
            blocks, _ = read_out(link)
        self.assertEqual(blocks[-1][1:11], bytes([5, 4, 3, 2, 1, 0x07, 0xD0, 0xAB, 0xCD, 0]))

    def test_type_4_configuration_commands_are_refused(self):
        with Simulator("probe_type2.json") as sim, sim.connect() as link:
            for request in ([38, 0], [36, 0], [39], [37]):
                with self.subTest(request=request):
                    self.assertEqual(link.exchange(request).payload, bytes([11, 2]))


if __name__ == "__main__":
    unittest.main()

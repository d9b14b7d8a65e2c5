import unittest

from tests.support import Simulator

SCENARIO = {"device_type": 4, "faults": [{"command": 20, "action": "refuse", "reason": 1}]}


class JournalTest(unittest.TestCase):
    def test_every_frame_is_journalled_with_its_bytes(self):
        with Simulator(SCENARIO) as sim:
            with sim.connect() as link:
                link.sock.sendall(bytes.fromhex("42807F11110045"))
                answer = link.answer()
                link.exchange([20])
                link.sock.sendall(b"\x00")
                link.exchange([55])
            with sim.connect() as link:
                link.exchange([55])
            entries = sim.journal()
        frames = [e for e in entries if e["dir"] in ("rx", "tx")]
        self.assertEqual(frames[0], {**frames[0], "dir": "rx", "conn": 1, "hex": "42807F11110045",
                                     "flag": "control", "length": 1, "payload": "11", "code": 17})
        self.assertEqual((frames[1]["dir"], frames[1]["flag"], frames[1]["length"]), ("tx", "data", 128))
        self.assertEqual(bytes.fromhex(frames[1]["hex"])[3:-3], answer.payload)
        self.assertEqual((frames[3]["payload"], frames[3]["faults"]), ("0B01", ["refuse"]))
        self.assertEqual((frames[4]["hex"], frames[4]["error"]), ("00", "start byte"))
        self.assertEqual([f["conn"] for f in frames[5:]], [1, 1, 2, 2])
        events = [e["event"] for e in entries if e["dir"] == "event"]
        self.assertEqual(events[:2], ["listen", "connect"])
        self.assertIn("disconnect", events)
        self.assertTrue(all("t" in e and "elapsed" in e for e in entries))


if __name__ == "__main__":
    unittest.main()

import struct
import unittest

from tests.support import Simulator

ACK = bytes([10])
LOGIN_REQUIRED = bytes([29])


def login_request(name, pin):
    request = bytearray(29)
    request[0] = 54
    request[1:3] = struct.pack("<H", pin)
    request[3:3 + len(name)] = name.encode("latin-1")
    return bytes(request)


def create_user_request(slot, name, pin, level):
    request = bytearray(34)
    request[0:2] = bytes([56, slot])
    request[2:2 + len(name)] = name.encode("latin-1")
    request[28:34] = struct.pack("<hHh", pin, level, 0)
    return bytes(request)


class LoginProtectionTest(unittest.TestCase):
    def test_commands_need_a_login_until_logout(self):
        with Simulator("login_protected.json") as sim, sim.connect() as link:
            self.assertEqual(link.exchange([17]).payload, LOGIN_REQUIRED)
            self.assertEqual(link.exchange(login_request("admin", 1111)).payload, bytes([30, 0]))
            self.assertEqual(link.exchange([17]).payload, LOGIN_REQUIRED)
            self.assertEqual(link.exchange(login_request("admin", 1234)).payload, ACK)
            self.assertEqual(link.exchange([17]).payload[0], 0x33)
            self.assertEqual(link.exchange([55]).payload, ACK)
            self.assertEqual(link.exchange([20]).payload, LOGIN_REQUIRED)
            entries = [e for e in sim.journal() if e.get("code") == 54 and e["dir"] == "rx"]
        self.assertEqual([e["info"]["accepted"] for e in entries], [False, True])

    def test_login_ends_with_the_connection(self):
        with Simulator("login_protected.json") as sim:
            with sim.connect() as link:
                link.exchange(login_request("operator", 4321))
                self.assertEqual(link.exchange([20]).payload[0], 0xC3)
            with sim.connect() as link:
                self.assertEqual(link.exchange([20]).payload, LOGIN_REQUIRED)

    def test_only_the_listed_commands_are_protected(self):
        scenario = {"device_type": 4, "users": [{"name": "u", "pin": 1000}],
                    "login": {"commands": [13, 21]}}
        with Simulator(scenario) as sim, sim.connect() as link:
            self.assertEqual(link.exchange([13]).payload, LOGIN_REQUIRED)
            self.assertEqual(link.exchange([17]).payload[0], 0x33)


class UserAdministrationTest(unittest.TestCase):
    def test_read_create_delete_and_disable(self):
        with Simulator("login_protected.json") as sim:
            with sim.connect() as link:
                self.administer_users(link)
            with sim.connect() as link:
                # Protection stays off for the rest of the run.
                self.assertEqual(link.exchange([17]).payload[0], 0x33)

    def administer_users(self, link):
        link.exchange(login_request("admin", 1234))
        operator = link.exchange([58, 1]).payload
        self.assertEqual((len(operator), operator[0], operator[1:10]), (128, 10, b"operator\0"))
        self.assertEqual(struct.unpack_from("<hHh", operator, 27), (4321, 1, 2))
        free = link.exchange([58, 5]).payload
        self.assertEqual(struct.unpack_from("<h", free, 27)[0], -32768)
        self.assertEqual(link.exchange(create_user_request(5, "guest", 5555, 1)).payload, ACK)
        self.assertEqual(link.exchange([58, 5]).payload[1:7], b"guest\0")
        self.assertEqual(link.exchange([57, 1]).payload, ACK)
        self.assertEqual(struct.unpack_from("<h", link.exchange([58, 1]).payload, 27)[0], -32768)
        self.assertEqual(link.exchange([58, 8]).payload, bytes([11, 2]))
        self.assertEqual(link.exchange([57, 255]).payload, ACK)
        link.exchange([55])
        self.assertEqual(link.exchange([17]).payload[0], 0x33)

    def test_failed_logins_are_counted(self):
        with Simulator("login_protected.json") as sim, sim.connect() as link:
            link.exchange(login_request("admin", 9999))
            link.exchange(login_request("admin", 9998))
            link.exchange(login_request("admin", 1234))
            self.assertEqual(struct.unpack_from("<h", link.exchange([58, 0]).payload, 31)[0], 2)


if __name__ == "__main__":
    unittest.main()

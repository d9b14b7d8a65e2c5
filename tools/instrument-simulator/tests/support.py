"""Starting the simulator as a subprocess and talking frames to it."""

import json
import os
import signal
import socket
import subprocess
import sys
import tempfile
import time

from instsim.framing import FrameReader, encode_frame

TOOL_DIR = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SIMULATOR = os.path.join(TOOL_DIR, "simulator.py")
SCENARIO_DIR = os.path.join(TOOL_DIR, "scenarios")
# Waits for what the simulator will do (start, answer) end as soon as it does, so they are long:
# a loaded machine must not fail a test that is not about silence. Tests of silence pass their
# own short timeout.
ANSWER_TIMEOUT = 30.0
START_TIMEOUT = 60.0


class Simulator:
    """A running simulator process; use as a context manager."""

    def __init__(self, scenario, hosts=("127.0.0.1",), idle_timeout=30, journal=True):
        self._directory = tempfile.TemporaryDirectory(prefix="instsim-")
        folder = self._directory.name
        if isinstance(scenario, str):
            self.scenario_path = os.path.join(SCENARIO_DIR, scenario)
        else:
            self.scenario_path = os.path.join(folder, "scenario.json")
            with open(self.scenario_path, "w", encoding="utf-8") as stream:
                json.dump(scenario, stream)
        self.port_file = os.path.join(folder, "sim.port")
        self.journal_path = os.path.join(folder, "journal.jsonl") if journal else None
        command = [sys.executable, SIMULATOR, "--scenario", self.scenario_path, "--port-file", self.port_file,
                   "--idle-timeout", str(idle_timeout)]
        for host in hosts:
            command += ["--host", host]
        if self.journal_path:
            command += ["--journal", self.journal_path]
        self.process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        try:
            self.port = self._wait_for_port()
        except RuntimeError:
            self.stop()
            raise

    def _wait_for_port(self):
        deadline = time.monotonic() + START_TIMEOUT
        while time.monotonic() < deadline:
            if os.path.exists(self.port_file):
                with open(self.port_file, encoding="ascii") as stream:
                    return int(stream.read())
            if self.process.poll() is not None:
                raise RuntimeError(f"simulator ended: {self.process.stderr.read().decode()}")
            time.sleep(0.02)
        raise RuntimeError("simulator wrote no port file")

    def connect(self, host="127.0.0.1"):
        return Link(socket.create_connection((host, self.port), timeout=ANSWER_TIMEOUT))

    def journal(self):
        with open(self.journal_path, encoding="utf-8") as stream:
            return [json.loads(line) for line in stream]

    def stop(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.process.stderr.close()
        self._directory.cleanup()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()


class Link:
    """The client end of one connection."""

    def __init__(self, sock):
        self.sock = sock
        self.reader = FrameReader()

    def close(self):
        self.sock.close()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def send(self, payload, control=True):
        self.sock.sendall(encode_frame(bytes(payload), control))

    def answer(self, timeout=ANSWER_TIMEOUT):
        """The next frame (or framing error) from the simulator; None on a time-out."""
        self.sock.settimeout(timeout)
        while True:
            for item in self.reader.items():
                return item
            try:
                data = self.sock.recv(4096)
            except socket.timeout:
                return None
            if not data:
                raise ConnectionError("simulator closed the connection")
            self.reader.feed(data)

    def exchange(self, payload, control=True):
        self.send(payload, control)
        frame = self.answer()
        if frame is None:
            raise TimeoutError(f"no answer to {bytes(payload).hex()}")
        return frame

    def raw_bytes(self, count, timeout=ANSWER_TIMEOUT):
        """Exactly `count` raw bytes (fewer when the peer closes)."""
        self.sock.settimeout(timeout)
        data = b""
        while len(data) < count:
            chunk = self.sock.recv(count - len(data))
            if not chunk:
                break
            data += chunk
        return data

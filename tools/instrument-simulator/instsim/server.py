"""The loopback TCP server: one link at a time, like the instrument's single interface.

It exits on SIGTERM or SIGINT, and by itself after `idle_timeout` seconds without a connection
or a received byte, so a test that dies never leaves it behind.
"""

import errno
import os
import select
import signal
import socket
import sys
import time
import traceback

from .framing import FrameReader, FramingError, encode_frame
from .instrument import FRAME_ERROR, REASON_UNSUPPORTED, refusal

LOOPBACK_HOSTS = ("127.0.0.1", "::1")
_BIND_ATTEMPTS = 20


class Shutdown(Exception):
    pass


def _raise_shutdown(signum, _frame):
    raise Shutdown(signal.Signals(signum).name)


def write_port_file(path, port):
    """Write through a temporary name, so a reader never sees a partial file."""
    temporary = f"{path}.{os.getpid()}.tmp"
    with open(temporary, "w", encoding="ascii") as stream:
        stream.write(f"{port}\n")
    os.replace(temporary, path)


class Server:
    def __init__(self, instrument, injector, journal, hosts, port=0, idle_timeout=300.0):
        for host in hosts:
            if host not in LOOPBACK_HOSTS:
                raise ValueError(f"host {host} is not a loopback address ({', '.join(LOOPBACK_HOSTS)})")
        self.instrument = instrument
        self.injector = injector
        self.journal = journal
        self.hosts = list(hosts)
        self.requested_port = port
        self.idle_timeout = idle_timeout
        self.listeners = []
        self.port = None
        self._connection = None
        self._connection_number = 0
        self._reader = None
        self._last_activity = time.monotonic()

    # ---- listening --------------------------------------------------------------------------

    def open(self):
        """Bind every host to one common port; returns the port."""
        for _ in range(_BIND_ATTEMPTS):
            try:
                return self._bind_all()
            except OSError as error:
                self._close_listeners()
                if error.errno != errno.EADDRINUSE or self.requested_port:
                    raise
        raise OSError(errno.EADDRINUSE, "no common free port for all hosts")

    def _bind_all(self):
        port = self.requested_port
        for host in self.hosts:
            family = socket.AF_INET6 if ":" in host else socket.AF_INET
            listener = socket.socket(family, socket.SOCK_STREAM)
            listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
            if family == socket.AF_INET6:
                listener.setsockopt(socket.IPPROTO_IPV6, socket.IPV6_V6ONLY, 1)
            self.listeners.append(listener)
            listener.bind((host, port))
            listener.listen(4)
            port = listener.getsockname()[1]
        self.port = port
        self.journal.event("listen", hosts=self.hosts, port=port)
        return port

    def _close_listeners(self):
        for listener in self.listeners:
            listener.close()
        self.listeners = []

    # ---- main loop --------------------------------------------------------------------------

    def serve(self):
        """Serve until a signal or the idle limit; returns the reason."""
        previous = {s: signal.signal(s, _raise_shutdown) for s in (signal.SIGTERM, signal.SIGINT)}
        try:
            while True:
                remaining = self.idle_timeout - (time.monotonic() - self._last_activity)
                if remaining <= 0:
                    return "idle"
                if self._connection is None:
                    self._wait_for_connection(min(remaining, 1.0))
                else:
                    self._wait_for_request(min(remaining, 1.0))
        except Shutdown as stop:
            return str(stop)
        finally:
            for number, handler in previous.items():
                signal.signal(number, handler)
            self._close_connection("shutdown")
            self._close_listeners()

    def _wait_for_connection(self, timeout):
        ready, _, _ = select.select(self.listeners, [], [], timeout)
        if not ready:
            return
        try:
            connection, address = ready[0].accept()
        except OSError:
            return
        connection.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        self._connection = connection
        self._connection_number += 1
        self._reader = FrameReader()
        self._last_activity = time.monotonic()
        self.instrument.new_connection()
        self.journal.event("connect", conn=self._connection_number, peer=str(address[0]))

    def _wait_for_request(self, timeout):
        ready, _, _ = select.select([self._connection], [], [], timeout)
        if not ready:
            return
        try:
            received = self._connection.recv(65536)
        except OSError:
            received = b""
        if not received:
            self._close_connection("peer closed")
            return
        self._last_activity = time.monotonic()
        self._reader.feed(received)
        for item in self._reader.items():
            if not self._serve_item(item):
                self._close_connection("closed by fault")
                return

    def _close_connection(self, reason):
        if self._connection is None:
            return
        self._connection.close()
        self._connection = None
        self._reader = None
        self.journal.event("disconnect", conn=self._connection_number, reason=reason)

    # ---- one request ------------------------------------------------------------------------

    def _serve_item(self, item):
        """Answer one frame; False when the connection is to be closed."""
        conn = self._connection_number
        if isinstance(item, FramingError):
            self.journal.frame("rx", conn, item.raw, error=item.reason)
            return True
        if item.error:
            self.journal.frame("rx", conn, item.raw, item.control, item.payload, error=item.error)
            wire = encode_frame(bytes([FRAME_ERROR]), True)
            self.journal.frame("tx", conn, wire, True, bytes([FRAME_ERROR]))
            return self._send([wire], 0.0)
        command = item.code if item.control else "data"
        plan = self.injector.plan_for(command)
        answer = self._handle(item) if plan.run_handler else None
        details = {"info": answer.info} if answer is not None and answer.info else {}
        self.journal.frame("rx", conn, item.raw, item.control, item.payload, **details)
        return self._deliver(plan, answer)

    def _handle(self, frame):
        """The instrument's answer; a fault of the simulator itself is reported and refused, so the
        client sees a refusal instead of a dropped link."""
        try:
            return self.instrument.handle(frame)
        except Exception:  # noqa: BLE001 - any bug here must not end the test peer silently
            traceback.print_exc(file=sys.stderr)
            self.journal.event("internal error", conn=self._connection_number, detail=traceback.format_exc())
            return refusal(REASON_UNSUPPORTED)

    def _deliver(self, plan, answer):
        conn = self._connection_number
        faults = {"faults": plan.names} if plan.names else {}
        if plan.delay:
            time.sleep(plan.delay)
        if plan.close_before:
            self.journal.event("close", conn=conn, **faults)
            return False
        if plan.silence:
            self.journal.event("silence", conn=conn, **faults)
            return True
        if plan.replacement is not None:
            payload, control = plan.replacement
        elif answer is not None:
            payload, control = answer.payload, answer.control
        elif plan.raw is not None:
            payload, control = None, None
        else:
            self.journal.event("no answer", conn=conn, **faults)
            return True
        wire = plan.wire_bytes(payload, control)
        if plan.close_after is not None:
            cut = len(wire) // 2 if plan.close_after < 0 else min(plan.close_after, len(wire))
            self.journal.frame("tx", conn, wire[:cut], control, payload, **faults)
            self._send([wire[:cut]], 0.0)
            return False
        self.journal.frame("tx", conn, wire, control, payload, **faults)
        return self._send(plan.pieces(wire), plan.split_delay)

    def _send(self, pieces, delay):
        try:
            for number, piece in enumerate(pieces):
                if number and delay:
                    time.sleep(delay)
                self._connection.sendall(piece)
        except OSError:
            return False
        return True

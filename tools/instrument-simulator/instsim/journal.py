"""Journal of the link: one JSON object per line for every frame received and sent, and events.

Each line is flushed at once, so a test can read the journal while the simulator runs.
"""

import json
import time


class Journal:
    def __init__(self, path=None):
        self._stream = open(path, "w", encoding="utf-8") if path else None
        self._start = time.monotonic()

    def close(self):
        if self._stream:
            self._stream.close()
            self._stream = None

    def event(self, name, **details):
        self._write({"dir": "event", "event": name, **details})

    def frame(self, direction, connection, raw, control=None, payload=None, **details):
        """`direction` "rx" or "tx"; `raw` the bytes as they crossed the link."""
        entry = {"dir": direction, "conn": connection, "hex": raw.hex().upper()}
        if payload is not None:
            entry.update(flag="control" if control else "data", length=len(payload),
                         payload=payload.hex().upper(), code=payload[0])
        entry.update(details)
        self._write(entry)

    def _write(self, entry):
        if not self._stream:
            return
        entry = {"t": round(time.time(), 6), "elapsed": round(time.monotonic() - self._start, 6), **entry}
        self._stream.write(json.dumps(entry) + "\n")
        self._stream.flush()

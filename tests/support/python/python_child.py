"""Runs Python texts for a test's TPythonSession in a child interpreter.

One JSON object per line on standard input, one per line on standard output:
  {"op": "bind", "name": n}               -> {"done": true}
  {"op": "set", "name": n, "value": v}    -> {"done": true}
  {"op": "run", "lines": [...]}           -> any number of {"assign": n, "value": converted}, each
                                             answered by {"ok": true} or {"raise": text}; then
                                             {"done": true} or {"error": type name, "message": text}
"""

import json
import sys

namespace = {"__name__": "__main__", "__builtins__": __builtins__}


class CallbackFailed(Exception):
    pass


def convert(value):
    if isinstance(value, bool) or isinstance(value, int):
        return {"kind": "int", "int": int(value), "text": str(value)}
    if isinstance(value, str):
        return {"kind": "text", "text": value}
    if isinstance(value, (list, tuple)):
        return {"kind": "list" if isinstance(value, list) else "tuple", "text": str(value),
                "items": [convert(item) for item in value]}
    return {"kind": "other", "text": str(value)}


def send(message):
    sys.stdout.write(json.dumps(message) + "\n")
    sys.stdout.flush()


def receive():
    line = sys.stdin.readline()
    if not line:
        sys.exit(0)
    return json.loads(line)


class Bridge:
    def __init__(self, name):
        object.__setattr__(self, "_name", name)

    def __setattr__(self, attribute, value):
        if attribute != "value":
            raise AttributeError(attribute)
        object.__setattr__(self, "_value", value)
        send({"assign": self._name, "value": convert(value)})
        answer = receive()
        if "raise" in answer:
            raise CallbackFailed(answer["raise"])

    @property
    def value(self):
        return self._value


def main():
    while True:
        request = receive()
        op = request["op"]
        if op == "bind":
            namespace[request["name"]] = Bridge(request["name"])
            send({"done": True})
        elif op == "set":
            namespace[request["name"]] = request["value"]
            send({"done": True})
        elif op == "run":
            try:
                exec(compile("\n".join(request["lines"]) + "\n", "<string>", "exec"), namespace)
            except Exception as error:  # every Python error goes back to the program
                send({"error": type(error).__name__, "message": str(error)})
            else:
                send({"done": True})


if __name__ == "__main__":
    main()

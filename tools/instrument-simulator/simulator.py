#!/usr/bin/env python3
"""Instrument simulator: plays one instrument from a JSON scenario on a loopback TCP port.

    python3 simulator.py --scenario s.json --port-file /tmp/x.port [--host 127.0.0.1|::1|both]
                         [--journal j.jsonl] [--idle-timeout 300] [--port 0]
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from instsim.faults import FaultError, FaultInjector  # noqa: E402
from instsim.instrument import Instrument  # noqa: E402
from instsim.journal import Journal  # noqa: E402
from instsim.scenario import ScenarioError, load_scenario_file  # noqa: E402
from instsim.server import LOOPBACK_HOSTS, Server, write_port_file  # noqa: E402


def parse_arguments(argv):
    parser = argparse.ArgumentParser(description="Simulated instrument on a loopback TCP port.")
    parser.add_argument("--scenario", required=True, help="JSON scenario file")
    parser.add_argument("--port-file", help="file that receives the listening port (written atomically)")
    parser.add_argument("--host", action="append", choices=list(LOOPBACK_HOSTS) + ["both"],
                        help="address to listen on; repeat or give 'both' for IPv4 and IPv6 (default 127.0.0.1)")
    parser.add_argument("--port", type=int, default=0, help="fixed port (default: an ephemeral one)")
    parser.add_argument("--journal", help="JSON-lines journal of every frame")
    parser.add_argument("--idle-timeout", type=float, default=300.0,
                        help="exit after this many seconds without a connection or a request (default 300)")
    return parser.parse_args(argv)


def main(argv=None):
    arguments = parse_arguments(argv)
    hosts = []
    for host in arguments.host or ["127.0.0.1"]:
        for expanded in (LOOPBACK_HOSTS if host == "both" else (host,)):
            if expanded not in hosts:
                hosts.append(expanded)
    try:
        scenario = load_scenario_file(arguments.scenario)
    except (OSError, ScenarioError, FaultError) as error:
        print(f"simulator: {error}", file=sys.stderr)
        return 2
    journal = Journal(arguments.journal)
    server = Server(Instrument(scenario), FaultInjector(scenario.faults), journal, hosts,
                    arguments.port, arguments.idle_timeout)
    try:
        port = server.open()
    except OSError as error:
        print(f"simulator: cannot listen: {error}", file=sys.stderr)
        return 2
    if arguments.port_file:
        write_port_file(arguments.port_file, port)
    print(f"simulator listening on port {port}", flush=True)
    reason = server.serve()
    journal.event("exit", reason=reason)
    journal.close()
    if arguments.port_file:
        try:
            os.remove(arguments.port_file)
        except OSError:
            pass
    return 0


if __name__ == "__main__":
    sys.exit(main())

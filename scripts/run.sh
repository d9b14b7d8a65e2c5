#!/usr/bin/env bash
# Brings the program up on a Debian 12 machine: installs the packages that are missing, builds in
# Release, installs into PREFIX (default /opt/mkestra) and starts the program with the arguments
# given, for example:
#
#     scripts/run.sh --load file.mkb
#     PREFIX=$HOME/mkestra scripts/run.sh
#
# With --demo as the first argument it also starts the instrument simulator on a bundled scenario
# and the registration-service stand-in listing it: choose the instrument, and Get Data reads it
# out. Both are stopped when the program ends.
set -euo pipefail
cd "$(dirname "$0")/.."
source=$PWD

demo=0
if [ "${1:-}" = "--demo" ]; then
  demo=1
  shift
fi
prefix=${PREFIX:-/opt/mkestra}

scripts/install-deps.sh

build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMKESTRA_BUILD_TESTS=OFF \
  -DMKESTRA_BUILD_BENCH=OFF -DMKESTRA_DEMO=$demo -DCMAKE_INSTALL_PREFIX="$prefix"
cmake --build "$build"
sudo=""
if ! mkdir -p "$prefix" 2>/dev/null || [ ! -w "$prefix" ]; then
  sudo="sudo"
fi
$sudo cmake --install "$build"

program=$prefix/bin/mKestra_V4
if [ ! -x "$program" ]; then
  echo "run.sh: $program is missing after the installation into $prefix" >&2
  exit 1
fi

if ((demo)); then
  work=$(mktemp -d)
  simulator=""
  cleanup() {
    [ -n "$simulator" ] && kill "$simulator" 2>/dev/null && wait "$simulator" 2>/dev/null
    rm -rf "$work"
  }
  trap cleanup EXIT
  python3 "$source/tools/instrument-simulator/simulator.py" \
    --scenario "$source/tools/instrument-simulator/scenarios/demo_cellar.json" \
    --port-file "$work/sim.port" --idle-timeout 3600 >/dev/null &
  simulator=$!
  for _ in $(seq 100); do
    [ -s "$work/sim.port" ] && break
    kill -0 "$simulator" 2>/dev/null || { echo "run.sh: the simulator did not start" >&2; exit 1; }
    sleep 0.1
  done
  port=$(cat "$work/sim.port")
  sed "s/@PORT@/$port/" "$source/app/data/demo_registration.json.in" >"$work/adapter.json"
  export MKESTRA_APP_ADAPTER_SCENARIO=$work/adapter.json
  "$program" "$@"
else
  exec "$program" "$@"
fi

#!/usr/bin/env bash
# Starts the program on a Debian 12 machine with the arguments given, for example:
#
#     scripts/run.sh --load file.mkb
#     PREFIX=$HOME/mkestra scripts/run.sh
#
# When the installation in PREFIX (default /opt/mkestra) was built from this checkout's commit and
# the work tree is clean, the installed program starts at once. Otherwise the script installs the
# packages that building and running need when one is missing, builds in Release, installs into
# PREFIX (with the desktop entry, the icon and the data-file type where the desktop finds them)
# and then starts the program.
#
# With --demo as the first argument it also starts the instrument simulator on a bundled scenario
# and the registration-service stand-in listing it, for this run only: choose the instrument, and
# Get Data reads it out. The simulator is stopped when the program ends.
set -euo pipefail
cd "$(dirname "$0")/.."
source=$PWD

demo=0
if [ "${1:-}" = "--demo" ]; then
  demo=1
  shift
fi
prefix=${PREFIX:-/opt/mkestra}
program=$prefix/bin/mKestra_V4
# The commit the installation was built from, written only after an installation from a clean
# work tree: comparing it costs two git calls, where reconfiguring and checking the build costs
# seconds.
stamp=$prefix/share/mkestra/source-commit

# The checkout's commit when its work tree is clean (untracked files count); empty otherwise.
clean_commit() {
  [ -z "$(git -C "$source" status --porcelain 2>/dev/null || echo unknown)" ] &&
    git -C "$source" rev-parse --verify -q HEAD 2>/dev/null || true
}

# Runs a command with sudo when one of the folders cannot be written (or created) as this user.
as_installer() {
  local folder
  local -a command=("$@")
  for folder in "$prefix" ${desktop_data:+"$desktop_data"}; do
    if ! mkdir -p "$folder" 2>/dev/null || [ ! -w "$folder" ]; then
      command=(sudo "$@")
      break
    fi
  done
  "${command[@]}"
}

install_program() {
  scripts/install-deps.sh
  local build=build/release
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMKESTRA_BUILD_TESTS=OFF \
    -DMKESTRA_BUILD_BENCH=OFF -DCMAKE_INSTALL_PREFIX="$prefix"
  cmake --build "$build"
  desktop_data=$(sed -n 's/^MKESTRA_DESKTOP_DATA:INTERNAL=//p' "$build/CMakeCache.txt")

  # A stamp that outlived a failed installation would let a half-installed program start.
  as_installer rm -f "$stamp"
  # Earlier demonstrations installed the registration-service stand-in into the prefix, where
  # every later start found it and asked for a service that is not there; a real client package
  # stays.
  if grep -qs MKESTRA_APP_ADAPTER_SCENARIO "$prefix/lib/app-adapter/app_adapter/app_adapter.py"; then
    as_installer rm -rf "$prefix/lib/app-adapter"
    if [ -d "$prefix/lib/python/site-packages" ]; then
      as_installer rmdir --ignore-fail-on-non-empty "$prefix/lib/python/site-packages"
    fi
  fi
  as_installer cmake --install "$build"
  if [ -n "$commit" ]; then
    as_installer mkdir -p "$(dirname "$stamp")"
    echo "$commit" | as_installer tee "$stamp" >/dev/null
  fi
}

commit=$(clean_commit)
if [ -z "$commit" ] || [ ! -x "$program" ] || [ "$(cat "$stamp" 2>/dev/null)" != "$commit" ]; then
  install_program
fi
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
  # The stand-in reaches this run only, ahead of a client package the installation may have.
  export PYTHONPATH=$source/tools/app-adapter${PYTHONPATH:+:$PYTHONPATH}
  export MKESTRA_APP_ADAPTER_SCENARIO=$work/adapter.json
  "$program" "$@"
else
  exec "$program" "$@"
fi

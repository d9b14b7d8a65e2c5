#!/usr/bin/env bash
# scripts/run.sh in a copy of the checkout, with stand-ins for the package installer and CMake and
# a program that writes down how it was started: it builds and installs only when the installation
# is not that of the clean checkout, and a demonstration leaves nothing in the installation.
# usage: run_script_test.sh <source tree>
set -euo pipefail
source=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
checkout=$work/checkout
prefix=$work/prefix
log=$work/log

# The parts of the checkout that run.sh uses, as a repository of its own.
mkdir -p "$checkout/scripts" "$checkout/app/data" "$checkout/tools" "$work/bin"
cp "$source/scripts/run.sh" "$checkout/scripts/"
cp "$source/app/data/demo_registration.json.in" "$checkout/app/data/"
cp -r "$source/tools/instrument-simulator" "$source/tools/app-adapter" "$checkout/tools/"
printf '/build/\n__pycache__/\n' >"$checkout/.gitignore"
cat >"$checkout/scripts/install-deps.sh" <<'SCRIPT'
#!/bin/sh
echo install-deps >>"$RUN_TEST_LOG"
SCRIPT
chmod +x "$checkout/scripts/install-deps.sh"
git() { command git -C "$checkout" -c user.name=test -c user.email=test@localhost "$@"; }
git init -q
git add -A
git commit -qm first

# CMake's stand-in: configuring writes the cache run.sh reads, installing puts a program in place
# that logs its arguments and what a demonstration hands it.
cat >"$work/bin/cmake" <<'SCRIPT'
#!/bin/bash
echo "cmake $1" >>"$RUN_TEST_LOG"
case "$1" in
  -S) mkdir -p build/release && echo "MKESTRA_DESKTOP_DATA:INTERNAL=$RUN_TEST_DESKTOP" >build/release/CMakeCache.txt ;;
  --install)
    mkdir -p "$PREFIX/bin"
    cat >"$PREFIX/bin/mKestra_V4" <<'PROGRAM'
#!/bin/bash
{
  printf program
  for argument in "$@"; do printf ' %s' "$argument"; done
  echo "|PYTHONPATH=${PYTHONPATH:-}|$(tr -d ' \n' <"${MKESTRA_APP_ADAPTER_SCENARIO:-/dev/null}")"
} >>"$RUN_TEST_LOG"
PROGRAM
    chmod +x "$PREFIX/bin/mKestra_V4" ;;
esac
SCRIPT
chmod +x "$work/bin/cmake"
export PATH=$work/bin:$PATH PREFIX=$prefix RUN_TEST_LOG=$log RUN_TEST_DESKTOP=$work/desktop

failures=0
# Runs run.sh with the arguments and compares what happened with the expected lines.
expect_run() {
  local what=$1 expected=$2
  shift 2
  : >"$log"
  "$checkout/scripts/run.sh" "$@" >/dev/null 2>"$work/stderr" || echo "exit $?" >>"$log"
  local happened
  happened=$(cut -d'|' -f1 "$log")
  if [ "$happened" != "$expected" ]; then
    echo "FAILED: $what" >&2
    diff <(echo "$expected") <(echo "$happened") >&2 || true
    cat "$work/stderr" >&2
    failures=$((failures + 1))
  fi
}
fail() {
  echo "FAILED: $1" >&2
  failures=$((failures + 1))
}
build=$'install-deps\ncmake -S\ncmake --build\ncmake --install'
stamp=$prefix/share/mkestra/source-commit

expect_run "the first start builds and installs" "$build"$'\nprogram --load a.mkb' --load a.mkb
[ "$(cat "$stamp")" = "$(git rev-parse HEAD)" ] || fail "the installation records its commit"
expect_run "an installation of the clean checkout starts at once" "program --help" --help

echo "# changed" >>"$checkout/scripts/install-deps.sh"
expect_run "a changed file is built" "$build"$'\nprogram'
[ ! -e "$stamp" ] || fail "an installation of a changed checkout records no commit"
expect_run "a changed checkout is built every time" "$build"$'\nprogram'
git checkout -q scripts/install-deps.sh
touch "$checkout/new.cpp"
expect_run "an untracked file is built" "$build"$'\nprogram'
rm "$checkout/new.cpp"
expect_run "back at the commit, it is built once" "$build"$'\nprogram'
expect_run "and then starts at once" "program"

rm "$prefix/bin/mKestra_V4"
expect_run "a missing program is installed" "$build"$'\nprogram'

# An earlier demonstration left the stand-in in the installation; a real client package stays.
mkdir -p "$prefix/lib/app-adapter" "$prefix/lib/python/site-packages"
cp -r "$checkout/tools/app-adapter/app_adapter" "$prefix/lib/app-adapter/"
git commit -q --allow-empty -m second
expect_run "a new commit is built" "$build"$'\nprogram'
[ ! -e "$prefix/lib/app-adapter" ] || fail "the stand-in left by a demonstration is removed"
[ ! -e "$prefix/lib/python/site-packages" ] || fail "its empty site-packages folder is removed"
mkdir -p "$prefix/lib/app-adapter/app_adapter" "$prefix/lib/python/site-packages/real"
echo "def get_device_list(): return []" >"$prefix/lib/app-adapter/app_adapter/app_adapter.py"
git commit -q --allow-empty -m third
expect_run "another commit is built" "$build"$'\nprogram'
[ -e "$prefix/lib/app-adapter/app_adapter/app_adapter.py" ] || fail "a real client package stays"
[ -e "$prefix/lib/python/site-packages/real" ] || fail "a filled site-packages folder stays"

# The demonstration hands the stand-in and the simulator's port to its own run only.
expect_run "a demonstration of the installed checkout starts at once" "program --load b.mkb" --demo --load b.mkb
demo=$(cat "$log")
case "$demo" in
  *"|PYTHONPATH=$checkout/tools/app-adapter|"*) ;;
  *) fail "the demonstration's run finds the stand-in in the checkout: $demo" ;;
esac
[[ "$demo" =~ \"port\":[0-9]+ ]] || fail "the stand-in lists the simulator's port: $demo"
[ -z "$(find "$prefix" -name '*app_adapter*' -newer "$stamp")" ] || fail "the demonstration installs nothing"
expect_run "a plain start after the demonstration" "program"
case "$(cat "$log")" in
  *"PYTHONPATH=$checkout"*) fail "a plain start after a demonstration still finds the stand-in" ;;
esac

exit $((failures > 0))

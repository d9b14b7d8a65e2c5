#!/usr/bin/env bash
# Sets everything up on a fresh Debian 12 machine, builds with AddressSanitizer and UBSan, and
# runs every test headless; also builds the fuzz targets with clang. Exit status is non-zero when
# any test fails, the fuzz targets do not build or a C++ file differs from the project's
# .clang-format.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh --test

build=build/test
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMKESTRA_SANITIZE=ON
cmake --build "$build"

# The fuzz targets with clang and libFuzzer, built only (no fuzzing), so that the fuzzing recipe
# of the README keeps working.
fuzz=0
{ CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DMKESTRA_FUZZ=ON &&
  cmake --build build/fuzz --target fuzz_targets; } || fuzz=$?

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1:suppressions=$PWD/scripts/asan.supp
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
tests=0
ctest --test-dir "$build" --output-on-failure -j"$(nproc)" || tests=$?
format=0
scripts/check-format.sh || format=$?
exit $((tests || format || fuzz))

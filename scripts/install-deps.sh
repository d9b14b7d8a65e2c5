#!/usr/bin/env bash
# Installs the Debian 12 packages that are missing: those that building, installing and running
# the program need, and with --test also those of the tests, benchmarks, fuzz build and format
# check.
set -euo pipefail

run_packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite qt6-svg-dev libqt6svg6 qt6-translations-l10n
  libsqlite3-dev libpcre2-dev zlib1g-dev libspdlog-dev
  libpython3.11-dev python3
  desktop-file-utils shared-mime-info
)
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev
  clang clang-format libclang-rt-14-dev
  git sqlite3 fonts-dejavu-core
  xvfb xauth xdotool x11-utils imagemagick poppler-utils libxml2-utils
)

packages=("${run_packages[@]}")
case "${1:-}" in
  "") ;;
  --test) packages+=("${test_packages[@]}") ;;
  *)
    echo "usage: $0 [--test]" >&2
    exit 2
    ;;
esac

# One query for all packages; a package dpkg does not know is missing too.
declare -A installed=()
while read -r package status; do
  if [ "$status" = installed ]; then installed[$package]=1; fi
done < <(dpkg-query -W -f='${Package} ${db:Status-Status}\n' "${packages[@]}" 2>/dev/null || true)
missing=()
for p in "${packages[@]}"; do
  [ -n "${installed[$p]:-}" ] || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -q
  $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

#!/usr/bin/env bash
# Installs the desktop part of a build tree into a staging folder and checks that the desktop
# finds what it needs there: in the prefix's share folder and in the desktop data folder chosen
# for it, a valid entry starting the installed program, the icon it names, and the data files'
# type tied to the entry, with the desktop's caches refreshed.
# usage: desktop_install_test.sh <build tree> <prefix> [<desktop data folder>]
set -euo pipefail
build=$1
prefix=$2
desktop_data=${3:-}
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

DESTDIR=$stage cmake --install "$build" --component desktop >/dev/null

failures=0
check() {
  local what=$1
  shift
  if ! "$@" >/dev/null 2>&1; then
    echo "FAILED: $what" >&2
    failures=$((failures + 1))
  fi
}

for folder in "$prefix/share" ${desktop_data:+"$desktop_data"}; do
  data=$stage$folder
  entry=$data/applications/mkestra.desktop
  echo "checking $folder"
  check "$entry is valid" desktop-file-validate "$entry"
  check "$entry starts the installed program" grep -qx "Exec=$prefix/bin/mKestra_V4 --load %f" "$entry"
  icon=$(sed -n 's/^Icon=//p' "$entry")
  check "the icon $icon is in $folder" test -s "$data/icons/hicolor/scalable/apps/$icon.svg"
  type=$(sed -n 's/^MimeType=\([^;]*\);$/\1/p' "$entry")
  check "the entry names one data-file type" test -n "$type"
  check "*.mkb is of the type $type" grep -qx "50:$type:\*\.mkb" "$data/mime/globs2"
  check "the type $type shows the icon $icon" grep -qx "$type:$icon" "$data/mime/icons"
  check "the entry opens $type" grep -qx "$type=mkestra.desktop;" "$data/applications/mimeinfo.cache"
done
exit $((failures > 0))

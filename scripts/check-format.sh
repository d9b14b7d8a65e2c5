#!/usr/bin/env bash
# Fails when a tracked C++ file differs from the project's .clang-format, naming each such file.
set -euo pipefail
cd "$(dirname "$0")/.."

status=0
while IFS= read -r -d '' file; do
  if ! clang-format --dry-run -Werror "$file" >/dev/null 2>&1; then
    echo "not formatted: $file (run: clang-format -i $file)"
    status=1
  fi
done < <(git ls-files -z '*.cpp' '*.h')
exit $status

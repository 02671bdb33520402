#!/usr/bin/env bash
# Applies clang-format to our sources; --check only reports files that differ.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.h' '*.cpp')
[ ${#files[@]} -eq 0 ] && exit 0
if [ "${1:-}" = "--check" ]; then
  # In parallel: the check runs in both test stages of CI.
  printf '%s\0' "${files[@]}" | xargs -0 -n 40 -P "$(nproc 2>/dev/null || echo 2)" clang-format --dry-run --Werror
else
  clang-format -i "${files[@]}"
fi

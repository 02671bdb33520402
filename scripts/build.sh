#!/usr/bin/env bash
# Configures and builds into build/ (or build-sanitize/ with --sanitize); the build talks on
# standard error and the folder is printed on standard output.
set -euo pipefail
cd "$(dirname "$0")/.."

dir=build
flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DORBTANGLE_WERROR=ON)
if [ "${1:-}" = "--sanitize" ]; then
  dir=build-sanitize
  flags=(-DCMAKE_BUILD_TYPE=Debug -DORBTANGLE_SANITIZE=ON -DORBTANGLE_BENCH=OFF -DORBTANGLE_WERROR=ON)
fi
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B "$dir" "${flags[@]}" >&2
cmake --build "$dir" -j "$jobs" >&2
echo "$dir"

#!/usr/bin/env bash
# Configures and builds into build/ (or build-sanitize/ with --sanitize, or build-release/ with
# --release: optimised, without tests and benchmarks, for playing and installing); the build
# talks on standard error and the folder is printed on standard output. Names after the option
# are targets to build alone (scripts/build.sh orbtangle-server); none builds everything.
set -euo pipefail
cd "$(dirname "$0")/.."

dir=build
flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DORBTANGLE_WERROR=ON)
case "${1:-}" in
  --sanitize)
    dir=build-sanitize
    flags=(-DCMAKE_BUILD_TYPE=Debug -DORBTANGLE_SANITIZE=ON -DORBTANGLE_BENCH=OFF -DORBTANGLE_WERROR=ON)
    shift
    ;;
  --release)
    dir=build-release
    flags=(-DCMAKE_BUILD_TYPE=Release -DORBTANGLE_TESTS=OFF -DORBTANGLE_BENCH=OFF)
    shift
    ;;
esac
targets=()
for target in "$@"; do
  targets+=(--target "$target")
done
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B "$dir" "${flags[@]}" >&2
cmake --build "$dir" -j "$jobs" "${targets[@]}" >&2
echo "$dir"

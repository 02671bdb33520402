#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz/ and runs each for a bounded time,
# starting from its seed corpus in fuzz/corpus/<target> (new finds go to a scratch folder, crash
# inputs to build-fuzz/crashes/). Fails when a target finds a crash.
#   scripts/fuzz.sh [seconds per target, default 30] [target ...]   targets: png store record reply http replay
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
[ $# -gt 0 ] && shift
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(png store record reply http replay)

jobs=$(nproc 2>/dev/null || echo 2)
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORBTANGLE_FUZZ=ON \
  -DORBTANGLE_TESTS=OFF -DORBTANGLE_BENCH=OFF >&2
cmake --build build-fuzz -j "$jobs" --target "${targets[@]/#/fuzz_}" >&2

mkdir -p build-fuzz/crashes
status=0
for target in "${targets[@]}"; do
  found=$(mktemp -d)
  start=$SECONDS
  if ! build-fuzz/fuzz/fuzz_"$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
       -print_final_stats=1 -artifact_prefix=build-fuzz/crashes/"$target"- \
       "$found" fuzz/corpus/"$target" 2> build-fuzz/"$target".log; then
    tail -n 40 build-fuzz/"$target".log >&2
    status=1
  fi
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' build-fuzz/"$target".log | grep -o '[0-9]*$' || echo "?")
  echo "fuzz $target: $runs runs in $((SECONDS - start)) s" >&2
  rm -rf "$found"
done
exit $status

#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. --sanitize runs them under
# AddressSanitizer and UndefinedBehaviorSanitizer instead.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh test
dir=$(scripts/build.sh "$@" | tail -n 1)
scripts/format.sh --check
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# The sanitizers look for memory faults, which a thousand of the replay check's random games find
# as well as its ten thousand, at a tenth of the time.
if [[ " $* " == *" --sanitize "* ]]; then
  export ORBTANGLE_REPLAY_GAMES=${ORBTANGLE_REPLAY_GAMES:-1000}
fi
jobs=$(nproc 2>/dev/null || echo 2)
ctest --test-dir "$dir" --output-on-failure -j "$jobs"

#!/usr/bin/env bash
# Installs what playing needs, builds the game optimised (no tests, no benchmarks) and starts it
# in a window. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! dir=$(scripts/build.sh --release 2>"$log" | tail -n 1); then
  cat "$log" >&2
  exit 1
fi
"$dir/host/orbtangle" "$@"

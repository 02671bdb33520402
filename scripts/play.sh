#!/usr/bin/env bash
# Installs what playing needs, builds the game optimised (no tests, no benchmarks), starts a
# local game server when none answers, and starts the game in a window. Extra arguments go to
# the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
log=$(mktemp)
if ! dir=$(scripts/build.sh --release 2>"$log" | tail -n 1); then
  cat "$log" >&2
  rm -f "$log"
  exit 1
fi
rm -f "$log"
scripts/local-server.sh "$dir" "$@"
exec "$dir/host/orbtangle" "$@"

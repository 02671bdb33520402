#!/usr/bin/env bash
# Installs what playing needs, builds the game optimised (no tests, no benchmarks), starts a
# local game server when none answers, and starts the game in a window. Extra arguments go to
# the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
# The build shows its progress: the first one takes minutes.
dir=$(scripts/build.sh --release | tail -n 1)
scripts/local-server.sh "$dir" "$@"
exec "$dir/desktop/orbtangle" "$@"

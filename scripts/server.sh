#!/usr/bin/env bash
# Installs what is missing, builds the server alone, and runs the game server alone on SQLite (data in
# $XDG_DATA_HOME/orbtangle-server, files from server/files). Extra arguments go to the server.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
dir=$(scripts/build.sh orbtangle-server)
exec "$dir/server/orbtangle-server" --files server/files --config server/orbtangle-server.json "$@"

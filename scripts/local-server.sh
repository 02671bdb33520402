#!/usr/bin/env bash
# Helper of play.sh: when no game server answers where the game will look
# (127.0.0.1, the protocol's ports or the game's --server-port N; nothing to do for --server),
# starts one on SQLite that stops when the game (this script's parent) ends.
#   scripts/local-server.sh BUILD_DIR [the game's arguments...]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1
shift
port=7541 # the file service's port, which answers /health
while [ $# -gt 0 ]; do
  case "$1" in
    --server) exit 0 ;;
    --server-port) port=${2:-$port}; shift ;;
  esac
  shift
done
answers() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
answers "$port" && exit 0

data=${XDG_DATA_HOME:-$HOME/.local/share}/orbtangle-server
mkdir -p "$data"
# A secret of this machine's own, drawn once: seeds signed before a restart still rank after it,
# and the day's deal stays the day's.
if [ ! -s "$data/secret" ]; then
  (umask 077 && od -An -tx1 -N32 /dev/urandom | tr -d ' \n' >"$data/secret")
fi
args=(--data-dir "$data" --files server/files --config server/orbtangle-server.json --secret-file "$data/secret")
[ "$port" != 7541 ] && args+=(--port "$port")
game=$PPID
# The server outlives this script but not the game: a watcher stops it once the game is gone.
(
  "$build/server/orbtangle-server" "${args[@]}" 2>"$data/server.log" &
  server=$!
  while kill -0 "$game" 2>/dev/null && kill -0 "$server" 2>/dev/null; do sleep 1; done
  kill "$server" 2>/dev/null || true
) </dev/null >/dev/null 2>&1 &
for _ in $(seq 50); do
  answers "$port" && exit 0
  sleep 0.1
done
echo "play: the local game server did not start; see $data/server.log" >&2

#!/usr/bin/env bash
# Checks a deployment from this machine: every server process answers its health check, and the
# origin serves the page, the health check and the ranking over HTTPS.
#   deploy/check.sh https://games.example/ [SERVER_PORT...]   (default ports 7601 7602)
set -euo pipefail
origin=${1:?usage: deploy/check.sh https://HOST/ [SERVER_PORT...]}
origin=${origin%/}
shift
ports=("$@")
[ ${#ports[@]} -gt 0 ] || ports=(7601 7602)
failed=0
report() {
  if [ "$2" = "$3" ]; then echo "ok   $1"; else echo "FAIL $1 (got $2, want $3)"; failed=1; fi
}
for port in "${ports[@]}"; do
  report "server process on 127.0.0.1:$port" "$(curl -s -o /dev/null -w '%{http_code}' "http://127.0.0.1:$port/health")" 200
done
report "the page at $origin/" "$(curl -s -o /dev/null -w '%{http_code}' "$origin/")" 200
report "the game server through the front" "$(curl -s -o /dev/null -w '%{http_code}' "$origin/health")" 200
report "the ranking through the front" "$(curl -s -o /dev/null -w '%{http_code}' "$origin/leaderboard?limit=1")" 200
report "the replays through the front" "$(curl -s -o /dev/null -w '%{http_code}' "$origin/replay?id=0000000000000000")" 404
report "the metrics kept from the internet" "$(curl -s -o /dev/null -w '%{http_code}' "$origin/metrics")" 404
exit "$failed"

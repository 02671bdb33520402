#!/usr/bin/env bash
# The game server under load (wrk, 64 connections): the upload and progress exchanges on SQLite
# and, when ORBTANGLE_TEST_POSTGRES_URL is set (scripts/with-postgres.sh sets it), on PostgreSQL,
# beside the bare endpoint of the same HTTP layer, and that bare endpoint beside a minimal
# Boost.Beast server, all in the same run. Prints requests per second, p99 latency, the bare
# endpoint's share of the minimal Beast server's throughput and the upload's share of the bare
# endpoint's, each with its bound.
#   bench/server_bench.sh [BUILD_DIR] [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-rel}
seconds=${2:-5}
connections=64
server=$build/server/orbtangle-server
hello=$build/bench/server_hello
beast=$build/bench/minimal_beast_server
for program in "$server" "$hello" "$beast"; do
  [ -x "$program" ] || { echo "server_bench: $program is missing; build $build first" >&2; exit 2; }
done
command -v wrk >/dev/null || { echo "server_bench: wrk is missing (scripts/deps.sh installs it)" >&2; exit 2; }

bench=server_bench
source bench/processes.sh

# Sets $rps, $p99 (ms) and $failed for one wrk run.
load() {
  local result
  result=$(wrk -t2 -c"$connections" -d"${seconds}s" --latency -s bench/wrk/exchange.lua "http://127.0.0.1:$1/" -- "$2" |
    sed -n 's/^RESULT //p')
  read -r rps p99 failed _ <<<"$result"
}

printf '%-28s %12s %10s %8s\n' "endpoint" "requests/s" "p99 ms" "failed"
report() { printf '%-28s %12s %10s %8s\n' "$1" "$rps" "$p99" "$failed"; }

start "$beast"
load "$port" upload
beast_rps=$rps
report "minimal beast"
stop_last

start "$hello"
load "$port" upload
hello_rps=$rps
report "bare hello"
stop_last

# Rate limits off: the load comes from one address at far more than a player's pace.
unlimited=(--port 0 --ip-rate 0 --device-rate 0 --data-dir "$work/data")
bench_store() {
  local name=$1
  shift
  start "$server" "${unlimited[@]}" "$@"
  load "$port" upload
  report "$name upload"
  if [ "$name" = sqlite ]; then sqlite_upload=$rps sqlite_p99=$p99; fi
  if [ "$name" = "sqlite (sync normal)" ]; then normal_upload=$rps normal_p99=$p99; fi
  load "$port" progress
  report "$name progress"
  stop_last
}
bench_store sqlite --db "sqlite:$work/bench.sqlite3"
bench_store "sqlite (sync normal)" --db "sqlite:$work/bench-normal.sqlite3" --sqlite-sync normal
if [ -n "${ORBTANGLE_TEST_POSTGRES_URL:-}" ]; then
  bench_store postgresql --db "$ORBTANGLE_TEST_POSTGRES_URL"
else
  echo "(PostgreSQL skipped: run through scripts/with-postgres.sh)"
fi

bare_share=$(awk -v h="$hello_rps" -v b="$beast_rps" 'BEGIN { printf "%.2f", h / b }')
share=$(awk -v u="$sqlite_upload" -v h="$hello_rps" 'BEGIN { printf "%.2f", u / h }')
normal_share=$(awk -v u="$normal_upload" -v h="$hello_rps" 'BEGIN { printf "%.2f", u / h }')
echo "bare hello / minimal beast = $bare_share (bound >= 0.80)"
echo "sqlite upload / bare hello = $share (bound >= 0.50); sqlite upload p99 = $sqlite_p99 ms (bound < 10)"
echo "with --sqlite-sync normal: upload / bare hello = $normal_share, p99 = $normal_p99 ms"

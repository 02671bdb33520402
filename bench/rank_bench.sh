#!/usr/bin/env bash
# Ranking at scale: fills a fresh server's store with PLAYERS players' verified bests, as that many
# ranked games leave them (their rows and the rank counts, written straight into the store:
# playing a million replays again would take the verifier most of an hour), and prints the own
# rank (around) p50/p99 at SMALL
# and at PLAYERS players beside the top-10 p50, the rank of a score the game has not uploaded,
# and uploads per second alone and with four clients asking ranks, each figure beside its bound,
# on SQLite and, when ORBTANGLE_TEST_POSTGRES_URL is set (scripts/with-postgres.sh sets it), on
# PostgreSQL. Where Redis is installed, ZREVRANK on a sorted set of as many players beside it.
#   bench/rank_bench.sh [BUILD_DIR] [PLAYERS] [SMALL] [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-rel}
players=${2:-1000000}
small=${3:-20000}
seconds=${4:-5}
server=$build/server/orbtangle-server
script=bench/wrk/ranking.lua
[ -x "$server" ] || { echo "rank_bench: $server is missing; build $build first" >&2; exit 2; }
for tool in wrk curl sqlite3 psql; do
  command -v "$tool" >/dev/null || { echo "rank_bench: $tool is missing (scripts/deps.sh installs it)" >&2; exit 2; }
done

bench=rank_bench
source bench/processes.sh

# The server on a free port, rate limits off: the load comes from one address at far more than
# a player's pace.
start_server() {
  start "$server" --port 0 --ip-rate 0 --device-rate 0 --data-dir "$work/data" "$@"
}

# Players the server ranks: every score is above 1 but for one in a hundred million.
ranked() {
  local rank
  rank=$(curl -s "http://127.0.0.1:$port/leaderboard?limit=1&score=1" | sed -n 's/.*"scoreRank":\([0-9]*\).*/\1/p')
  echo $((${rank:-1} - 1))
}

# The store's SQL, on the store the server runs on: SQLite's file or the PostgreSQL database.
store_sql() {
  if [ -n "$store_url" ]; then
    psql -qX -v ON_ERROR_STOP=1 "$store_url" -c "$1" >/dev/null
  else
    sqlite3 -cmd ".timeout 10000" "$store_file" "$1" >/dev/null
  fi
}

# Players FIRST..LAST-1 with a verified best each (spread over 2 to 100,000,000), then the rank
# counts of every best, all in one transaction: what their ranked games would have left.
fill() {
  local first=$1 last=$2 began now
  began=$(date +%s.%N)
  store_sql "BEGIN;
    WITH RECURSIVE n(i) AS (SELECT $first UNION ALL SELECT i + 1 FROM n WHERE i + 1 < $last)
    INSERT INTO devices (app_id, phone_id, phone_type, name, ratio, registered_ms, verified_best, verified_ms)
    SELECT 53, 'p' || i, 'android', 'P' || i, '1080x1920', 0, 2 + (CAST(i AS BIGINT) * 2654435761) % 99999999, i
    FROM n;
    DELETE FROM rank_counts WHERE board = '';
    INSERT INTO rank_counts (app_id, board, level, prefix, devices)
    SELECT app_id, '', levels.level, verified_best >> (8 * levels.level), COUNT(*)
    FROM devices CROSS JOIN (SELECT 0 AS level UNION ALL SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3) AS levels
    WHERE verified_best > 0 GROUP BY app_id, levels.level, verified_best >> (8 * levels.level);
    COMMIT;"
  # A bulk write leaves PostgreSQL's planner statistics behind until autovacuum comes by, which
  # a store filled by games over days never notices.
  [ -z "$store_url" ] || store_sql "ANALYZE devices; ANALYZE rank_counts"
  local count
  count=$(ranked)
  [ "$count" = "$last" ] || { echo "rank_bench: the server ranks $count players, not $last" >&2; exit 1; }
  now=$(date +%s.%N)
  awk -v n=$((last - first)) -v a="$began" -v b="$now" -v total="$last" \
    'BEGIN { printf "  wrote %d players (now %d) into the store in %.1f s\n", n, total, b - a }'
}

# Sets $rps, $p50, $p99 (ms) and $failed for one wrk run: CONNECTIONS MODE [ARG].
measure() {
  local connections=$1 threads=$(($1 < 2 ? 1 : 2))
  shift
  read -r rps p50 p99 failed _ < <(wrk -t"$threads" -c"$connections" -d"${seconds}s" -s "$script" \
    "http://127.0.0.1:$port/" -- "$@" | sed -n 's/^RESULT //p')
}

# One verdict line: NAME VALUE BOUND-TEXT OK(0/1).
verdict() { printf '  %-58s %s\n' "$1" "$([ "$2" = 1 ] && echo ok || echo 'OVER BOUND')"; }

bench_store() {
  local name=$1
  shift
  echo "== $name"
  start_server "$@"
  fill 0 "$small"
  measure 1 own "$small"
  local own_small=$p50 own_small_p99=$p99
  measure 1 top
  local top_small=$p50
  printf '  %d players, 1 connection: own rank p50 %s ms, p99 %s ms; top 10 p50 %s ms\n' \
    "$small" "$own_small" "$own_small_p99" "$top_small"
  fill "$small" "$players"
  measure 1 own "$players"
  local own_large=$p50 own_large_p99=$p99 own_failed=$failed
  measure 1 top
  local top_large=$p50
  measure 1 score
  local score_large=$p50
  printf '  %d players, 1 connection: own rank p50 %s ms, p99 %s ms; top 10 p50 %s ms; rank of a score p50 %s ms\n' \
    "$players" "$own_large" "$own_large_p99" "$top_large" "$score_large"
  measure 64 upload "$players"
  local alone=$rps alone_p50=$p50
  wrk -t1 -c4 -d"$((seconds + 2))s" -s "$script" "http://127.0.0.1:$port/" -- own "$players" \
    >"$work/readers.log" &
  local readers=$!
  sleep 1
  measure 64 upload "$players"
  local beside=$rps beside_p50=$p50 upload_failed=$failed
  wait "$readers"
  local reader_rps
  reader_rps=$(sed -n 's/^RESULT \([0-9]*\) .*/\1/p' "$work/readers.log")
  printf '  uploads, 64 connections: %s/s (p50 %s ms) alone; %s/s (p50 %s ms) beside 4 rank clients (%s ranks/s)\n' \
    "$alone" "$alone_p50" "$beside" "$beside_p50" "$reader_rps"
  verdict "$(printf 'own rank p50 at %d = %s ms <= 2 x at %d (%s ms)' "$players" "$own_large" "$small" "$own_small")" \
    "$(awk -v a="$own_large" -v b="$own_small" 'BEGIN { print (a <= 2 * b) ? 1 : 0 }')"
  verdict "$(printf 'own rank p50 at %d = %s ms <= 4 x top 10 (%s ms)' "$players" "$own_large" "$top_large")" \
    "$(awk -v a="$own_large" -v b="$top_large" 'BEGIN { print (a <= 4 * b) ? 1 : 0 }')"
  verdict "$(printf 'uploads beside rank clients / alone = %s (bound >= 0.70)' \
    "$(awk -v a="$beside" -v b="$alone" 'BEGIN { printf "%.2f", a / b }')")" \
    "$(awk -v a="$beside" -v b="$alone" 'BEGIN { print (a >= 0.7 * b) ? 1 : 0 }')"
  [ "$own_failed$upload_failed" = 00 ] || echo "  failed requests: own rank $own_failed, uploads $upload_failed"
  stop_last
}

# Redis's own rank on a sorted set of as many players, for the record.
bench_redis() {
  if ! command -v redis-server >/dev/null || ! command -v redis-benchmark >/dev/null; then
    echo "(Redis not installed: no ZREVRANK beside it)"
    return
  fi
  local redis_port=$((20000 + RANDOM % 40000))
  redis-server --port "$redis_port" --bind 127.0.0.1 --save '' --appendonly no --daemonize no >/dev/null &
  pids+=($!)
  sleep 0.5
  awk -v n="$players" 'BEGIN { srand(1); for (i = 0; i < n; i++) printf "ZADD ranking %d p%d\n", 1 + int(rand() * 100000000), i }' |
    redis-cli -p "$redis_port" --pipe >/dev/null
  echo "== redis ($players players)"
  redis-benchmark -p "$redis_port" -c 1 -n 50000 --csv ZREVRANK ranking "p$((players / 2))" |
    awk -F'"' 'NR == 2 { printf "  ZREVRANK, 1 connection: p50 %s ms, p99 %s ms\n", $10, $14 }'
  stop_last
}

store_url=""
store_file=$work/bench.sqlite3
bench_store sqlite --db "sqlite:$store_file"
if [ -n "${ORBTANGLE_TEST_POSTGRES_URL:-}" ]; then
  # A database of its own, so the fill starts from nothing.
  database=rank_bench_$$
  psql -q "$ORBTANGLE_TEST_POSTGRES_URL" -c "CREATE DATABASE $database"
  store_url=${ORBTANGLE_TEST_POSTGRES_URL%/*}/$database
  bench_store postgresql --db "$store_url"
else
  echo "(PostgreSQL skipped: run through scripts/with-postgres.sh)"
fi
bench_redis

#!/usr/bin/env bash
# The deployment under load (run it through scripts/with-postgres.sh): wrk through real nginx
# to two game server processes on one PostgreSQL.
#  1. A short load with /metrics of both processes read before and after: the uploads they
#     counted beside the uploads wrk sent and had acknowledged.
#  2. Under load, one process killed with SIGKILL and restarted: every acknowledged upload must
#     be in the database, and the error answers that reached wrk are printed beside their
#     bound, the requests that were in flight on the killed process (at most one per
#     connection: nginx retries the rest on the other process).
#   bench/online_failover.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-8}
connections=8
[ -n "${ORBTANGLE_TEST_POSTGRES_URL:-}" ] || { echo "online_failover: run it through scripts/with-postgres.sh" >&2; exit 2; }
command -v wrk >/dev/null || { echo "online_failover: wrk is missing (scripts/deps.sh test installs it)" >&2; exit 2; }
scripts/deps.sh online
source scripts/online-stack.sh
[ -x "$stack_server_bin" ] && [ -f "$stack_site/index.html" ] ||
  { echo "online_failover: needs build/ (scripts/build.sh) and build-web/site (scripts/web.sh --build)" >&2; exit 2; }
stack_start 2
front="https://127.0.0.1:$stack_port/"
acked=$stack_dir/acked

uploads_counted() {
  local total=0 port value
  for port in "${stack_ports[@]}"; do
    value=$(curl -s "http://127.0.0.1:$port/metrics" |
      sed -n 's/^orbtangle_requests_total{route="upload",status="200"} //p')
    total=$((total + ${value:-0}))
  done
  echo "$total"
}

load() { # PREFIX SECONDS -> the RESULT line
  ACKED_FILE=$acked wrk -t "$connections" -c "$connections" -d "${2}s" -s bench/wrk/acked-uploads.lua "$front" -- "$1" |
    sed -n 's/^RESULT //p'
}

before=$(uploads_counted)
read -r sent ok refused errors p99 <<<"$(load metrics 2)"
after=$(uploads_counted)
echo "metrics: uploads counted $((after - before)), wrk sent $sent and had $ok acknowledged" \
     "(bound: acknowledged <= counted <= sent)"
metrics_ok=$([ "$ok" -le $((after - before)) ] && [ $((after - before)) -le "$sent" ] && echo 1 || echo 0)

rm -f "$acked".*
(
  sleep $((seconds / 3))
  kill -KILL "${stack_pids[0]}"
  echo "killed server 0 (port ${stack_ports[0]}) at $((seconds / 3)) s" >&2
) &
killer=$!
load failover "$seconds" >"$stack_dir/result" &
loader=$!
wait "$killer"
sleep 1
stack_server 0
echo "restarted server 0" >&2
wait "$loader"
read -r sent ok refused errors p99 <"$stack_dir/result"
cat "$acked".* | sort >"$stack_dir/acked-all"
psql "$ORBTANGLE_TEST_POSTGRES_URL" -Atc \
  "SELECT phone_id FROM devices WHERE phone_id LIKE 'failover-%' AND best = CAST(split_part(phone_id, '-', 3) AS BIGINT)" |
  sort >"$stack_dir/stored"
rejoined=$(curl -s "http://127.0.0.1:${stack_ports[0]}/metrics" |
  sed -n 's/^orbtangle_requests_total{route="upload",status="200"} //p')
lost=$(comm -23 "$stack_dir/acked-all" "$stack_dir/stored" | wc -l)
echo "failover: $sent uploads sent, $ok acknowledged, p99 $p99 ms"
echo "failover: uploads the restarted process answered: ${rejoined:-0}"
echo "failover: acknowledged uploads lost: $lost (bound: 0)"
echo "failover: error answers and socket errors reaching wrk: $((refused + errors)) (bound: $connections, one in flight a connection)"
[ "$metrics_ok" = 1 ] && [ "$lost" = 0 ] && [ $((refused + errors)) -le "$connections" ]

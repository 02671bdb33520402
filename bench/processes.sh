# Sourced by the server benchmarks: a scratch folder, the processes they start on free ports, and
# the clean-up of both on every way out. The sourcing script sets $bench (its name, for messages).
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT INT TERM

# Starts a program that prints "listening on 127.0.0.1:N"; sets $port.
start() {
  local log=$work/log.$RANDOM
  "$@" 2>"$log" &
  pids+=($!)
  for _ in $(seq 200); do
    port=$(sed -n 's/^listening on 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$log" | head -1)
    [ -n "$port" ] && return 0
    sleep 0.05
  done
  echo "$bench: $1 did not start:" >&2
  cat "$log" >&2
  exit 1
}

# Stops the program started last.
stop_last() {
  kill "${pids[-1]}" 2>/dev/null || true
  wait "${pids[-1]}" 2>/dev/null || true
  unset 'pids[-1]'
}

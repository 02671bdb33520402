#!/usr/bin/env bash
# Runs a command beside a throw-away PostgreSQL server: a cluster initialised in a temporary
# folder, listening on a free port of 127.0.0.1, its URL in ORBTANGLE_TEST_POSTGRES_URL, and
# stopped and removed on every exit path.
set -euo pipefail
bin=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -1)
dir=$(mktemp -d)
# PostgreSQL refuses to run as root: as root, its tools run as the postgres user.
as_pg=()
if [ "$(id -u)" = 0 ]; then
  chown postgres "$dir"
  as_pg=(runuser -u postgres --)
fi
cleanup() {
  "${as_pg[@]}" "$bin/pg_ctl" -D "$dir/data" -m fast stop >/dev/null 2>&1 || true
  rm -rf "$dir"
}
trap cleanup EXIT INT TERM

"${as_pg[@]}" "$bin/initdb" -D "$dir/data" -A trust -U orb >/dev/null
started=
for _ in 1 2 3 4 5; do
  port=$((20000 + RANDOM % 40000))
  # A port something answers on is taken; another process may still win the race, so retry.
  if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
    continue
  fi
  if "${as_pg[@]}" "$bin/pg_ctl" -D "$dir/data" -o "-p $port -k $dir -c listen_addresses=127.0.0.1" \
      -l "$dir/log" -w start >/dev/null; then
    started=1
    break
  fi
done
if [ -z "$started" ]; then
  echo "with-postgres: PostgreSQL did not start:" >&2
  cat "$dir/log" >&2 || true
  exit 1
fi
export ORBTANGLE_TEST_POSTGRES_URL="postgresql://orb@127.0.0.1:$port/postgres"
echo "with-postgres: PostgreSQL on 127.0.0.1:$port" >&2
"$@"

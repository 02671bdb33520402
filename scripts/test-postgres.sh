#!/usr/bin/env bash
# The game server's tests that need PostgreSQL, in every build folder present (run it through
# scripts/with-postgres.sh, which provides the server).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${ORBTANGLE_TEST_POSTGRES_URL:-}" ]; then
  echo "test-postgres: ORBTANGLE_TEST_POSTGRES_URL is not set; run scripts/with-postgres.sh $0" >&2
  exit 2
fi
ran=
for dir in build build-sanitize; do
  if [ -d "$dir" ]; then
    # Under the sanitizers the server's entries are shards of whole executables: the filter
    # picks their PostgreSQL tests.
    GTEST_FILTER='*Postgres*' ctest --test-dir "$dir" -R 'Postgres|^server_.*\.shard' --output-on-failure -j4
    ran=1
  fi
done
[ -n "$ran" ] || { echo "test-postgres: no build folder; run scripts/build.sh first" >&2; exit 2; }

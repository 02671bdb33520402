#!/usr/bin/env bash
# The game online as on the internet (run it through scripts/with-postgres.sh): real nginx with
# the site of deploy/ and a certificate made now, two game server processes on one PostgreSQL,
# the web build behind them; headless Chromium reaches the page under a host name that is not
# loopback, so the browser's mixed-content rules hold as they do for players (a ranked game is
# played there and its replay watched, screenshots in build-web/artifacts/watch/), and the desktop
# game in drive mode plays against the same origin. Also checks the systemd units.
# Needs build/ (scripts/build.sh) and build-web/site (scripts/web.sh --build).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${ORBTANGLE_TEST_POSTGRES_URL:-}" ]; then
  echo "test-online: ORBTANGLE_TEST_POSTGRES_URL is not set; run scripts/with-postgres.sh $0" >&2
  exit 2
fi
for needed in build/server/orbtangle-server build/host/host_tests build-web/site/index.html; do
  [ -e "$needed" ] || { echo "test-online: $needed is missing; build it first" >&2; exit 2; }
done
scripts/deps.sh online
npm ci --prefix web/tests --no-audit --no-fund --loglevel=error >&2
failed=0
check() {
  if [ "$2" = 0 ]; then echo "PASS $1"; else echo "FAIL $1${3:+ - $3}"; failed=1; fi
}

# The units as systemd reads them; the only complaint allowed is that the program is not
# installed on this machine.
units=$(mktemp -d)
cp deploy/systemd/* "$units/"
ln -s orbtangle-server@.service "$units/orbtangle-server@7601.service"
verdict=$(systemd-analyze verify --man=no "$units/orbtangle-server@7601.service" "$units/orbtangle-servers.target" 2>&1 |
  grep -v "Command /usr/local/bin/orbtangle-server is not executable" || true)
rm -rf "$units"
check "systemd accepts the server's units" "$([ -z "$verdict" ]; echo $?)" "$verdict"

# A value that would add a directive of its own never reaches the site.
refused=0
for bad in "--host games.example;include" "--cert /etc/a.pem;x" "--servers 127.0.0.1:1;server"; do
  # shellcheck disable=SC2086 # each case is an option and its value
  deploy/site.sh --host games.example --cert /c.pem --key /k.pem --root /www --servers 127.0.0.1:1 $bad \
    >/dev/null 2>&1 || refused=$((refused + 1))
done
check "the site takes no directive from its settings" "$([ "$refused" = 3 ]; echo $?)" "$refused of 3 refused"

source scripts/online-stack.sh
stack_start 2
origin="https://$stack_host:$stack_port"
fetch() { curl -s --resolve "$stack_host:$stack_port:127.0.0.1" --cacert "$stack_dir/cert.pem" "$@"; }

# The site as the front server serves it.
hashed=$(cd build-web/site && ls orbtangle.*.js | head -n 1)
headers=$(fetch -sI "$origin/$hashed")
check "a content-hashed name is cached for good" "$(grep -qi '^cache-control: public, max-age=31536000, immutable' <<<"$headers"; echo $?)" "$hashed"
headers=$(fetch -sI "$origin/sw.js")
check "other files are revalidated" "$(grep -qi '^cache-control: no-cache' <<<"$headers" && grep -qi '^etag:' <<<"$headers"; echo $?)"
check "the page comes over HTTP/2" "$([ "$(fetch -o /dev/null -w '%{http_version}' "$origin/")" = 2 ]; echo $?)"
check "text goes gzipped" "$(fetch -sI -H 'Accept-Encoding: gzip' "$origin/$hashed" | grep -qi '^content-encoding: gzip'; echo $?)"
check "the manifest has its type" "$(fetch -sI "$origin/manifest.webmanifest" | grep -qi '^content-type: application/manifest+json'; echo $?)"
redirect=$(curl -s -o /dev/null -w '%{http_code} %{redirect_url}' "http://127.0.0.1:$stack_http_port/x")
check "plain HTTP is sent to HTTPS" "$([[ "$redirect" == "301 https://"* ]]; echo $?)" "$redirect"
check "the metrics are not passed to the internet" "$([ "$(fetch -o /dev/null -w '%{http_code}' "$origin/metrics")" = 404 ]; echo $?)"

status=0
CURL_CA_BUNDLE="$stack_dir/cert.pem" deploy/check.sh "https://127.0.0.1:$stack_port/" "${stack_ports[@]}" || status=$?
check "the operator's check passes" "$status"
status=0
node web/tests/online.mjs "$origin/" || status=$?
check "the web game online" "$status"
status=0
node web/tests/watch.mjs "$origin/" build-web/artifacts/watch "MAP $stack_host 127.0.0.1" || status=$?
check "a ranked game in the browser, and its replay watched" "$status"
status=0
ORBTANGLE_TEST_FRONT_URL="https://127.0.0.1:$stack_port/" SSL_CERT_FILE="$stack_dir/cert.pem" \
  build/host/host_tests --gtest_filter='WholeGame.ARankedGameReachesTheRankingBehindAFrontServer' || status=$?
check "the desktop game online" "$status"
exit "$failed"

#!/usr/bin/env bash
# Installs Orbtangle on this Debian machine, as root: nginx in front on HTTPS, several game
# server processes under systemd on one local PostgreSQL database, the web build as the page.
#   deploy/install.sh --host games.example --cert /etc/letsencrypt/live/games.example/fullchain.pem \
#                     --key /etc/letsencrypt/live/games.example/privkey.pem [--processes 2]
# Run it again after an update: it rebuilds, replaces the program and the page, and restarts
# the processes one at a time (nginx sends the players to the others meanwhile).
set -euo pipefail
cd "$(dirname "$0")/.."
host="" cert="" key="" processes=2
while [ $# -gt 0 ]; do
  [ $# -ge 2 ] || { echo "install.sh: $1 needs a value" >&2; exit 2; }
  case "$1" in
    --host) host=$2 ;;
    --cert) cert=$2 ;;
    --key) key=$2 ;;
    --processes) processes=$2 ;;
    *) echo "install.sh: unknown option $1" >&2; exit 2 ;;
  esac
  shift 2
done
[ "$(id -u)" = 0 ] || { echo "install.sh: run it as root" >&2; exit 2; }
[[ "$processes" =~ ^[1-9]$|^1[0-6]$ ]] || { echo "install.sh: --processes must be 1 to 16" >&2; exit 2; }
[ -r "$cert" ] && [ -r "$key" ] || { echo "install.sh: the certificate and key must be readable files" >&2; exit 2; }
first_port=7601
ports=()
for i in $(seq 0 $((processes - 1))); do ports+=($((first_port + i))); done
servers=$(printf '127.0.0.1:%s,' "${ports[@]}")
# The site is checked (names, paths) before anything is installed.
site=$(deploy/site.sh --host "$host" --cert "$cert" --key "$key" --root /var/www/orbtangle --servers "${servers%,}")

scripts/deps.sh online web
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends postgresql >&2
scripts/build.sh --release orbtangle-server >/dev/null
scripts/web.sh --build >/dev/null

install -m 755 build-release/server/orbtangle-server /usr/local/bin/orbtangle-server
mkdir -p /var/www/orbtangle
cp -a build-web/site/. /var/www/orbtangle/
mkdir -p /etc/orbtangle
if [ ! -f /etc/orbtangle/server.json ]; then
  # PostgreSQL over its local socket, where it knows the service's user by name: no password.
  sed '1a\  "db": "postgresql:///orbtangle?host=/var/run/postgresql",' server/orbtangle-server.json \
    >/etc/orbtangle/server.json
fi
# The secret that signs seed tokens and makes the day's seed: drawn here once, kept by root.
if [ ! -s /etc/orbtangle/secret ]; then
  (umask 077 && openssl rand -hex 32 >/etc/orbtangle/secret)
fi

# The database and the role the processes log in as.
as_pg() { runuser -u postgres -- "$@"; }
if ! as_pg psql -Atc "SELECT 1 FROM pg_roles WHERE rolname = 'orbtangle-server'" | grep -q 1; then
  as_pg psql -qc 'CREATE ROLE "orbtangle-server" LOGIN'
fi
if ! as_pg psql -Atc "SELECT 1 FROM pg_database WHERE datname = 'orbtangle'" | grep -q 1; then
  as_pg createdb -O orbtangle-server orbtangle
fi

install -m 644 deploy/systemd/orbtangle-server@.service deploy/systemd/orbtangle-servers.target /etc/systemd/system/
systemctl daemon-reload
systemctl enable -q orbtangle-servers.target
for port in "${ports[@]}"; do
  systemctl enable -q "orbtangle-server@$port"
  systemctl restart "orbtangle-server@$port"
  for _ in $(seq 50); do curl -sf "http://127.0.0.1:$port/health" >/dev/null && break; sleep 0.2; done
done

printf '%s\n' "$site" >/etc/nginx/sites-available/orbtangle
ln -sf /etc/nginx/sites-available/orbtangle /etc/nginx/sites-enabled/orbtangle
nginx -t -q
systemctl reload-or-restart nginx
deploy/check.sh "https://$host/" "${ports[@]}"

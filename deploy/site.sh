#!/usr/bin/env bash
# Writes the nginx site for one deployment to standard output:
#   deploy/site.sh --host NAME --cert FILE --key FILE --root DIR --servers 127.0.0.1:7601,127.0.0.1:7602
#                  [--https-port 443] [--http-port 80]
# Every value is checked before it goes into the site, so none can add a directive of its own.
set -euo pipefail
here=$(dirname "$0")
host="" cert="" key="" root="" servers="" https_port=443 http_port=80
while [ $# -gt 0 ]; do
  [ $# -ge 2 ] || { echo "site.sh: $1 needs a value" >&2; exit 2; }
  case "$1" in
    --host) host=$2 ;;
    --cert) cert=$2 ;;
    --key) key=$2 ;;
    --root) root=$2 ;;
    --servers) servers=$2 ;;
    --https-port) https_port=$2 ;;
    --http-port) http_port=$2 ;;
    *) echo "site.sh: unknown option $1" >&2; exit 2 ;;
  esac
  shift 2
done

refuse() { echo "site.sh: $1" >&2; exit 2; }
[[ "$host" =~ ^[A-Za-z0-9]([A-Za-z0-9.-]*[A-Za-z0-9])?$ ]] || refuse "--host must be a host name"
for path in "$cert" "$key" "$root"; do
  [[ "$path" =~ ^/[A-Za-z0-9._/-]+$ ]] || refuse "--cert, --key and --root must be absolute paths of plain characters"
done
for port in "$https_port" "$http_port"; do
  [[ "$port" =~ ^[0-9]+$ ]] && [ "$port" -ge 1 ] && [ "$port" -le 65535 ] || refuse "bad port $port"
done
upstreams=""
IFS=, read -ra list <<<"$servers"
[ ${#list[@]} -gt 0 ] || refuse "--servers needs at least one ADDRESS:PORT"
for server in "${list[@]}"; do
  [[ "$server" =~ ^[0-9.]+:[0-9]+$ ]] || refuse "bad server $server (ADDRESS:PORT)"
  upstreams+="    server $server max_fails=1 fail_timeout=5s;"$'\n'
done

while IFS= read -r line; do
  case "$line" in
    @UPSTREAMS@) printf '%s' "$upstreams" ;;
    *)
      line=${line//@HOST@/$host}
      line=${line//@CERT@/$cert}
      line=${line//@KEY@/$key}
      line=${line//@ROOT@/$root}
      line=${line//@HTTPS_PORT@/$https_port}
      line=${line//@HTTP_PORT@/$http_port}
      printf '%s\n' "$line" ;;
  esac
done <"$here/nginx/orbtangle.conf.in"

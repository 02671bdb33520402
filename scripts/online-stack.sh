# Sourced by the online test and the failover bench: the game as a deployment runs it, on this
# machine. Real nginx with the site of deploy/ and a certificate made here, game server
# processes on the PostgreSQL of ORBTANGLE_TEST_POSTGRES_URL (scripts/with-postgres.sh), the
# web build behind it. Everything lives in one temporary folder and stops on every way out.
#   stack_start N     N server processes; sets stack_dir, stack_port (HTTPS), stack_http_port,
#                     stack_ports (the servers') and stack_pids
#   stack_server I    (re)starts server I (from 0) on its port
#   stack_stop        stops everything (also run on exit)

stack_host=orbtangle.test
stack_server_bin=${ORBTANGLE_SERVER:-build/server/orbtangle-server}
stack_site=${ORBTANGLE_SITE:-build-web/site}

# A port nothing answers on and not in $stack_taken (the callers add what they take), below
# the range the system picks outgoing ports from. Another process may still take it first, so
# the servers and nginx are started again on new ports when they cannot bind.
stack_taken=" "
stack_free_port() {
  local port
  for _ in $(seq 50); do
    port=$((20000 + RANDOM % 12000))
    if [[ "$stack_taken" != *" $port "* ]] && ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
      echo "$port"
      return
    fi
  done
  echo "online-stack: no free port" >&2
  return 1
}

stack_wait_health() {
  local port=$1
  for _ in $(seq 100); do
    curl -sf "http://127.0.0.1:$port/health" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  echo "online-stack: the server on port $port did not come up (tried again on another):" >&2
  tail -5 "$stack_dir/server-$port.log" >&2
  return 1
}

stack_server() {
  local i=$1 port=${stack_ports[$1]}
  # Unlimited rates: the load comes from one address here.
  "$stack_server_bin" --db "$ORBTANGLE_TEST_POSTGRES_URL" --port "$port" --data-dir "$stack_dir/data-$i" \
    --trusted-proxies 127.0.0.1 --ip-rate 0 --device-rate 0 --secret-file "$stack_dir/secret" \
    >>"$stack_dir/server-$port.log" 2>&1 &
  stack_pids[$i]=$!
  stack_wait_health "$port"
}

stack_nginx_conf() {
  local servers=$1
  deploy/site.sh --host "$stack_host" --cert "$stack_dir/cert.pem" --key "$stack_dir/key.pem" \
    --root "$stack_dir/www" --servers "$servers" --https-port "$stack_port" --http-port "$stack_http_port" \
    >"$stack_dir/site.conf"
  # The main file nginx -p needs: every path it writes inside the folder; workers as nobody.
  cat >"$stack_dir/nginx.conf" <<CONF
user nobody nogroup;
worker_processes 2;
pid $stack_dir/nginx.pid;
error_log $stack_dir/error.log warn;
events { worker_connections 1024; }
http {
    include /etc/nginx/mime.types;
    default_type application/octet-stream;
    access_log $stack_dir/access.log;
    client_body_temp_path $stack_dir/tmp/body;
    proxy_temp_path $stack_dir/tmp/proxy;
    fastcgi_temp_path $stack_dir/tmp/fastcgi;
    uwsgi_temp_path $stack_dir/tmp/uwsgi;
    scgi_temp_path $stack_dir/tmp/scgi;
    include $stack_dir/site.conf;
}
CONF
}

stack_start() {
  local count=$1
  stack_dir=$(mktemp -d)
  chmod 755 "$stack_dir"
  mkdir -p "$stack_dir/tmp" "$stack_dir/www"
  trap stack_stop EXIT INT TERM
  openssl req -x509 -newkey rsa:2048 -nodes -keyout "$stack_dir/key.pem" -out "$stack_dir/cert.pem" -days 1 \
    -subj "/CN=$stack_host" -addext "subjectAltName=DNS:$stack_host,IP:127.0.0.1" 2>/dev/null
  # One secret for every process, as a deployment has: a seed one gives out ranks on another.
  (umask 077 && openssl rand -hex 32 >"$stack_dir/secret")
  # The web build, seen through links so that a test may add files beside it.
  for file in "$PWD/$stack_site"/*; do
    ln -s "$file" "$stack_dir/www/"
  done
  stack_pids=()
  stack_ports=()
  local servers=""
  for i in $(seq 0 $((count - 1))); do
    for attempt in 1 2 3; do
      stack_ports[$i]=$(stack_free_port)
      stack_taken+="${stack_ports[$i]} "
      stack_server "$i" && break
      [ "$attempt" = 3 ] && return 1
    done
    servers+="${servers:+,}127.0.0.1:${stack_ports[$i]}"
  done
  for attempt in 1 2 3; do
    stack_port=$(stack_free_port)
    stack_taken+="$stack_port "
    stack_http_port=$(stack_free_port)
    stack_taken+="$stack_http_port "
    stack_nginx_conf "$servers"
    nginx -p "$stack_dir" -c "$stack_dir/nginx.conf" -t 2>"$stack_dir/nginx-t.log" ||
      { cat "$stack_dir/nginx-t.log" >&2; return 1; }
    nginx -p "$stack_dir" -c "$stack_dir/nginx.conf" 2>>"$stack_dir/nginx-start.log" && break
    [ "$attempt" = 3 ] && { cat "$stack_dir/nginx-start.log" >&2; return 1; }
  done
  echo "online-stack: https://$stack_host:$stack_port/ in front of ${#stack_ports[@]} servers ($servers)" >&2
}

stack_stop() {
  [ -n "${stack_dir:-}" ] || return 0
  if [ -f "$stack_dir/nginx.pid" ]; then
    kill "$(cat "$stack_dir/nginx.pid")" 2>/dev/null || true
  fi
  for pid in "${stack_pids[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  wait 2>/dev/null || true
  rm -rf "$stack_dir"
  stack_dir=""
}

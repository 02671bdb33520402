#!/usr/bin/env bash
# The web build: the game for the browser (WebAssembly), and a page to play it on.
#   scripts/web.sh [--port N]   build into build-web/ and serve it on http://127.0.0.1:N/ (8600)
#   scripts/web.sh --build      build only: the page and its files are left in build-web/site/
#   scripts/web.sh --test       build, then the browser tests in headless Chromium (screenshots
#                               in build-web/artifacts/)
#   scripts/web.sh --bench      build, then the load and frame figures beside the desktop's
set -euo pipefail
cd "$(dirname "$0")/.."

mode=serve
port=8600
while [ $# -gt 0 ]; do
  case "$1" in
    --build) mode=build ;;
    --test) mode=test ;;
    --bench) mode=bench ;;
    --port)
      [ $# -ge 2 ] && [[ "$2" =~ ^[0-9]+$ ]] || { echo "web.sh: --port needs a number" >&2; exit 2; }
      port=$2
      shift ;;
    *) echo "web.sh: unknown option '$1' (--build, --test, --bench, --port N)" >&2; exit 2 ;;
  esac
  shift
done

scripts/deps.sh web
export NODE_PATH=/usr/share/nodejs # emcc's JavaScript optimiser needs Debian's node-acorn
jobs=$(nproc 2>/dev/null || echo 2)

# The page packs the art and sound that the native generators make; a native build that has
# made them already (build/) is used as it is.
native=build
if [ ! -f "$native/assets/images/manifest.json" ] || [ ! -f "$native/assets/sounds/music.wav" ]; then
  native=build-web/native
  cmake -S . -B "$native" -DCMAKE_BUILD_TYPE=Release -DORBTANGLE_TESTS=OFF -DORBTANGLE_BENCH=OFF >&2
  cmake --build "$native" -j "$jobs" --target art_images art_sounds >&2
fi
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DORBTANGLE_TESTS=OFF -DORBTANGLE_BENCH=OFF \
  -DORBTANGLE_NATIVE_ASSETS="$PWD/$native/assets" >&2
cmake --build build-web -j "$jobs" >&2
site=build-web/site

case "$mode" in
  build)
    echo "$site"
    exit 0 ;;
  serve)
    exec node web/serve.mjs --root "$site" --port "$port" ;;
esac

# The browser tests and figures need puppeteer-core (it downloads no browser) and a server of
# their own on a free port, stopped on every way out.
# Lighthouse (an optional dependency) only for the figures.
if [ "$mode" = test ]; then
  npm ci --prefix web/tests --omit=optional --no-audit --no-fund --loglevel=error >&2
else
  npm ci --prefix web/tests --no-audit --no-fund --loglevel=error >&2
fi
log=$(mktemp)
node web/serve.mjs --root "$site" --port 0 >"$log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null; rm -f "$log"' EXIT
for _ in $(seq 100); do
  url=$(grep -o 'http://127.0.0.1:[0-9]*/' "$log" || true)
  [ -n "$url" ] && break
  sleep 0.1
done
[ -n "$url" ] || { cat "$log" >&2; echo "web.sh: the page server did not start" >&2; exit 1; }
if [ "$mode" = test ]; then
  # The pictures' check compares the page with the desktop program's headless menu.
  cmake --build "$native" -j "$jobs" --target orbtangle >&2
  node web/tests/run.mjs "$url" build-web/artifacts build-web "$native/desktop/orbtangle"
  echo "screenshots of the phone profile: $PWD/build-web/artifacts/" >&2
else
  [ -x build/desktop/orbtangle ] || { echo "web.sh: --bench compares with build/desktop/orbtangle; run scripts/build.sh first" >&2; exit 1; }
  node web/tests/bench.mjs "$url" build/desktop/orbtangle build-web
fi

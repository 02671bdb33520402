#!/usr/bin/env bash
# Installs the Debian packages a task needs, only those that are missing.
#   scripts/deps.sh            what building and playing needs
#   scripts/deps.sh test       ... and what the tests add (test tools, PostgreSQL, Xvfb, fuzzing)
#   scripts/deps.sh web        ... and what the web build and its browser tests add
#   scripts/deps.sh online     ... and the front server of a deployment (nginx, TLS tools)
# Several groups may be given at once.
set -euo pipefail

play=(
  build-essential cmake pkg-config git
  libsdl2-dev libcurl4-openssl-dev nlohmann-json3-dev libstb-dev libpng-dev
  libcairo2-dev libfreetype-dev fonts-dejavu-core
  libboost-dev libsqlite3-dev libpq-dev libssl-dev
)
test=(
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev
  clang-format xvfb xauth desktop-file-utils binutils imagemagick xdotool
  postgresql sqlite3 clang libfuzzer-14-dev wrk
)
web=(emscripten chromium nodejs npm vorbis-tools pngquant)
online=(nginx openssl curl)

packages=("${play[@]}")
for group in "$@"; do
  case "$group" in
    test) packages+=("${test[@]}") ;;
    web) packages+=("${web[@]}") ;;
    online) packages+=("${online[@]}") ;;
    *) echo "deps.sh: unknown group '$group' (test, web, online)" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  # A Node.js that brings its own npm (NodeSource's) conflicts with Debian's npm package.
  [ "$p" = npm ] && command -v npm >/dev/null && continue
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
echo "Installing: ${missing[*]}" >&2
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2

#!/usr/bin/env bash
# The headless bot's CPU per 90-second level on this tree beside the same figure of an older
# commit, the two programs taking turns so that both see the same machine. Prints both medians
# and their ratio beside its bound (this tree at most half of the older commit).
#   bench/bot_vs_commit.sh COMMIT [BUILD_DIR] [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
commit=${1:?usage: bench/bot_vs_commit.sh COMMIT [BUILD_DIR] [RUNS]}
build=${2:-build-rel}
runs=${3:-9}
bound=0.5
[ -x "$build/bench/game_bench" ] || { echo "bot_vs_commit: build $build first" >&2; exit 2; }

older=$(mktemp -d)
cleanup() {
  git worktree remove --force "$older/src" >/dev/null 2>&1 || true
  rm -rf "$older"
}
trap cleanup EXIT INT TERM
git worktree add --detach -q "$older/src" "$commit"
echo "bot_vs_commit: building game_bench at $commit" >&2
cmake -S "$older/src" -B "$older/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$older/build" --target game_bench -j "$(nproc)" >/dev/null

# CPU milliseconds of one bot level.
level_cpu_ms() {
  "$1" --benchmark_filter=BotPlaysA90SecondLevel 2>/dev/null |
    sed -n 's/^BM_BotPlaysA90SecondLevel[^ ]* *[0-9.]* ms *\([0-9.]*\) ms.*/\1/p'
}
median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }

now=() before=()
for _ in $(seq "$runs"); do
  before+=("$(level_cpu_ms "$older/build/bench/game_bench")")
  now+=("$(level_cpu_ms "$build/bench/game_bench")")
done
now_ms=$(printf '%s\n' "${now[@]}" | median)
before_ms=$(printf '%s\n' "${before[@]}" | median)
echo "bot CPU per level: this tree $now_ms ms, $commit $before_ms ms (medians of $runs, taking turns)"
awk -v a="$now_ms" -v b="$before_ms" -v bound="$bound" \
  'BEGIN {printf "ratio = %.2f (bound <= %.2f)\n", a / b, bound}'

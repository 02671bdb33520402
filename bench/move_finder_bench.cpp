#include "engine/Random.h"
#include "game/rules/Dealing.h"
#include "game/rules/MoveFinder.h"

#include <benchmark/benchmark.h>

namespace {

using game::rules::Board;

// A dealt six-colour board on which no roll makes a group: the search tries everything.
const char* const DeadBoard = R"(
    5126451
    5645416
    2162241
    3535536
    5643261
    6263411
    3636235)";

void BM_getHint_deadBoard(benchmark::State& state) {
    const Board board = Board::fromText(DeadBoard).value_or(Board{});
    if (game::rules::getHint(board)) {
        state.SkipWithError("the board has a move");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(game::rules::getHint(board));
    }
}
BENCHMARK(BM_getHint_deadBoard)->Unit(benchmark::kMicrosecond);

// The usual case after a deal: a move is found early.
void BM_getHint_dealtBoard(benchmark::State& state) {
    engine::Random random(1);
    const Board board = game::rules::randomBoard(6, random);
    for (auto _ : state) {
        benchmark::DoNotOptimize(game::rules::getHint(board));
    }
}
BENCHMARK(BM_getHint_dealtBoard)->Unit(benchmark::kMicrosecond);

void BM_randomBoard(benchmark::State& state) {
    engine::Random random(1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(game::rules::randomBoard(6, random));
    }
}
BENCHMARK(BM_randomBoard)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

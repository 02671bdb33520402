#include "engine/Random.h"
#include "game/rules/Dealing.h"
#include "game/rules/MoveFinder.h"

#include <benchmark/benchmark.h>
#include <time.h>

#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <tuple>
#include <vector>

namespace {

using game::rules::Board;
using game::rules::Dir;
using game::rules::HintObj;
using game::rules::N;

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

// The bound the finder is held to: a plain bitboard search, nothing worked out ahead. For every
// line in the finder's order and every step, all colour masks are rolled by shifts and a flood
// fill starts from each cell of the line.
namespace reference {

using Mask = std::uint64_t;
constexpr Mask AllCells = (Mask{1} << game::rules::CellCount) - 1;
constexpr Mask BottomCells = [] {
    Mask m = 0;
    for (int col = 0; col < N; ++col) {
        m |= Mask{1} << (N * col);
    }
    return m;
}();
constexpr Mask TopCells = BottomCells << (N - 1);

Mask lineOf(Dir dir, int t) {
    return dir == Dir::R ? BottomCells << (N - t) : ((Mask{1} << N) - 1) << (N * (t - 1));
}

// Row t to the right by s columns, or column t down by s cells, wrapping round.
Mask roll(Mask m, Dir dir, int t, int step) {
    const int s = ((step % N) + N) % N;
    const Mask line = lineOf(dir, t);
    const Mask on = m & line;
    Mask moved = 0;
    if (dir == Dir::R) {
        moved = ((on << (N * s)) | (on >> (N * (N - s)))) & line;
    } else {
        const int base = N * (t - 1);
        const Mask field = on >> base;
        moved = (((field >> s) | (field << (N - s))) & ((Mask{1} << N) - 1)) << base;
    }
    return (m & ~line) | moved;
}

bool reachesGroup(Mask seed, Mask colour) {
    for (Mask g = seed;;) {
        const Mask grown =
            (g | ((g & ~TopCells) << 1) | ((g & ~BottomCells) >> 1) | ((g << N) & AllCells) | (g >> N)) &
            colour;
        if (std::popcount(grown) >= game::rules::MIN_BLOCK) {
            return true;
        }
        if (grown == g) {
            return false;
        }
        g = grown;
    }
}

bool rollMakesGroup(const std::array<Mask, game::rules::MAX_COLOR>& colours, Dir dir, int t, int step) {
    std::array<Mask, game::rules::MAX_COLOR> moved{};
    for (std::size_t c = 0; c < colours.size(); ++c) {
        moved[c] = roll(colours[c], dir, t, step);
    }
    const Mask line = lineOf(dir, t);
    for (const Mask colour : moved) {
        for (Mask cells = colour & line; cells != 0; cells &= cells - 1) {
            if (reachesGroup(cells & (~cells + 1), colour)) {
                return true;
            }
        }
    }
    return false;
}

std::optional<HintObj> hint(const Board& board) {
    std::array<Mask, game::rules::MAX_COLOR> colours{};
    for (int no = 1; no <= game::rules::CellCount; ++no) {
        if (!board.isEmpty(no)) {
            colours[static_cast<std::size_t>(board.color(no))] |= Mask{1} << (no - 1);
        }
    }
    std::array<bool, N + 1> rowTried{};
    std::array<bool, N + 1> colTried{};
    for (int row = 1; row <= N; ++row) {
        for (int col = 1; col <= N; ++col) {
            for (auto [dir, t, tried] :
                 {std::tuple{Dir::R, row, &rowTried}, std::tuple{Dir::C, col, &colTried}}) {
                if (!(*tried)[static_cast<std::size_t>(t)]) {
                    (*tried)[static_cast<std::size_t>(t)] = true;
                    for (int i = 1; i <= N; ++i) {
                        if (i != t && rollMakesGroup(colours, dir, t, i - t)) {
                            return HintObj{dir, i - t, game::rules::cellNumber(row, col)};
                        }
                    }
                }
            }
        }
    }
    return std::nullopt;
}

} // namespace reference

// Five-colour boards on which no roll makes a group, the finder's slowest case. Dealt boards are
// seldom dead, so they are walked to: from diagonal stripes, random single-cell changes are kept
// whenever the board stays dead, and a board is taken after every few kept changes.
std::vector<Board> deadFiveColourBoards(std::size_t count) {
    Board b;
    for (int no = 1; no <= game::rules::CellCount; ++no) {
        b.setBlock(no, (game::rules::rowOf(no) + game::rules::colOf(no)) % 5 + 1);
    }
    engine::Random random(5);
    std::vector<Board> boards;
    for (int kept = 0; boards.size() < count;) {
        Board changed = b;
        changed.setBlock(random.range(1, game::rules::CellCount + 1), random.range(1, 6));
        if (!game::rules::getHint(changed)) {
            b = changed;
            if (++kept % 5 == 0) {
                boards.push_back(b);
            }
        }
    }
    return boards;
}

constexpr double BoundRatio = 1.5;

// CPU time of this thread, steadier than the wall clock on a busy machine.
double threadCpuMicroseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

// The finder and the reference on the same dead boards, timed in turns so that both see the same
// machine; "ratio" is finder ÷ reference, to stay at or below "bound".
void BM_getHint_againstPlainBitboards(benchmark::State& state) {
    const std::vector<Board> boards = deadFiveColourBoards(200);
    for (const Board& b : boards) {
        if (reference::hint(b)) {
            state.SkipWithError("the reference finds a move on a dead board");
            return;
        }
    }
    double finder = 0;
    double plain = 0;
    for (auto _ : state) {
        const double start = threadCpuMicroseconds();
        for (const Board& b : boards) {
            benchmark::DoNotOptimize(game::rules::getHint(b));
        }
        const double middle = threadCpuMicroseconds();
        for (const Board& b : boards) {
            benchmark::DoNotOptimize(reference::hint(b));
        }
        finder += middle - start;
        plain += threadCpuMicroseconds() - middle;
    }
    const double perBoard = static_cast<double>(state.iterations() * boards.size());
    state.counters["finder_us"] = finder / perBoard;
    state.counters["plain_bitboard_us"] = plain / perBoard;
    state.counters["ratio"] = finder / plain;
    state.counters["bound"] = BoundRatio;
}
BENCHMARK(BM_getHint_againstPlainBitboards)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

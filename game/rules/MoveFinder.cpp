#include "game/rules/MoveFinder.h"

#include <bit>
#include <cstdint>

namespace game::rules {
namespace {

// Bit no - 1 stands for cell no, so a column is seven consecutive bits.
using Mask = std::uint64_t;
constexpr Mask AllCells = (Mask{1} << CellCount) - 1;

constexpr Mask bottomCells() {
    Mask m = 0;
    for (int col = 0; col < N; ++col) {
        m |= Mask{1} << (N * col);
    }
    return m;
}
constexpr Mask BottomCells = bottomCells();
constexpr Mask TopCells = BottomCells << (N - 1);

constexpr Mask bit(int no) {
    return Mask{1} << (no - 1);
}

// Columns do not wrap into their neighbours: nothing climbs off a top or drops off a bottom.
constexpr Mask withNeighbours(Mask g) {
    return g | ((g & ~TopCells) << 1) | ((g & ~BottomCells) >> 1) | ((g << N) & AllCells) | (g >> N);
}

using ColourMasks = std::array<Mask, MAX_COLOR>;

ColourMasks colourMasks(const Board& board) {
    ColourMasks masks{};
    for (int no = 1; no <= CellCount; ++no) {
        if (!board.isEmpty(no)) {
            masks[static_cast<std::size_t>(board.color(no))] |= bit(no);
        }
    }
    return masks;
}

// Grows seed within colour; true as soon as it reaches MIN_BLOCK, else component is the whole
// (smaller) group.
bool growsToGroup(Mask seed, Mask colour, Mask& component) {
    Mask g = seed;
    while (true) {
        const Mask grown = withNeighbours(g) & colour;
        if (std::popcount(grown) >= MIN_BLOCK) {
            return true;
        }
        if (grown == g) {
            component = g;
            return false;
        }
        g = grown;
    }
}

bool rollMakesGroup(const ColourMasks& board, const RollEntries& roll) {
    Mask line = 0;
    for (const gelenObject& entry : roll) {
        line |= bit(entry.no);
    }
    ColourMasks rolled = board;
    for (Mask& m : rolled) {
        m &= ~line;
    }
    for (const gelenObject& entry : roll) {
        if (entry.face != Empty) {
            rolled[static_cast<std::size_t>(colorOfFace(entry.face))] |= bit(entry.no);
        }
    }
    Mask searched = 0;
    for (const gelenObject& entry : roll) {
        if (entry.face == Empty || (searched & bit(entry.no)) != 0) {
            continue;
        }
        Mask component = 0;
        if (growsToGroup(bit(entry.no), rolled[static_cast<std::size_t>(colorOfFace(entry.face))],
                         component)) {
            return true;
        }
        searched |= component;
    }
    return false;
}

// The first step, in the order tried, whose roll of line t (a row or column index) makes a group.
std::optional<int> firstGroupStep(const Board& board, const ColourMasks& masks, Dir dir, int t) {
    const int line = dir == Dir::R ? N + 1 - t : t;
    for (int i = 1; i <= N; ++i) {
        if (i != t && rollMakesGroup(masks, getRollChanged(board, dir, line, i - t))) {
            return i - t;
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<HintObj> getHint(const Board& board) {
    // A roll's outcome depends only on its line and step, and every cell of a line tries the
    // same steps: a line that failed for one cell fails for all, so each line is tried once,
    // where the cell-by-cell order first reaches it.
    const ColourMasks masks = colourMasks(board);
    std::array<bool, N + 1> rowTried{};
    std::array<bool, N + 1> colTried{};
    for (int row = 1; row <= N; ++row) {
        for (int col = 1; col <= N; ++col) {
            const int no = cellNumber(row, col);
            if (!rowTried[static_cast<std::size_t>(row)]) {
                rowTried[static_cast<std::size_t>(row)] = true;
                if (const std::optional<int> step = firstGroupStep(board, masks, Dir::R, row)) {
                    return HintObj{Dir::R, *step, no};
                }
            }
            if (!colTried[static_cast<std::size_t>(col)]) {
                colTried[static_cast<std::size_t>(col)] = true;
                if (const std::optional<int> step = firstGroupStep(board, masks, Dir::C, col)) {
                    return HintObj{Dir::C, *step, no};
                }
            }
        }
    }
    return std::nullopt;
}

} // namespace game::rules

#include "game/rules/MoveFinder.h"

#include <bit>
#include <cstdint>

namespace game::rules {
namespace {

// Bit no - 1 stands for cell no: a column is seven consecutive bits from its bottom cell up, a
// row every seventh bit.
using Mask = std::uint64_t;
constexpr Mask AllCells = (Mask{1} << CellCount) - 1;
constexpr Mask ColumnBits = (Mask{1} << N) - 1;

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

constexpr Mask lineMask(Dir dir, int t) {
    return dir == Dir::R ? BottomCells << (N - t) : ColumnBits << (N * (t - 1));
}

// The cells of a line after a roll by step, as the roll arithmetic moves them: a row to the right
// for a positive step (a rotation through the columns), a column down (towards its bottom bit).
constexpr Mask rolled(Mask cells, Dir dir, int t, int step) {
    const int s = ((step % N) + N) % N;
    if (dir == Dir::R) {
        return ((cells << (N * s)) | (cells >> (N * (N - s)))) & lineMask(Dir::R, t);
    }
    const int base = N * (t - 1);
    const Mask field = cells >> base;
    return (((field >> s) | (field << (N - s))) & ColumnBits) << base;
}

// True when a group of MIN_BLOCK or more of one colour holds a seed.
bool groupThrough(Mask seeds, Mask colour) {
    while (seeds != 0) {
        Mask g = seeds & (~seeds + 1);
        while (true) {
            const Mask grown = withNeighbours(g) & colour;
            if (std::popcount(grown) >= MIN_BLOCK) {
                return true;
            }
            if (grown == g) {
                break;
            }
            g = grown;
        }
        seeds &= ~g;
    }
    return false;
}

// One colour of a line with the cells off the line fixed. A roll only moves the line's cells, so
// a new group must hold one of them; what stays off the line is worked out once per line.
struct LineColour {
    Mask onLine;  // where the line shows this colour before the roll
    Mask offLine; // this colour everywhere else
    Mask touched; // the line's cells next to this colour off the line
};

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

// Which rolls of one line make a group.
class LineRolls {
  public:
    LineRolls(const ColourMasks& colours, Dir lineDir, int t)
        : dir(lineDir), index(t), line(lineMask(lineDir, t)) {
        for (const Mask colour : colours) {
            if ((colour & line) != 0) {
                const Mask offLine = colour & ~line;
                present[count++] = {colour & line, offLine, withNeighbours(offLine) & line};
            }
        }
    }

    bool makesGroup(int step) const {
        for (int k = 0; k < count; ++k) {
            const LineColour& c = present[static_cast<std::size_t>(k)];
            const Mask seeds = rolled(c.onLine, dir, index, step);
            // Alone on the line and out of reach of its colour, fewer than four cannot group.
            if ((seeds & c.touched) == 0 && std::popcount(seeds) < MIN_BLOCK) {
                continue;
            }
            if (groupThrough(seeds, c.offLine | seeds)) {
                return true;
            }
        }
        return false;
    }

  private:
    Dir dir;
    int index;
    Mask line;
    std::array<LineColour, N> present{};
    int count = 0;
};

// The first step, in the order tried, whose roll of line t (a row or column index) makes a group.
std::optional<int> firstGroupStep(const ColourMasks& colours, Dir dir, int t) {
    const LineRolls rolls(colours, dir, t);
    for (int i = 1; i <= N; ++i) {
        if (i != t && rolls.makesGroup(i - t)) {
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
    const ColourMasks colours = colourMasks(board);
    std::array<bool, N + 1> rowTried{};
    std::array<bool, N + 1> colTried{};
    for (int row = 1; row <= N; ++row) {
        for (int col = 1; col <= N; ++col) {
            const int no = cellNumber(row, col);
            if (!rowTried[static_cast<std::size_t>(row)]) {
                rowTried[static_cast<std::size_t>(row)] = true;
                if (const std::optional<int> step = firstGroupStep(colours, Dir::R, row)) {
                    return HintObj{Dir::R, *step, no};
                }
            }
            if (!colTried[static_cast<std::size_t>(col)]) {
                colTried[static_cast<std::size_t>(col)] = true;
                if (const std::optional<int> step = firstGroupStep(colours, Dir::C, col)) {
                    return HintObj{Dir::C, *step, no};
                }
            }
        }
    }
    return std::nullopt;
}

} // namespace game::rules

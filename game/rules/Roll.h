#pragma once
#include "game/rules/Board.h"

#include <array>

namespace game::rules {

// A row ("R") or a column ("C").
enum class Dir { R, C };

// One slot of a rolled line: the face that moves into slot no.
struct gelenObject {
    int no;
    int face;
};
using RollEntries = std::array<gelenObject, N>;

// A board with one line rolled, and the entries of that line.
struct prepareAdjObj {
    Board blocks;
    RollEntries roll;
};

// The cells of row t ("R", columns 1 to N) or column t ("C", rows 1 to N, the top first): the
// order of the wrap copies of a dragged line.
std::array<int, N> lineCells(Dir dir, int t);

// The slots of a line after a roll by step cells: a row moves right for a positive step, a
// column moves down. "R": line is the number of the row's cell in column 1; "C": line is the
// column. Faces leaving one end come back in at the other.
RollEntries getRollChanged(const Board& blocks, Dir dir, int line, int step);

// The board with the row or column of cell block rolled by step.
prepareAdjObj prepareAdjacent(const Board& blocks, int block, Dir dir, int step);

} // namespace game::rules

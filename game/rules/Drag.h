#pragma once
#include "game/rules/Roll.h"

#include <optional>
#include <utility>

namespace game::rules {

// Dead-zone reference of a pressed cell, board coordinates.
struct Bound {
    float xMin;
    float yMin;
    float xMax;
    float yMax;
};

// A drag: which line and how far, in pixels (positive: right for "R", down for "C").
struct DirObj {
    Dir dir;
    float step;
};

// The number of the cell whose home holds the point (strictly inside), or 0. Presses come only
// while every cell is at home, so homes are where the cells are.
int FindBlockAtPostion(float xx, float yy);

// Around a cell shown at (x, y).
Bound getBounds(float x, float y);

// The drag for the pointer at (px, py) in board coordinates, or none inside the dead zone. The
// zone leans 20 pixels left and 30 up of the cell, where a finger covers the bubble.
std::optional<DirObj> getDirection(const Bound& bound, float px, float py);

// The line leads the pointer by half a cell, so that a roll snaps past the middle of a cell.
DirObj withHalfCellLead(DirObj d);

// The whole cells a released drag rolls by; halves go to the even neighbour.
int wholeCells(const DirObj& d);

// Offsets of the two wrap copies of the dragged line: together they show it slid by step.
std::pair<float, float> wrapOffsets(const DirObj& d);

// One frame of the glide back after a refused roll; 0 once under a pixel.
float glideBackStep(float step);

// Where the search after a release starts: the line of grab, taken from the end (column 1 or
// the top cell first).
std::array<int, N> startList(int grab, Dir dir);

} // namespace game::rules

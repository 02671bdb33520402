/*
 * Turns pointer positions into a drag of one row or column, and the drag into whole cells to roll.
 * A press is matched to a cell, whose bounds tell getDirection the axis and distance;
 * withHalfCellLead lengthens that distance and wholeCells rounds it. The other functions place the
 * wrapped copies, shrink a refused drag and order the cells for the search after release. Nothing
 * is stored here, so the caller carries the drag from call to call.
 */
#include "game/rules/Drag.h"

#include <algorithm>
#include <cmath>

namespace game::rules {
namespace {

constexpr float HalfWidth = BLOCK_WIDTH * 0.5f;
constexpr float HalfHeight = BLOCK_HEIGHT * 0.5f;
constexpr float LeftLean = 20;
constexpr float UpLean = 30;
constexpr float GlideFactor = 0.8f;

// The line index whose home coordinate lies strictly within half a pitch of v, or 0.
int lineAt(float v, float pitch) {
    for (int i = 1; i <= N; ++i) {
        const float home = pitch * static_cast<float>(i - 1);
        if (home - pitch * 0.5f < v && v < home + pitch * 0.5f) {
            return i;
        }
    }
    return 0;
}

float pitchOf(Dir dir) {
    return dir == Dir::R ? BLOCK_WIDTH : BLOCK_HEIGHT;
}

// Halves go to the even side, unlike std::round: 0.5 gives 0, 1.5 gives 2 and -0.5 gives 0.
double roundHalfToEven(double v) {
    const double down = std::floor(v);
    const double fraction = v - down;
    if (fraction < 0.5) {
        return down;
    }
    if (fraction > 0.5) {
        return down + 1;
    }
    return std::fmod(down, 2.0) == 0 ? down : down + 1;
}

} // namespace

int FindBlockAtPostion(float xx, float yy) {
    // Strict bounds: a point exactly between two cells belongs to neither.
    const int col = lineAt(xx, BLOCK_WIDTH);
    const int row = lineAt(yy, BLOCK_HEIGHT);
    return col != 0 && row != 0 ? cellNumber(row, col) : 0;
}

Bound getBounds(float x, float y) {
    return {x - HalfWidth, y - HalfHeight, x + HalfWidth, y + HalfHeight};
}

std::optional<DirObj> getDirection(const Bound& bound, float px, float py) {
    const float left = bound.xMin - (px - LeftLean);
    const float right = px - bound.xMax;
    const float up = bound.yMin - (py + UpLean);
    const float down = py - bound.yMax;
    // The side the pointer is furthest past picks the axis. For a cell at (0, 0) and a pointer at
    // (50, 10), right is 17 and the others are negative, so the row moves by 17; with the
    // half-cell lead that is 50 pixels, which wholeCells rounds to 1.
    const float l = std::max({left, right, up, down});
    if (l <= 0) {
        return std::nullopt;
    }
    // Exact comparison works because l is a copy of one of the four values. On a tie the row wins
    // over the column.
    if (left == l) {
        return DirObj{Dir::R, -l};
    }
    if (right == l) {
        return DirObj{Dir::R, l};
    }
    if (up == l) {
        return DirObj{Dir::C, -l};
    }
    return DirObj{Dir::C, l};
}

DirObj withHalfCellLead(DirObj d) {
    const float half = d.dir == Dir::C ? HalfHeight : HalfWidth;
    d.step += d.step > 0 ? half : -half;
    return d;
}

int wholeCells(const DirObj& d) {
    // The quotient is taken in float, as the drag itself is measured.
    const float cells = d.step / pitchOf(d.dir);
    return static_cast<int>(roundHalfToEven(static_cast<double>(cells)));
}

std::pair<float, float> wrapOffsets(const DirObj& d) {
    const float length = pitchOf(d.dir) * static_cast<float>(N);
    // fmod keeps the sign of the step, and the second copy lies one line length to the other side.
    // A row is 462 pixels long, so a step of 500 gives 38 and -424.
    const float first = std::fmod(d.step, length);
    return {first, d.step > 0 ? first - length : first + length};
}

float glideBackStep(float step) {
    const float next = step * GlideFactor;
    // Repeated scaling only creeps towards zero, so this cut-off is what ends the glide.
    return std::fabs(next) < 1 ? 0 : next;
}

std::array<int, N> startList(int grab, Dir dir) {
    const genlenUV pos = slotHome(grab);
    std::array<int, N> cells = lineCells(dir, dir == Dir::R ? pos.row : pos.col);
    std::reverse(cells.begin(), cells.end());
    return cells;
}

} // namespace game::rules

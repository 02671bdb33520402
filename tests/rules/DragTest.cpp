/*
 * Checks the arithmetic that turns a pointer drag into a roll of one row or column. getDirection
 * measures how far the pointer has left the dead zone, withHalfCellLead adds half a cell once the
 * line follows, and wholeCells rounds the sum at release. The other cases cover the second copy of
 * a wrapped line, the glide back, the cell under a point and the order of a line's cells. A cell
 * is 66 by 82 pixels, with its position at the centre.
 */
#include "game/rules/Drag.h"

#include <gtest/gtest.h>

#include <optional>

namespace game::rules {
namespace {

// Cell (3, 3) sits at (132, 164): its dead zone is 119 <= px <= 165, 93 <= py <= 205.
const Bound CellBound = getBounds(132, 164);

struct DirectionCase {
    const char* name;
    float px;
    float py;
    std::optional<DirObj> expected;
};

// The step is the signed distance past the zone's edge: 175 - 165 = 10 to the right, 92 - 93 = -1
// upwards. The edges themselves still count as inside. On equal distances the row wins, as at
// (109, 83), where both are -10.
TEST(GetDirection, DeadZoneLeansLeftAndUpAndTheLargestExcessWins) {
    const DirectionCase cases[] = {
        {"centre", 132, 164, std::nullopt},
        {"left edge of the zone", 119, 164, std::nullopt},
        {"right edge of the zone", 165, 164, std::nullopt},
        {"top edge of the zone", 132, 93, std::nullopt},
        {"bottom edge of the zone", 132, 205, std::nullopt},
        {"one pixel left", 118, 164, DirObj{Dir::R, -1}},
        {"press in the leftmost 20 pixels of the cell", 112, 164, DirObj{Dir::R, -7}},
        {"ten pixels right", 175, 164, DirObj{Dir::R, 10}},
        {"one pixel up", 132, 92, DirObj{Dir::C, -1}},
        {"ten pixels down", 132, 215, DirObj{Dir::C, 10}},
        {"down beats right when larger", 175, 230, DirObj{Dir::C, 25}},
        {"left beats up on a tie", 109, 83, DirObj{Dir::R, -10}},
        {"right beats up on a tie", 175, 83, DirObj{Dir::R, 10}},
        {"right beats down on a tie", 175, 215, DirObj{Dir::R, 10}},
    };
    for (const DirectionCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<DirObj> d = getDirection(CellBound, c.px, c.py);
        ASSERT_EQ(d.has_value(), c.expected.has_value());
        if (d) {
            EXPECT_EQ(d->dir, c.expected->dir);
            EXPECT_FLOAT_EQ(d->step, c.expected->step);
        }
    }
}

struct ReleaseCase {
    const char* name;
    float px;
    float py;
    bool followedAFrame; // the line has followed the pointer, so it leads by half a cell
    int cells;
};

// The lead is 33 pixels across or 41 down. A pointer 89 pixels below the zone gives 130 in all,
// and 130 / 82 = 1.59 rounds to two cells.
TEST(Release, PointerDistanceBecomesWholeCells) {
    const ReleaseCase cases[] = {
        {"ten right after following: 43 pixels, one cell", 175, 164, true, 1},
        {"ten right on the first frame out: 10 pixels, none", 175, 164, false, 0},
        {"ten left after following", 109, 164, true, -1},
        {"89 down after following: 130 pixels, two cells", 132, 294, true, 2},
        {"40 down after following: 81 pixels, one cell", 132, 245, true, 1},
    };
    for (const ReleaseCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<DirObj> d = getDirection(CellBound, c.px, c.py);
        ASSERT_TRUE(d.has_value());
        EXPECT_EQ(wholeCells(c.followedAFrame ? withHalfCellLead(*d) : *d), c.cells);
    }
}

struct RoundingCase {
    Dir dir;
    float step;
    int cells;
};

// 33 / 66 = 0.5 gives 0, 99 / 66 = 1.5 gives 2, and 165 / 66 = 2.5 gives 2 again. The result is
// not reduced to less than a turn: 574 / 82 stays 7, a full column.
TEST(WholeCells, HalvesGoToTheEvenNeighbour) {
    const RoundingCase cases[] = {
        {Dir::R, 43, 1},  {Dir::R, 10, 0},   {Dir::R, 165, 2}, {Dir::R, 99, 2},    {Dir::R, 33, 0},
        {Dir::R, -33, 0}, {Dir::R, -99, -2}, {Dir::R, 100, 2}, {Dir::R, 98, 1},    {Dir::R, 231, 4},
        {Dir::C, 123, 2}, {Dir::C, 205, 2},  {Dir::C, 287, 4}, {Dir::C, -123, -2}, {Dir::C, 41, 0},
        {Dir::C, 42, 1},  {Dir::C, 574, 7},
    };
    for (const RoundingCase& c : cases) {
        EXPECT_EQ(wholeCells({c.dir, c.step}), c.cells) << c.step;
    }
}

// The lead takes the sign of the step, so -10 grows to -43 and does not turn back to 23.
TEST(WithHalfCellLead, AddsHalfACellAlongTheDrag) {
    EXPECT_FLOAT_EQ(withHalfCellLead({Dir::R, 10}).step, 43);
    EXPECT_FLOAT_EQ(withHalfCellLead({Dir::R, -10}).step, -43);
    EXPECT_FLOAT_EQ(withHalfCellLead({Dir::C, 10}).step, 51);
    EXPECT_FLOAT_EQ(withHalfCellLead({Dir::C, -10}).step, -51);
}

struct WrapCase {
    Dir dir;
    float step;
    float first;
    float second;
};

// The offset is first cut to less than one line length, 462 pixels across or 574 down, and keeps
// its sign: 500 becomes 38. The second copy lies one length away on the other side, at 38 - 462 =
// -424.
TEST(WrapOffsets, SecondCopyFillsTheGapOfTheFirst) {
    const WrapCase cases[] = {
        {Dir::R, 43, 43, -419},   {Dir::R, -43, -43, 419},  {Dir::R, 500, 38, -424},
        {Dir::C, 100, 100, -474}, {Dir::C, -600, -26, 548},
    };
    for (const WrapCase& c : cases) {
        SCOPED_TRACE(c.step);
        const auto [first, second] = wrapOffsets({c.dir, c.step});
        EXPECT_FLOAT_EQ(first, c.first);
        EXPECT_FLOAT_EQ(second, c.second);
    }
}

// The snap looks at the value after shrinking: 1.2 is over a pixel, but 1.2 * 0.8 = 0.96 is not,
// so it becomes 0.
TEST(GlideBack, ShrinksByAFifthAndSnapsUnderAPixel) {
    EXPECT_FLOAT_EQ(glideBackStep(10), 8);
    EXPECT_FLOAT_EQ(glideBackStep(-10), -8);
    EXPECT_FLOAT_EQ(glideBackStep(1.2f), 0);
    EXPECT_FLOAT_EQ(glideBackStep(-1.2f), 0);
}

struct PositionCase {
    float x;
    float y;
    int no;
};

// Borders belong to no cell and give 0. x = 33 is half a width from both column one at 0 and
// column two at 66, while 34 already falls in column two.
TEST(FindBlockAtPostion, FindsTheCellStrictlyAroundThePoint) {
    const PositionCase cases[] = {
        {0, 0, 7},  {32.5f, 40.5f, 7}, {33, 0, 0},     {34, 0, 14},     {-32, 0, 7}, {-33, 0, 0},
        {0, 41, 0}, {0, 42, 6},        {396, 492, 43}, {428.5f, 0, 49}, {429, 0, 0}, {0, 533, 0},
    };
    for (const PositionCase& c : cases) {
        EXPECT_EQ(FindBlockAtPostion(c.x, c.y), c.no) << c.x << ", " << c.y;
    }
}

// The grabbed cell picks the line but not where the list starts: cell (3, 3) is slot 19, fifth in
// both lists.
TEST(StartList, IsTheLineOfTheGrabbedCellTakenFromColumnSevenOrTheBottom) {
    const std::array<int, N> row{47, 40, 33, 26, 19, 12, 5};
    const std::array<int, N> column{15, 16, 17, 18, 19, 20, 21};
    EXPECT_EQ(startList(cellNumber(3, 3), Dir::R), row);
    EXPECT_EQ(startList(cellNumber(3, 3), Dir::C), column);
}

} // namespace
} // namespace game::rules

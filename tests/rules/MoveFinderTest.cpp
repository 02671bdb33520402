#include "game/rules/MoveFinder.h"

#include "RulesTestSupport.h"
#include "engine/Random.h"
#include "game/rules/Dealing.h"
#include "game/rules/GroupFinder.h"

#include <gtest/gtest.h>

#include <functional>

namespace game::rules {
namespace {

using testing::board;

// The search exactly as the game describes it: every cell, every roll of its row and of its
// column, a short search through every cell of the rolled line.
std::optional<HintObj> straightforwardHint(const Board& b) {
    const auto rollMakesGroup = [&b](int no, Dir dir, int step, const std::array<int, N>& line) {
        const prepareAdjObj rolled = prepareAdjacent(b, no, dir, step);
        for (int k = N - 1; k >= 0; --k) {
            if (findAdjacent(line[static_cast<std::size_t>(k)], rolled.blocks, MIN_BLOCK).size() >=
                MIN_BLOCK) {
                return true;
            }
        }
        return false;
    };
    for (int row = 1; row <= N; ++row) {
        for (int col = 1; col <= N; ++col) {
            const int no = cellNumber(row, col);
            for (int i = 1; i <= N; ++i) {
                if (i != row && rollMakesGroup(no, Dir::R, i - row, lineCells(Dir::R, row))) {
                    return HintObj{Dir::R, i - row, no};
                }
            }
            for (int i = 1; i <= N; ++i) {
                if (i != col && rollMakesGroup(no, Dir::C, i - col, lineCells(Dir::C, col))) {
                    return HintObj{Dir::C, i - col, no};
                }
            }
        }
    }
    return std::nullopt;
}

// Two dealt six-colour boards on which no roll makes a group.
const char* const DeadBoards[] = {
    R"(
    5126451
    5645416
    2162241
    3535536
    5643261
    6263411
    3636235)",
    R"(
    2413464
    2146151
    6251332
    1436463
    2323146
    4645522
    5356243)",
};

TEST(GetHint, FindsNothingOnADeadBoard) {
    for (const char* dead : DeadBoards) {
        EXPECT_FALSE(getHint(board(dead)).has_value()) << dead;
        EXPECT_FALSE(straightforwardHint(board(dead)).has_value()) << dead;
    }
}

struct HintCase {
    const char* name;
    const char* board;
    HintObj expected;
};

TEST(GetHint, ReturnsTheFirstRollInSearchOrder) {
    const HintCase cases[] = {
        {"the top row is tried first, its steps upwards from 1",
         R"(
            222....
            ....2..
            .......
            .......
            .......
            .......
            .......)",
         {Dir::R, 2, 7}},
        {"columns of the top row's cells come before the second row",
         R"(
            .......
            111.1..
            .......
            .......
            .......
            ...1...
            .......)",
         {Dir::C, 3, cellNumber(1, 4)}},
        {"ends of a row do not join after a roll",
         R"(
            .......
            .......
            .......
            .......
            3......
            3......
            ....33.)",
         {Dir::R, -4, 1}},
        {"a negative step wraps: row 6 by -4 moves three cells right",
         R"(
            .......
            .......
            .......
            .......
            .......
            3......
            ...333.)",
         {Dir::R, -4, cellNumber(6, 1)}},
    };
    for (const HintCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<HintObj> hint = getHint(board(c.board));
        ASSERT_TRUE(hint.has_value());
        EXPECT_EQ(hint->dir, c.expected.dir);
        EXPECT_EQ(hint->step, c.expected.step);
        EXPECT_EQ(hint->no, c.expected.no);
        EXPECT_EQ(straightforwardHint(board(c.board)), hint);
    }
}

Board uniformBoard(engine::Random& random, int maxFace) {
    Board b;
    for (int no = 1; no <= CellCount; ++no) {
        b.setBlock(no, random.range(1, maxFace + 1));
    }
    return b;
}

// Each row and each column holds nine colours at most once, so no roll can line up four; a few
// random faces then make moves anywhere in the search order.
Board nearlyDeadBoard(engine::Random& random) {
    Board b;
    for (int no = 1; no <= CellCount; ++no) {
        b.setBlock(no, (2 * rowOf(no) + colOf(no)) % MAX_COLOR + 1);
    }
    for (int changes = random.range(0, 4); changes > 0; --changes) {
        b.setBlock(random.range(1, CellCount + 1), random.range(1, MAX_COLOR + 1));
    }
    return b;
}

// Five-colour diagonal stripes hold no move; a few random cells then make groups of three and
// near misses everywhere, on and off every line.
Board changedStripes(engine::Random& random) {
    Board b;
    for (int no = 1; no <= CellCount; ++no) {
        b.setBlock(no, (rowOf(no) + colOf(no)) % 5 + 1);
    }
    for (int changes = random.range(1, 6); changes > 0; --changes) {
        b.setBlock(random.range(1, CellCount + 1), random.range(1, 6));
    }
    return b;
}

struct BoardSource {
    const char* name;
    std::function<Board(engine::Random&)> make;
};

TEST(GetHint, AgreesWithTheStraightforwardSearchOnRandomBoards) {
    const BoardSource sources[] = {
        {"dealt, five colours", [](engine::Random& r) { return randomBoard(5, r); }},
        {"dealt, six colours", [](engine::Random& r) { return randomBoard(6, r); }},
        {"nine plain faces", [](engine::Random& r) { return uniformBoard(r, 9); }},
        {"every face, bombs included", [](engine::Random& r) { return uniformBoard(r, TotalFrames); }},
        {"nearly dead", nearlyDeadBoard},
        {"five-colour stripes, a few cells changed", changedStripes},
    };
    int dead = 0;
    int live = 0;
    for (const BoardSource& source : sources) {
        SCOPED_TRACE(source.name);
        engine::Random random(77);
        for (int i = 0; i < 600; ++i) {
            const Board b = source.make(random);
            const std::optional<HintObj> hint = getHint(b);
            ASSERT_EQ(hint, straightforwardHint(b)) << b.toText();
            ++(hint ? live : dead);
        }
    }
    // Both answers must have been compared, not only the quick ones.
    EXPECT_GT(dead, 100);
    EXPECT_GT(live, 100);
}

} // namespace
} // namespace game::rules

/*
 * Checks that dealt boards hold only the level's colours and no group of MIN_BLOCK touching cells.
 * Group sizes come from a flood fill written here, so a mistake in the game's finder cannot hide
 * itself. The second test rebuilds each deal from an equal seed, which pins both the dealing order
 * and the number of draws.
 */
#include "game/rules/Dealing.h"

#include "engine/Random.h"
#include "game/rules/Level.h"

#include <gtest/gtest.h>

#include <set>

namespace game::rules {
namespace {

// Plain recursive flood fill over row and column indices, independent of the game's finder.
int groupSize(const Board& b, int row, int col, int color, std::array<bool, CellCount + 1>& seen) {
    if (row < 1 || row > N || col < 1 || col > N) {
        return 0;
    }
    const int no = cellNumber(row, col);
    if (seen[static_cast<std::size_t>(no)] || b.isEmpty(no) || b.color(no) != color) {
        return 0;
    }
    // Marking before the recursion keeps neighbours from coming back here, which would never end.
    seen[static_cast<std::size_t>(no)] = true;
    return 1 + groupSize(b, row - 1, col, color, seen) + groupSize(b, row + 1, col, color, seen) +
           groupSize(b, row, col - 1, color, seen) + groupSize(b, row, col + 1, color, seen);
}

int largestGroup(const Board& b) {
    int largest = 0;
    for (int no = 1; no <= CellCount; ++no) {
        if (!b.isEmpty(no)) {
            // Fresh marks for each start, since old ones would cut the group short.
            std::array<bool, CellCount + 1> seen{};
            largest = std::max(largest, groupSize(b, rowOf(no), colOf(no), b.color(no), seen));
        }
    }
    return largest;
}

struct LevelCase {
    int level;
    int colours;
};

TEST(RandomBoard, DealsOnlyTheLevelsColoursWithoutGroupsOrBombs) {
    // Levels 4 and 5 lie on either side of the change from five to six colours.
    const LevelCase cases[] = {{1, 5}, {4, 5}, {5, 6}, {9, 6}};
    for (const LevelCase& c : cases) {
        SCOPED_TRACE(c.level);
        engine::Random random(static_cast<std::uint64_t>(c.level));
        std::set<int> seen;
        for (int deal = 0; deal < 300; ++deal) {
            const Board b = randomBoard(levelParams(c.level).playColor, random);
            for (int no = 1; no <= CellCount; ++no) {
                ASSERT_GE(b.face(no), 1);
                ASSERT_LE(b.face(no), c.colours);
                seen.insert(b.face(no));
            }
            ASSERT_LT(largestGroup(b), MIN_BLOCK) << b.toText();
        }
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(c.colours));
    }
}

TEST(RandomBoard, DealsSlotByNumberRedrawingUntilNoGroupIsCompleted) {
    for (int colours : {5, 6}) {
        for (std::uint64_t seed = 1; seed <= 200; ++seed) {
            SCOPED_TRACE(seed);
            engine::Random random(seed);
            const Board dealt = randomBoard(colours, random);

            engine::Random expected(seed);
            Board want;
            for (int no = 1; no <= CellCount; ++no) {
                // A rejected face is overwritten by the next draw. Of the neighbours only the slot
                // below and the one to the left can be filled yet, so at most two colours complete
                // a group and another one is left to find.
                do {
                    want.setBlock(no, expected.range(0, colours) + 1);
                } while (largestGroup(want) >= MIN_BLOCK);
            }
            ASSERT_EQ(dealt.toText(), want.toText());
            ASSERT_EQ(random.nextU32(), expected.nextU32()) << "a different number of draws";
        }
    }
}

} // namespace
} // namespace game::rules

/*
 * Checks the numbers that each level sets and the per-tick meter that decides when a level is
 * passed. gameTick drains the meter before comparing it with the target, so a meter barely above
 * the target does not pass. The time bonus runs down with the played ticks.
 */
#include "game/rules/Level.h"

#include <gtest/gtest.h>

namespace game::rules {
namespace {

struct ParamsCase {
    int level;
    int playColor;
    float pointTarget;
    int maxObstruct;
};

// The target grows by 8 a level, so level 9 needs 110 + 8 * 8 = 174, and level -1 follows the same
// line down to 94.
TEST(LevelParams, FollowTheLevel) {
    const ParamsCase cases[] = {
        {1, 5, 110, 3}, {2, 5, 118, 3}, {3, 5, 126, 6}, {4, 5, 134, 6}, {5, 6, 142, 6},
        {6, 6, 150, 6}, {7, 6, 158, 9}, {8, 6, 166, 9}, {9, 6, 174, 9}, {-1, 5, 94, 3},
    };
    for (const ParamsCase& c : cases) {
        SCOPED_TRACE(c.level);
        const LevelParams p = levelParams(c.level);
        EXPECT_EQ(p.playColor, c.playColor);
        EXPECT_FLOAT_EQ(p.pointTarget, c.pointTarget);
        EXPECT_EQ(p.maxObstruct, c.maxObstruct);
    }
}

TEST(LevelAfter, StaysAtTheLastLevel) {
    EXPECT_EQ(levelAfter(1), 2);
    EXPECT_EQ(levelAfter(8), 9);
    EXPECT_EQ(levelAfter(9), 9);
}

TEST(GameTick, ThirtySecondsLeftAreWorth720Points) {
    LevelMeter meter;
    const int playedTicks = (LevelSeconds - 30) * TicksPerSecond;
    for (int tick = 0; tick < playedTicks; ++tick) {
        gameTick(meter, levelParams(1).pointTarget);
    }
    EXPECT_EQ(meter.timebonus, 720);
}

TEST(GameTick, MeterDrainsOnlyWhileAboveTen) {
    LevelMeter meter;
    meter.point = 12;
    for (int tick = 0; tick < 500; ++tick) {
        gameTick(meter, 110);
    }
    // The step that crosses 10 may carry the meter slightly below it, which is why a small range
    // is accepted.
    EXPECT_LE(meter.point, 10.0f);
    EXPECT_GT(meter.point, 10.0f - 0.02f);

    meter.point = 10;
    gameTick(meter, 110);
    EXPECT_FLOAT_EQ(meter.point, 10);
}

TEST(GameTick, PassesOnceTheMeterReachesTheTarget) {
    LevelMeter meter;
    meter.point = 109;
    EXPECT_FALSE(gameTick(meter, 110));
    meter.point = 111;
    EXPECT_TRUE(gameTick(meter, 110));
    meter.point = 110.01f; // drains below the target before it is compared
    EXPECT_FALSE(gameTick(meter, 110));
}

} // namespace
} // namespace game::rules

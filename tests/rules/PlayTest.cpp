/*
 * Runs games through Play: a roll is accepted or refused, its whole cascade is worked out at once,
 * and later ticks credit the remaining steps and move the clock. Rolls mostly come from the hint
 * search, so the cases need seeds and not fixed boards. A roll is refused while a cascade is under
 * way, hence the loops that tick until busy() is false. A passed level stands still until
 * nextLevel is called.
 */
#include "game/rules/Play.h"
#include "engine/Random.h"
#include "game/rules/HintPlayer.h"
#include "game/rules/MoveFinder.h"

#include <gtest/gtest.h>

#include <optional>

namespace game::rules {
namespace {

// A hint's step is counted from its cell and may be negative, while roll takes a line and a step
// of 1 to N - 1; rollOf converts between them. EXPECT is used because ASSERT works only in
// functions that return void.
RollMove hintedRoll(const Play& play) {
    const std::optional<HintObj> hint = getHint(play.board());
    EXPECT_TRUE(hint.has_value());
    return hint ? rollOf(hint->no, hint->dir, hint->step) : RollMove{};
}

// The first roll of the board, in line order, that makes no group.
std::optional<RollMove> refusedRoll(const Play& play) {
    for (const Dir dir : {Dir::R, Dir::C}) {
        for (int line = 1; line <= N; ++line) {
            for (int step = 1; step < N; ++step) {
                // Each try gets its own copy, since an accepted roll would change the board for
                // the next one.
                Play trial = play;
                if (!trial.roll({dir, line, step})) {
                    return RollMove{dir, line, step};
                }
            }
        }
    }
    return std::nullopt;
}

// A seed whose first hinted roll sets off a cascade of at least two steps.
std::optional<std::uint64_t> seedWithCascade() {
    for (std::uint64_t seed = 1; seed < 2000; ++seed) {
        Play play(seed);
        if (play.roll(hintedRoll(play)) && play.cascade().size() >= 2) {
            return seed;
        }
    }
    return std::nullopt;
}

TEST(Play, ARollThatMakesNoGroupChangesNothing) {
    Play play(11);
    const std::optional<RollMove> move = refusedRoll(play);
    ASSERT_TRUE(move.has_value());
    const Board before = play.board();
    EXPECT_FALSE(play.roll(*move));
    EXPECT_EQ(play.board(), before);
    EXPECT_EQ(play.score(), 0);
    EXPECT_FALSE(play.busy());
}

TEST(Play, RollsOffTheBoardAreRefused) {
    // Lines run from 1 to 7 and steps from 1 to 6. A step of 0 or 7 would leave the line as it
    // was.
    for (const RollMove move : {RollMove{Dir::R, 0, 1}, RollMove{Dir::R, 8, 1}, RollMove{Dir::C, 1, 0},
                                RollMove{Dir::C, 1, 7}, RollMove{Dir::C, 1, -1}}) {
        Play play(11);
        EXPECT_FALSE(play.roll(move)) << move.line << " " << move.step;
    }
}

TEST(Play, ACascadeCreditsItsFirstStepAtOnceAndEachNextOneAtItsTick) {
    const std::optional<std::uint64_t> seed = seedWithCascade();
    ASSERT_TRUE(seed.has_value());
    Play play(*seed);
    ASSERT_TRUE(play.roll(hintedRoll(play)));
    const std::vector<ClearStep> steps = play.cascade();
    EXPECT_EQ(play.score(), steps[0].pass.points);
    EXPECT_FLOAT_EQ(play.meter(), static_cast<float>(steps[0].cleared.size()));
    // The second step falls due once the first has burst, fallen and settled.
    EXPECT_EQ(steps[1].tick - steps[0].tick, BurstTicks + fallTicks(steps[0].fall) + SettleTicks);
    // The board already shows the end of the cascade, before the later steps are credited.
    EXPECT_EQ(play.board(), steps.back().landed);

    int credited = steps[0].pass.points;
    bool settled = false;
    while (!settled) {
        ASSERT_TRUE(play.busy());
        const TickNews news = play.tick();
        const ClearStep& last = steps[play.creditedSteps() - 1];
        // An accepted roll has credited one step already, so the index above is valid. A tick
        // reports a credit exactly when the latest credited step is due at the current tick.
        EXPECT_EQ(news.credited, last.tick == play.gameTick());
        credited += news.credited ? last.pass.points : 0;
        EXPECT_EQ(play.score(), credited);
        settled = news.settled;
    }
    EXPECT_EQ(play.creditedSteps(), steps.size());
    EXPECT_FALSE(play.busy());
}

TEST(Play, TheBoardTakesNoRollWhileACascadeIsUnderWay) {
    Play play(3);
    ASSERT_TRUE(play.roll(hintedRoll(play)));
    ASSERT_TRUE(play.busy());
    // The hint is sought on the board as it will settle, so the roll would make a group and only
    // the running cascade stands in its way.
    const std::optional<HintObj> next = getHint(play.board());
    ASSERT_TRUE(next.has_value());
    EXPECT_FALSE(play.roll(rollOf(next->no, next->dir, next->step)));
    while (play.busy()) {
        play.tick();
    }
    EXPECT_TRUE(play.roll(hintedRoll(play)));
}

TEST(Play, WithoutRollsTheClockRunsOutAfterNinetySecondsOfPlay) {
    Play play(5);
    int seconds = 0;
    TickNews news;
    for (int tick = 1; tick <= LevelTicks; ++tick) {
        ASSERT_EQ(play.state(), PlayState::Running) << tick;
        news = play.tick();
        seconds += news.second ? 1 : 0;
        // The clock rounds up: with one tick left it still shows 1, and it reaches 0 only on the
        // last tick.
        EXPECT_EQ(play.clockSeconds(), (LevelTicks - tick + TicksPerSecond - 1) / TicksPerSecond);
    }
    EXPECT_TRUE(news.timeOut);
    EXPECT_EQ(play.state(), PlayState::Over);
    EXPECT_EQ(seconds, LevelSeconds);
    EXPECT_EQ(play.score(), 0);
    // Nothing moves once the game is over.
    EXPECT_FALSE(play.tick().second);
    EXPECT_EQ(play.gameTick(), LevelTicks);
}

TEST(Play, APassedLevelAddsTheTicksLeftAndWaitsForTheNextLevel) {
    Play play(21);
    // Rolls whenever the board is free, to fill the meter before the clock runs out.
    while (play.state() == PlayState::Running) {
        if (!play.busy()) {
            play.roll(hintedRoll(play));
        }
        play.tick();
    }
    ASSERT_EQ(play.state(), PlayState::LevelPassed);
    // Each tick left is worth one point.
    EXPECT_EQ(play.lastBonus(), play.ticksLeft());
    EXPECT_GT(play.lastBonus(), 0);
    const std::int64_t passedAt = play.gameTick();
    const int score = play.score();
    EXPECT_FALSE(play.tick().second);
    EXPECT_EQ(play.gameTick(), passedAt);
    play.nextLevel();
    EXPECT_EQ(play.level(), 2);
    EXPECT_EQ(play.score(), score);
    EXPECT_EQ(play.clockSeconds(), LevelSeconds);
    EXPECT_FLOAT_EQ(play.meter(), 0);
    EXPECT_FALSE(play.busy());
}

TEST(Play, ADeadBoardIsDealtAfreshAtTheNextTick) {
    Play play(8);
    Board dead;
    for (int no = 1; no <= CellCount; ++no) {
        const int row = rowOf(no);
        const int col = colOf(no);
        // Going two colours on per row and one per column, modulo 5, keeps each colour to at most
        // two cells in any line. The check below confirms that no roll helps.
        dead.setBlock(no, 1 + (2 * row + col) % 5);
    }
    ASSERT_FALSE(getHint(dead).has_value());
    play.arrange(dead);
    EXPECT_FALSE(play.movable());
    const TickNews news = play.tick();
    EXPECT_TRUE(news.dealt);
    EXPECT_NE(play.board(), dead);
    // A fresh deal could itself be dead, so movable() is compared with the search and not with
    // true.
    EXPECT_EQ(play.movable(), getHint(play.board()).has_value());
    EXPECT_TRUE(play.arranged());
}

TEST(Play, TheRulesDrawFromTheirOwnGenerator) {
    // The shared generator is in a different state before each game. Equal replays show that a
    // game's draws depend on its own seed alone.
    engine::Random::shared().reseed(1);
    const HintGame first = playWithHints(42);
    engine::Random::shared().reseed(7);
    engine::Random::shared().nextU32();
    const HintGame second = playWithHints(42);
    EXPECT_EQ(second.replay, first.replay);
    EXPECT_EQ(second.score, first.score);
}

} // namespace
} // namespace game::rules

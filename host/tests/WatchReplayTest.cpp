/*
 * Checks that the game page, watching a recorded replay, arrives at the result the rules compute
 * for it without a page. The fixture plays a game with hints, replays it through the rules for the
 * expected outcome, then leaves the encoded replay as the next game and taps the play button. The
 * tests then step the in-process game and compare its page, state and clock with what is expected.
 */
#include "data/GameData.h"
#include "game/MainPage.h"
#include "game/rules/HintPlayer.h"
#include "tests/support/ScratchFolder.h"
#include "tools/InProcessGame.h"

#include <gtest/gtest.h>

#include <algorithm>

using nlohmann::json;

namespace {

namespace rules = game::rules;

// Steps are counted in frames, 60 to a second.
constexpr long long Second = 60;

bool windowOpen(const json& state, const std::string& name) {
    const json& open = state["windows"];
    return std::find(open.begin(), open.end(), name) != open.end();
}

// A game played by the rules' move-finder player, handed to the game page to watch.
class WatchReplay : public ::testing::Test {
  protected:
    WatchReplay() : game(folder, 3) {
        rules::HintPlaying how;
        how.waitTicks = 36;
        played = rules::playWithHints(17, how);
        outcome = rules::playReplay(played.replay);
        game.step(Second);
        data::NextGame watch;
        watch.kind = data::GameKind::Watch;
        watch.replay = rules::encodeReplay(played.replay);
        watch.player = "Mia";
        // Has to be in place before the tap below, which starts the game that is waiting here.
        data::GameData::getInstance().nextGame = watch;
        game.send({{"cmd", "tap"}, {"name", "PlayButton"}});
        game.step(2 * Second);
    }

    // Declared before the game, since members are built in this order and the game's constructor
    // takes the folder.
    const testsupport::ScratchFolder folder{"watch"};
    orbtangle::InProcessGame game;
    rules::HintGame played;
    rules::ReplayOutcome outcome;
};

TEST_F(WatchReplay, TheWatchedGameEndsWithTheScoreAndLevelItWasPlayedTo) {
    ASSERT_TRUE(outcome.valid) << outcome.why;
    // Reaching level 3 or more makes the watched game pass through level changes as well.
    ASSERT_GE(outcome.level, 3);
    game::MainPage* page = game.page();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->watching());
    EXPECT_FALSE(data::GameData::getInstance().gameRanked);
    json state = game.send({{"cmd", "state"}});
    // Looks once per second of play, for 2000 seconds at most, so a watch that never ends fails
    // the assertion below instead of hanging.
    for (int i = 0; i < 2000 && !windowOpen(state, "TimeOutWin"); ++i) {
        game.step(Second);
        state = game.send({{"cmd", "state"}});
    }
    ASSERT_TRUE(windowOpen(state, "TimeOutWin")) << state.dump();
    EXPECT_EQ(page->rulesGame().score(), outcome.score);
    EXPECT_EQ(page->level(), outcome.level);
    EXPECT_EQ(page->score(), outcome.score);
    // Someone else's game is not this player's best.
    EXPECT_EQ(data::GameData::getInstance().getHighScore(data::GameData::getInstance().scoreMode_Index), 0);
}

TEST_F(WatchReplay, APressOnTheBoardSpeedsTheWatchUpAndTheFourthPutsItBack) {
    game::MainPage* page = game.page();
    ASSERT_NE(page, nullptr);
    // The rate expected after each press in turn: the first doubles it, the second makes it 4, the
    // third returns it to 1.
    const double rates[] = {2, 4, 1};
    for (const double rate : rates) {
        game.send({{"cmd", "press"}, {"x", 240}, {"y", 400}});
        game.send({{"cmd", "release"}});
        game.step(2);
        EXPECT_EQ(page->watchSpeed(), static_cast<int>(rate));
        EXPECT_EQ(game.world().clock().rateNow(), rate);
    }
    // The board itself never took the press.
    EXPECT_TRUE(page->replaySoFar().events.empty());
}

} // namespace

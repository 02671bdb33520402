#include "game/MainPage.h"
#include "game/rules/Replay.h"
#include "tests/support/ScratchFolder.h"
#include "tools/Bot.h"
#include "tools/InProcessGame.h"

#include <gtest/gtest.h>

namespace {

namespace rules = game::rules;

constexpr long long Second = 60;
// Ten levels of play at most: the bot passes every level, and the last level comes again.
constexpr long long PlayedFrames = 10 * 95 * Second;

// The replay the page has recorded, ended where the game stands.
rules::Replay endedReplay(const game::MainPage& page) {
    rules::Replay replay = page.replaySoFar();
    rules::ReplayEvent end;
    end.kind = rules::ReplayEvent::Kind::End;
    end.tick = page.rulesGame().gameTick();
    end.ending = page.rulesGame().state() == rules::PlayState::Over ? rules::ReplayEvent::Ending::TimeOut
                                                                    : rules::ReplayEvent::Ending::Quit;
    replay.events.push_back(end);
    return replay;
}

class PlayedReplay : public ::testing::TestWithParam<std::uint64_t> {};

// The bot plays through the pointer at the display's own pace, the window loses focus now and
// then: the rules alone, given the page's replay, must reach the page's game exactly.
TEST_P(PlayedReplay, TheGameOnThePageAndItsReplayPlayedAgainAgree) {
    const testsupport::ScratchFolder folder("played-replay");
    orbtangle::InProcessGame game(folder, GetParam());
    const orbtangle::AutoplayBot& bot =
        game.world().create("Autoplay").addComponent<orbtangle::AutoplayBot>();
    for (long long frame = 0; frame < PlayedFrames && !bot.gameOver(); frame += Second) {
        game.step(Second);
        if (frame % (40 * Second) == 20 * Second) {
            game.send({{"cmd", "focus"}, {"value", false}});
            game.send({{"cmd", "focus"}, {"value", true}});
        }
    }
    const game::MainPage* page = game.page();
    ASSERT_NE(page, nullptr);
    ASSERT_GT(bot.moves(), 10);
    EXPECT_EQ(page->level(), rules::LastLevel);
    const rules::Replay replay = endedReplay(*page);
    const std::optional<rules::Replay> decoded = rules::decodeReplay(rules::encodeReplay(replay));
    ASSERT_TRUE(decoded.has_value());
    const rules::ReplayOutcome outcome = rules::playReplay(*decoded);
    ASSERT_TRUE(outcome.valid) << outcome.why;
    EXPECT_EQ(outcome.score, page->rulesGame().score());
    EXPECT_EQ(outcome.level, page->level());
    EXPECT_EQ(outcome.ticks, page->rulesGame().gameTick());
    EXPECT_GT(outcome.pausedMs, 0u);
    // What the page shows is the rules' game once its animations have caught up.
    if (!page->busy()) {
        EXPECT_EQ(page->score(), page->rulesGame().score());
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, PlayedReplay, ::testing::Values(3, 11, 29));

} // namespace

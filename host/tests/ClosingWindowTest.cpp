// A window that is closing has given its answer: a second press on one of its buttons, made
// while it shrinks away, is not taken. Ranking pressed there used to open the leaderboard over
// the running game, which then took every press until the time ran out.
#include "host/tests/DriveProcess.h"
#include "host/tests/WindowButtons.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using nlohmann::json;
using namespace orbtangle::testing;
using testsupport::ScratchFolder;

namespace {

constexpr long long Second = 60;

struct SecondPress {
    const char* name;
    std::function<void(DriveProcess&)> reach;
    DesignPoint answer;
    DesignPoint late;
};

void PrintTo(const SecondPress& c, std::ostream* out) {
    *out << c.name;
}

class ClosingWindowTest : public ::testing::TestWithParam<SecondPress> {};

TEST_P(ClosingWindowTest, TakesNoSecondPressAndTheGamePlaysOn) {
    const SecondPress& c = GetParam();
    const ScratchFolder folder(std::string("closing-") + c.name);
    DriveProcess game(folder, {"--seed", "11"});
    c.reach(game);
    if (::testing::Test::HasFatalFailure()) {
        return;
    }
    pressAndRelease(game, c.answer);
    game.step(10);
    ASSERT_TRUE(game.state()["game"]["gamepause"].get<bool>());
    pressAndRelease(game, c.late);

    const json after = game.stepUntil("MainPage", {}, 3 * Second);
    EXPECT_EQ(after["page"], "MainPage");
    EXPECT_EQ(after["windows"], json::array());
    EXPECT_FALSE(after.contains("leaderboard")) << after.dump();
    EXPECT_FALSE(after["game"]["gamepause"].get<bool>());
}

INSTANTIATE_TEST_SUITE_P(
    WholeGame, ClosingWindowTest,
    ::testing::Values(SecondPress{"RankingAfterResume", toPausedWindow, ResumeButton, PausedRankButton},
                      SecondPress{"BackMenuAfterResume", toPausedWindow, ResumeButton, PausedMenuButton},
                      SecondPress{"RankingAfterNextLevel", toLevelCleared, NextButton, ClearedRankButton}),
    [](const auto& param) { return std::string(param.param.name); });

} // namespace

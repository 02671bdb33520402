// Focus lost in the half second after Play, Resume, Next Level or Play Again, while the page
// slides in or the window closes: the game must come up paused, not running unwatched.
#include "host/tests/DriveProcess.h"
#include "host/tests/WindowButtons.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using nlohmann::json;
using namespace orbtangle::testing;
using testsupport::ScratchFolder;

namespace {

constexpr long long Second = 60;
constexpr long long LevelFrames = 95 * Second;

void onMenu(DriveProcess& game) {
    game.stepUntil("MenuPage", {}, 10 * Second);
}

void timedOut(DriveProcess& game) {
    toRunningGame(game);
    game.step(LevelFrames);
    ASSERT_EQ(game.stepUntil("MainPage", {"TimeOutWin"}, 5 * Second)["windows"], json::array({"TimeOutWin"}));
}

struct Moment {
    std::string name;
    // From the start to the screen whose button is pressed.
    std::function<void(DriveProcess&)> reach;
    DesignPoint button;
    // Frames from the release to the loss of focus: all within the half-second slide or close.
    long long framesAfter;
    // Without the loss the game must run: the press did reach its button.
    bool focusLost;
};

void PrintTo(const Moment& m, std::ostream* out) {
    *out << m.name << " +" << m.framesAfter << (m.focusLost ? " focus lost" : " focus kept");
}

std::string caseName(const Moment& m) {
    return m.name + "_" + std::to_string(m.framesAfter) + (m.focusLost ? "_FocusLost" : "_FocusKept");
}

std::vector<Moment> moments() {
    const struct {
        const char* name;
        std::function<void(DriveProcess&)> reach;
        DesignPoint button;
    } presses[] = {{"PlayWhileThePageSlidesIn", onMenu, PlayButton},
                   {"ResumeWhileThePauseWindowCloses", toPausedWindow, ResumeButton},
                   {"NextLevelWhileTheClearedWindowCloses", toLevelCleared, NextButton},
                   {"PlayAgainWhileTheTimeOutWindowCloses", timedOut, AgainButton}};
    std::vector<Moment> all;
    for (const auto& press : presses) {
        for (const long long frames : {1, 12, 24, 29}) {
            all.push_back({press.name, press.reach, press.button, frames, true});
        }
        all.push_back({press.name, press.reach, press.button, 12, false});
    }
    return all;
}

class FocusLossTest : public ::testing::TestWithParam<Moment> {};

TEST_P(FocusLossTest, TheGameComesUpPausedWithItsClockStoppedOnlyWhenFocusWent) {
    const Moment& m = GetParam();
    const ScratchFolder folder("focus-" + caseName(m));
    DriveProcess game(folder, {"--seed", "11"});
    m.reach(game);
    if (::testing::Test::HasFatalFailure()) {
        return;
    }
    pressAndRelease(game, m.button);
    game.step(m.framesAfter);
    // Still on the way back to play: the game is not running yet.
    const json before = game.state();
    ASSERT_EQ(before["page"], "MainPage");
    ASSERT_TRUE(before["game"]["gamepause"].get<bool>()) << before.dump();

    if (m.focusLost) {
        ASSERT_EQ(game.send({{"cmd", "focus"}, {"value", false}})["ok"], true);
    }
    const std::vector<std::string> windows =
        m.focusLost ? std::vector<std::string>{"PausedWin"} : std::vector<std::string>{};
    const json settled = game.stepUntil("MainPage", windows, 3 * Second);
    ASSERT_EQ(settled["windows"], json(windows));
    EXPECT_EQ(settled["game"]["gamepause"], m.focusLost);

    game.send({{"cmd", "focus"}, {"value", true}});
    game.step(5 * Second);
    const json later = game.state();
    EXPECT_EQ(later["windows"], json(windows));
    const int ticked = settled["game"]["timebonus"].get<int>() - later["game"]["timebonus"].get<int>();
    const int secondsGone =
        settled["game"]["gameTimeNum"].get<int>() - later["game"]["gameTimeNum"].get<int>();
    if (m.focusLost) {
        EXPECT_EQ(ticked, 0);
        EXPECT_EQ(secondsGone, 0);
    } else {
        EXPECT_GT(ticked, 0);
        EXPECT_GE(secondsGone, 4);
    }
}

INSTANTIATE_TEST_SUITE_P(WholeGame, FocusLossTest, ::testing::ValuesIn(moments()),
                         [](const auto& param) { return caseName(param.param); });

} // namespace

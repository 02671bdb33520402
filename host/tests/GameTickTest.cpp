/*
 * Plays the real game at several frame rates until the meter is high enough, then lets four
 * seconds pass without a move and compares the state before and after. The frame rate is the test
 * parameter, and all waits are counted in frames derived from it. The measurement holds only if no
 * window pauses the game meanwhile, which is asserted at both ends.
 */
#include "host/tests/DriveProcess.h"

#include <gtest/gtest.h>

#include <string>

using nlohmann::json;
using orbtangle::testing::DriveProcess;
using testsupport::ScratchFolder;

namespace {

constexpr int TicksPerSecond = 24;
constexpr double DrainPerSecond = 0.48;
// Four seconds make 96 ticks and a drain of 1.92, so the meter has to start at 12.42 or more.
constexpr int MeasuredSeconds = 4;
// The meter drains only above 10; this keeps it there for the whole measurement.
constexpr double MeterToMeasureFrom = 10 + DrainPerSecond * MeasuredSeconds + 0.5;

class GameTickTest : public ::testing::TestWithParam<int> {};

// The meter's drain and the time bonus are scored per game tick, so a second of game time
// must hold 24 of them on every display.
TEST_P(GameTickTest, TheMeterAndTheBonusRunAtTheSameSpeedOnEveryDisplay) {
    const int fps = GetParam();
    const ScratchFolder folder("tick" + std::to_string(fps));
    DriveProcess game(folder, {"--seed", "11", "--fps", std::to_string(fps)});
    const long long second = fps;
    game.stepUntil("MenuPage", {}, 10 * second);
    ASSERT_EQ(game.tap("PlayButton")["ok"], true);
    ASSERT_EQ(game.stepUntil("MainPage", {}, 10 * second)["page"], "MainPage");

    json before = game.state();
    // The limit of 40 moves ends the loop even if the meter never gets there, which the assertion
    // after it reports. When no move could be played, a quarter of a second passes before the next
    // try.
    for (int move = 0; move < 40 && before["game"]["point"].get<double>() < MeterToMeasureFrom; ++move) {
        if (!game.playOneMove()) {
            game.step(second / 4);
        }
        before = game.state();
    }
    ASSERT_GE(before["game"]["point"].get<double>(), MeterToMeasureFrom) << before.dump();
    ASSERT_FALSE(before["game"]["busy"].get<bool>());
    ASSERT_FALSE(before["game"]["gamepause"].get<bool>());

    game.step(MeasuredSeconds * second);
    const json after = game.state();
    ASSERT_FALSE(after["game"]["gamepause"].get<bool>()) << "a window interrupted the measurement";
    // The count must be exact even where frames and ticks do not line up: at 75 fps a tick lasts
    // 3.125 frames, yet 300 frames hold 96.
    EXPECT_EQ(before["game"]["timebonus"].get<int>() - after["game"]["timebonus"].get<int>(),
              MeasuredSeconds * TicksPerSecond);
    // One tick drains 0.02, twenty times the tolerance, so a single missing or extra tick fails.
    EXPECT_NEAR(before["game"]["point"].get<double>() - after["game"]["point"].get<double>(),
                MeasuredSeconds * DrainPerSecond, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(WholeGame, GameTickTest, ::testing::Values(30, 60, 75, 120, 144),
                         [](const auto& param) { return std::to_string(param.param) + "fps"; });

} // namespace

#pragma once
#include "host/tests/DriveProcess.h"

#include <gtest/gtest.h>

// Where the layout draws the buttons that start or stop a game, in design pixels: the menu's Play,
// and the buttons of the windows, which stand at the screen's centre (240, 400) once open. Tests
// press them there, as a player's finger does, to see what a press that lands at a given moment
// reaches.
namespace orbtangle::testing {

struct DesignPoint {
    float x, y;
};

inline constexpr DesignPoint PlayButton{240, 395};
inline constexpr DesignPoint ResumeButton{240, 350};
inline constexpr DesignPoint PausedRankButton{240, 435};
inline constexpr DesignPoint PausedMenuButton{240, 520};
inline constexpr DesignPoint NextButton{240, 440};
inline constexpr DesignPoint ClearedRankButton{240, 520};
inline constexpr DesignPoint AgainButton{240, 430};

// A press there, a frame, and the release there.
inline void pressAndRelease(DriveProcess& game, DesignPoint at) {
    game.send({{"cmd", "press"}, {"x", at.x}, {"y", at.y}});
    game.step(1);
    game.send({{"cmd", "release"}, {"x", at.x}, {"y", at.y}});
}

inline constexpr long long FramesASecond = 60;

// The game page after Play, running; then paused by P; or a first level passed.
inline void toRunningGame(DriveProcess& game) {
    game.stepUntil("MenuPage", {}, 10 * FramesASecond);
    pressAndRelease(game, PlayButton);
    ASSERT_EQ(game.stepUntil("MainPage", {}, 10 * FramesASecond)["game"]["gamepause"], false);
}

inline void toPausedWindow(DriveProcess& game) {
    toRunningGame(game);
    ASSERT_EQ(game.send({{"cmd", "key"}, {"key", "P"}})["ok"], true);
    ASSERT_EQ(game.stepUntil("MainPage", {"PausedWin"}, 5 * FramesASecond)["windows"],
              nlohmann::json::array({"PausedWin"}));
}

inline void toLevelCleared(DriveProcess& game) {
    toRunningGame(game);
    ASSERT_TRUE(game.passLevel(95 * FramesASecond));
    ASSERT_EQ(game.stepUntil("MainPage", {"LevelChear"}, 5 * FramesASecond)["windows"],
              nlohmann::json::array({"LevelChear"}));
}

} // namespace orbtangle::testing

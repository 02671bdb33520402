#pragma once
#include "host/tests/DriveProcess.h"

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

} // namespace orbtangle::testing

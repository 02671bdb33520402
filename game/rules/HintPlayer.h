#pragma once
#include "game/rules/Replay.h"

#include <cstdint>

namespace game::rules {

// How a player that always takes the move finder's roll plays.
struct HintPlaying {
    // Ticks it waits once the board takes a roll again: a real player needs a second or so, and
    // one that never waits passes every level.
    int waitTicks = 40;
    // A pause of this much wall time before every such roll (0: none).
    int pauseEvery = 0;
    std::uint32_t pauseMs = 0;
    // Leaves the game after this much game time, if the clock has not run out before: nine whole
    // levels by default.
    std::int64_t quitAt = std::int64_t{LastLevel} * LevelTicks;
};

// A whole game from `seed` played with the move finder's answers, as a replay of the game as it
// went, and the game's end.
struct HintGame {
    Replay replay;
    int score = 0;
    int level = 0;
    std::int64_t ticks = 0;
};
HintGame playWithHints(std::uint64_t seed, const HintPlaying& how = {});

} // namespace game::rules

#pragma once

namespace game::rules {

inline constexpr int LastLevel = 9;
inline constexpr int TicksPerSecond = 24;
inline constexpr int LevelSeconds = 90;
inline constexpr int LevelTicks = LevelSeconds * TicksPerSecond;

struct LevelParams {
    int playColor;     // colours dealt
    float pointTarget; // progress that passes the level
    int maxObstruct;   // cap for chain obstacles, which this game never places
};

// Applies to any level value, not only 1-9.
LevelParams levelParams(int level);

// After the last level the game stays at it.
int levelAfter(int level);

// The level's progress meter and its time bonus: one point per game tick left.
struct LevelMeter {
    int timebonus = LevelTicks;
    float point = 0;
};

// One game tick while playing: the bonus counts down and the meter drains while above 10.
// True once the meter has reached the target.
bool gameTick(LevelMeter& meter, float pointTarget);

} // namespace game::rules

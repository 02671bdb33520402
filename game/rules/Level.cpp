/*
 * Derives a level's settings from its number and advances its meter and time bonus tick by tick.
 */
#include "game/rules/Level.h"

#include <algorithm>

namespace game::rules {
namespace {

constexpr float DrainAbove = 10;
constexpr float DrainPerTick = 0.02f;

} // namespace

LevelParams levelParams(int level) {
    const int playColor = level < 5 ? 5 : 6;
    const float pointTarget = static_cast<float>(8 * level + 102);
    const int maxObstruct = level <= 2 ? 3 : level <= 6 ? 6 : 9;
    return {playColor, pointTarget, maxObstruct};
}

int levelAfter(int level) {
    return std::min(level + 1, LastLevel);
}

bool gameTick(LevelMeter& meter, float pointTarget) {
    --meter.timebonus;
    // The drain comes before the comparison, so at a target of 110 a meter at exactly 110 drops to
    // 109.98 and does not pass yet.
    if (meter.point > DrainAbove) {
        meter.point -= DrainPerTick;
    }
    return meter.point >= pointTarget;
}

} // namespace game::rules

/*
 * Stores a display and a number and passes the number on when ShowScore runs; Change and reInit
 * with an argument are empty here for derived effects to override.
 */
#include "pages/NumEffect.h"

#include "pages/GameScoreScript.h"

namespace game {

void NumEffect::init(GameScoreScript* target, std::int32_t tScore, const Corvel::Core::Utils::ParamTable&) {
    Target = target;
    score = tScore;
}

void NumEffect::ShowScore() {
    if (auto* display = Target.get()) {
        display->setNumber(score);
    }
}

void NumEffect::Change(const Corvel::Core::Utils::ParamTable&) {}

void NumEffect::reInit(std::int32_t) {}

void NumEffect::reInit() {
    score = 0;
}

} // namespace game

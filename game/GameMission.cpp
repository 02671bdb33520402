/*
 * Eases the shown fraction towards the wanted one and sizes the mask from it: from prevPer 0 with
 * currPer 1, successive updates show 0.1, 0.19 and 0.271 of the full width.
 */
#include "game/GameMission.h"

#include "engine/render/SpriteMask.h"

#include <algorithm>

namespace game {

namespace {

constexpr float Easing = 0.1f;

} // namespace

void GameMission::Init() {
    if (auto* bar = timebar.get()) {
        bar->mask().pivot = {0, 0.5f};
    }
    cutTo(maskWidth);
}

void GameMission::update() {
    prevPer = std::clamp(prevPer + (currPer - prevPer) * Easing, 0.0f, 1.0f);
    cutTo(prevPer * maskWidth);
}

void GameMission::ChangeTimer(float per) {
    currPer = per;
    update();
}

void GameMission::cutTo(float width) {
    if (auto* bar = timebar.get()) {
        bar->mask().size = {width / 100, maskHeight / 100};
    }
}

} // namespace game

/*
 * Moves the scene object's y through four timed phases around the height captured at Init: up,
 * back, down, back. Each frame computes y afresh from the rest height and the phase time, so
 * rounding does not build up. After the last phase endCycle either stops the animation or prepares
 * the next round.
 */
#include "core/display/anim/AnimUpDown.h"

#include "engine/Random.h"
#include "engine/core/SceneObject.h"

namespace Corvel::Core::Display::Anim {

void AnimUpDown::captureRestPose() {
    Source_Loc_Y = sceneObject().localPosition().y;
}

void AnimUpDown::readOwnParams(const Utils::ParamTable& Para) {
    readParam(Para, "CenterPaused", CenterPaused);
    readParam(Para, "RanPos", RanPos);
    readParam(Para, "UpDis", UpDis);
    readParam(Para, "DownDis", DownDis);
    readParam(Para, "UpTime", UpTime);
    readParam(Para, "DownTime", DownTime);
    if (RanPos == 1) {
        // Keeps the configured distances apart, because drawDistances overwrites UpDis and
        // DownDis; drawing around the previous result would let them drift.
        S_UpDis = UpDis;
        S_DownDis = DownDis;
    }
}

void AnimUpDown::restoreRestPose() {
    applyY(Source_Loc_Y);
}

void AnimUpDown::animate(float t) {
    const float Y = Source_Loc_Y;
    switch (AnimDirect) {
    case 0:
        if (t <= UpTime) {
            applyY(Y + t / UpTime * UpDis);
        } else {
            nextPhase(1);
        }
        break;
    case 1:
        if (t <= UpTime) {
            applyY(Y + UpDis - t / UpTime * UpDis);
        } else {
            nextPhase(2);
        }
        break;
    case 2:
        if (t <= DownTime) {
            applyY(Y - t / DownTime * DownDis);
        } else {
            nextPhase(3);
        }
        break;
    default:
        if (t <= DownTime) {
            applyY(Y - DownDis + t / DownTime * DownDis);
        } else {
            endCycle();
        }
        break;
    }
}

void AnimUpDown::endCycle() {
    nextPhase(0);
    if (!isLoop()) {
        StopAnim();
        return;
    }
    // The frame that ends a phase has not moved the object, so it may still sit slightly below the
    // rest height.
    applyY(Source_Loc_Y);
    if (RanPos == 1) {
        // Distances change only between cycles, since phase 1 must start from the height where
        // phase 0 ended.
        drawDistances();
    }
}

void AnimUpDown::drawDistances() {
    auto& random = engine::Random::shared();
    // Draws within half the configured distance either way: 0.08 gives 0.04 to 0.12.
    UpDis = S_UpDis + random.range(-S_UpDis / 2, S_UpDis / 2);
    DownDis = S_DownDis + random.range(-S_DownDis / 2, S_DownDis / 2);
}

void AnimUpDown::applyY(float y) {
    const engine::Vec3 position = sceneObject().localPosition();
    sceneObject().setLocalPosition({position.x, y, 0});
}

} // namespace Corvel::Core::Display::Anim

/*
 * Turns the scene object by a fixed step on each animate call and multiplies the accumulated angle
 * by a sign of 1 or -1 before applying it. The angle advances per call, not per second, so the
 * speed follows the frame rate.
 */
#include "core/display/anim/AnimRotation.h"

#include "engine/core/SceneObject.h"

namespace Corvel::Core::Display::Anim {

namespace {
constexpr float FullTurn = 360;
}

void AnimRotation::captureRestPose() {
    Source_Rotation_z = sceneObject().localRotation();
}

void AnimRotation::readOwnParams(const Utils::ParamTable& Para) {
    // The step passes through an integer, so a field of 2.5 becomes 2 even when the key is
    // missing.
    std::int32_t step = static_cast<std::int32_t>(Add_Rotation_z);
    readParam(Para, "Add_Rotation_z", step);
    Add_Rotation_z = static_cast<float>(step);
    readParam(Para, "ReverseRotation", ReverseRotation);
    ReverseValue = ReverseRotation ? 1 : -1;
}

void AnimRotation::restoreRestPose() {
    applyRotation(Source_Rotation_z);
    Current_Rotation_z = 0;
}

void AnimRotation::animate(float) {
    // Whole steps keep the float sum exact: 8 meets 360 on the 45th call, while 7 goes from 357 to
    // 364.
    Current_Rotation_z += Add_Rotation_z;
    applyRotation(Current_Rotation_z);
    // Only an exact full turn ends a cycle: a step that does not divide 360 spins on.
    if (Current_Rotation_z == FullTurn) {
        if (isLoop()) {
            Current_Rotation_z = 0;
        } else {
            StopAnim();
        }
    }
}

void AnimRotation::applyRotation(float degrees) {
    sceneObject().setLocalRotation(degrees * static_cast<float>(ReverseValue));
}

} // namespace Corvel::Core::Display::Anim

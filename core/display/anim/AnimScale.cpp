/*
 * Drives one uniform scale through four timed phases selected by AnimDirect: up, back, down, back.
 * BaseAnim passes in the seconds spent in the phase; once they exceed its duration, nextPhase
 * moves on, and after the last phase the pulse loops or stops.
 */
#include "core/display/anim/AnimScale.h"

#include "engine/core/SceneObject.h"

namespace Corvel::Core::Display::Anim {

void AnimScale::captureRestPose() {
    Source_Loc_Scale = sceneObject().localScale().x;
}

void AnimScale::readOwnParams(const Utils::ParamTable& Para) {
    readParam(Para, "ScaleBig", ScaleBig);
    readParam(Para, "ScaleSmall", ScaleSmall);
    readParam(Para, "ToBigTime", ToBigTime);
    readParam(Para, "ToSmallTime", ToSmallTime);
}

void AnimScale::restoreRestPose() {
    // StopAnim can be called before Init, when Source_Loc_Scale still holds its default 1; without
    // this test that default would replace the object's real scale.
    if (isInit()) {
        sceneObject().setLocalScale({Source_Loc_Scale, Source_Loc_Scale, 1});
    }
}

void AnimScale::animate(float t) {
    const float S = Source_Loc_Scale;
    switch (AnimDirect) {
    case 0:
        if (t <= ToBigTime) {
            // With S = 1, ScaleBig = 0.05 and ToBigTime = 0.2, t = 0.1 gives 1.025.
            applyScale(S + t / ToBigTime * ScaleBig);
        } else {
            nextPhase(1);
        }
        break;
    case 1:
        if (t <= ToBigTime) {
            applyScale(S + ScaleBig - t / ToBigTime * ScaleBig);
        } else {
            nextPhase(2);
        }
        break;
    case 2:
        if (t <= ToSmallTime) {
            applyScale(S - t / ToSmallTime * ScaleSmall);
        } else {
            nextPhase(3);
        }
        break;
    default:
        if (t <= ToSmallTime) {
            applyScale(S - ScaleSmall + t / ToSmallTime * ScaleSmall);
        } else if (isLoop()) {
            nextPhase(0);
        } else {
            StopAnim();
        }
        break;
    }
}

void AnimScale::applyScale(float s) {
    sceneObject().setLocalScale({s, s, 0});
}

} // namespace Corvel::Core::Display::Anim

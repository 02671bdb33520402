/*
 * Runs the life cycle shared by the animations: Init reads parameters and captures the rest pose,
 * RunAnim subscribes UpdateAnim to the frame event, and StopAnim unsubscribes and restores the
 * pose. UpdateAnim turns world time into seconds within the current phase and hands them to the
 * virtual animate. An isTime of 0 means that the phase clock has yet to start.
 */
#include "core/display/anim/BaseAnim.h"

#include "core/events/Event.h"
#include "engine/core/World.h"

namespace Corvel::Core::Display::Anim {

namespace {
// Short enough that the handler runs on every engine frame up to 125 frames a second.
constexpr float EveryFrame = 0.008f;
} // namespace

void readParam(const Utils::ParamTable& Para, std::string_view key, float& field) {
    if (Utils::hasParam(Para, key)) {
        field = Para[key].asFloat(field);
    }
}

void readParam(const Utils::ParamTable& Para, std::string_view key, std::int32_t& field) {
    if (Utils::hasParam(Para, key)) {
        field = Para[key].asInt(field);
    }
}

void readParam(const Utils::ParamTable& Para, std::string_view key, bool& field) {
    if (Utils::hasParam(Para, key)) {
        field = Para[key].asBool(field);
    }
}

void BaseAnim::Init(const Utils::ParamTable& Para) {
    if (_isInit) {
        return;
    }
    readCommonParams(Para);
    SetFrameTime(EveryFrame);
    // The pose must be captured before RunAnim, whose restart path goes through StopAnim and
    // restores it.
    captureRestPose();
    readOwnParams(Para);
    if (_autoStart) {
        RunAnim(true);
    }
}

void BaseAnim::readCommonParams(const Utils::ParamTable& Para) {
    AnimDirect = 0;
    isTime = 0;
    AnimDelay = 0;
    _isRunAnim = false;
    _isPause = false;
    _isLoop = false;
    // Set before Init can reach RunAnim, which would otherwise call Init again.
    _isInit = true;
    readParam(Para, "isLoop", _isLoop);
    readParam(Para, "AnimDelay", AnimDelay);
    // Unlike _isLoop and AnimDelay, _autoStart is not reset above, so a value set before Init
    // survives when the key is missing.
    readParam(Para, "autoStart", _autoStart);
}

void BaseAnim::SetFrameTime(float DelayTime) {
    setFramespeed(DelayTime);
}

void BaseAnim::RunAnim(bool restart) {
    if (!_isInit) {
        // When Init autostarts the animation, _isRunAnim is already true below, and a call without
        // restart returns there.
        Init();
    }
    if (_isRunAnim) {
        if (!restart) {
            return;
        }
        StopAnim();
    }
    _isRunAnim = true;
    isTime = now();
    addEventListener(Events::Event::ENTER_FRAME, frameHandler());
}

void BaseAnim::StopAnim() {
    removeEventListener(Events::Event::ENTER_FRAME, frameHandler());
    restoreRestPose();
    _isRunAnim = false;
    AnimDirect = 0;
    isTime = 0;
}

void BaseAnim::UpdateAnim() {
    if (isTime == 0) {
        isTime = now();
        return;
    }
    const float t = now() - isTime;
    if (AnimDelay > 0) {
        if (t > AnimDelay) {
            // The delay is used up once: clearing both fields makes the next frame start the phase
            // clock, and later runs begin without waiting.
            isTime = 0;
            AnimDelay = 0;
        }
        return;
    }
    animate(t);
}

void BaseAnim::nextPhase(std::int32_t phase) {
    AnimDirect = phase;
    isTime = 0;
}

float BaseAnim::now() const {
    return world().time();
}

Events::EventHandlerFunction BaseAnim::frameHandler() {
    // Each call builds a new handler, yet removal finds the registered one because handlers
    // compare by owner and method.
    return Events::EventHandlerFunction::bind(this, &BaseAnim::UpdateAnim);
}

void BaseAnim::Dispose() {
    removeEventListener(Events::Event::ENTER_FRAME, frameHandler());
    DisplayObjectContainer::Dispose();
}

} // namespace Corvel::Core::Display::Anim

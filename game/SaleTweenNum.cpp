/*
 * Shows a new score and runs a two-part scale pulse on frame events. Change resets the state and
 * adds the listener; UpdateTween grows the display, then shrinks it, and removes the listener at
 * the end. DoBack tells which half is running, and a SaleCurTime of 0 means that half has no start
 * time yet.
 */
#include "game/SaleTweenNum.h"

#include "core/events/Event.h"
#include "engine/core/World.h"
#include "pages/GameScoreScript.h"

#include <algorithm>

namespace game {

namespace {
constexpr float PulseInterval = 0.01f;
constexpr float PulseGrowth = 0.5f;

float lerpClamped(float from, float to, float t) {
    return from + (to - from) * std::clamp(t, 0.0f, 1.0f);
}
} // namespace

SaleTweenNum::SaleTweenNum() {
    Name = "SaleTweenNum";
    setFramespeed(PulseInterval);
}

void SaleTweenNum::Change(const Corvel::Core::Utils::ParamTable& table) {
    score = table["Score"].asInt();
    ShowScore();
    DoBack = false;
    SaleCurTime = 0;
    // A Change in mid-pulse restarts it, so the old listener goes before the new one is added.
    removeEventListener(Corvel::Core::Events::Event::ENTER_FRAME, pulseHandler());
    addEventListener(Corvel::Core::Events::Event::ENTER_FRAME, pulseHandler());
}

void SaleTweenNum::UpdateTween() {
    const float now = world().time();
    if (SaleCurTime == 0) {
        SaleCurTime = now;
    }
    const float elapsed = now - SaleCurTime;
    if (elapsed < SaledoTime) {
        const float t = elapsed / SaledoTime;
        // With SaledoTime at 0.3, 0.15 s into either half gives t = 0.5 and a scale of 1.25.
        setDisplayScale(1 + (DoBack ? lerpClamped(PulseGrowth, 0, t) : lerpClamped(0, PulseGrowth, t)));
    } else if (!DoBack) {
        // Zero makes the next frame event stamp the start of the shrinking half.
        SaleCurTime = 0;
        DoBack = true;
    } else {
        setDisplayScale(1);
        removeEventListener(Corvel::Core::Events::Event::ENTER_FRAME, pulseHandler());
    }
}

void SaleTweenNum::setDisplayScale(float value) {
    if (auto* display = target()) {
        display->setScale(value);
    }
}

Corvel::Core::Events::EventHandlerFunction SaleTweenNum::pulseHandler() {
    return Corvel::Core::Events::EventHandlerFunction::bind(this, &SaleTweenNum::UpdateTween);
}

} // namespace game

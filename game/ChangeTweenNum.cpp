/*
 * Counts points onto a displayed score in steps, one step per ENTER_FRAME event, until nothing is
 * pending. Change adds to the pending amount, picks step and interval, and starts the count at
 * once or after a delay; ScoreAddScore then moves points from AddScore to score and ends by
 * messaging the callback target. Change goes through stopCounting before each start, so an earlier
 * listener or waiting delay does not run beside the new one.
 */
#include "game/ChangeTweenNum.h"

#include "core/events/Event.h"
#include "engine/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

#include <algorithm>

namespace game {

namespace {
constexpr std::int32_t DefaultStep = 5;
constexpr float SlowInterval = 0.2f;
constexpr float FastInterval = 0.02f;
constexpr float FastestInterval = 0.01f;
} // namespace

ChangeTweenNum::ChangeTweenNum() {
    Name = "ChangeTweenNum";
}

void ChangeTweenNum::init(GameScoreScript* target, std::int32_t tScore,
                          const Corvel::Core::Utils::ParamTable& table) {
    NumEffect::init(target, tScore, table);
    Callback = table["Callback"].asString();
    CallbackTarget = table["CallbackTarget"].as<engine::SceneObject>();
    AddScore = 0;
    ShowScore();
}

void ChangeTweenNum::Change(const Corvel::Core::Utils::ParamTable& table) {
    const std::int32_t step = table["add"].asInt();
    tmp_add = step == 0 ? DefaultStep : step;
    // Amounts pile up: 15 more while 20 are still pending makes 35, which moves the count from the
    // slow interval to the fast one with steps of at least 15.
    AddScore += table["Score"].asInt();
    pickSpeed();
    // Must come before the generation is read below, because it bumps delayGeneration; a routine
    // that had captured the older number would cancel itself.
    stopCounting();
    if (Corvel::Core::Utils::hasParam(table, "delay")) {
        delay = table["delay"].asFloat();
    }
    // A table without "delay" leaves the value of an earlier Change in force.
    if (delay > 0) {
        const std::uint32_t generation = delayGeneration;
        const float wakeAt = world().time() + delay;
        world().startRoutine(*this, [this, generation, wakeAt] {
            if (generation != delayGeneration) {
                return true;
            }
            if (world().time() < wakeAt) {
                return false;
            }
            startCounting();
            return true;
        });
    } else {
        startCounting();
    }
}

// The more is pending, the shorter the interval and the bigger the step.
void ChangeTweenNum::pickSpeed() {
    if (AddScore < 30) {
        setFramespeed(SlowInterval);
    } else if (AddScore < 100) {
        setFramespeed(FastInterval);
        tmp_add = std::max(tmp_add, 15);
    } else {
        setFramespeed(FastestInterval);
        if (AddScore > 150) {
            tmp_add = std::max(tmp_add, 30);
        }
    }
}

void ChangeTweenNum::ScoreAddScore() {
    if (AddScore > 0) {
        // The last step is cut to what is left: 35 pending with a step of 15 goes 15, 15, 5.
        const std::int32_t added = std::min(AddScore, tmp_add);
        score += added;
        AddScore -= added;
        ShowScore();
    }
    if (AddScore <= 0) {
        finishCounting();
    }
}

void ChangeTweenNum::finishCounting() {
    // Counting is stopped and cleared before the message goes out, so a Change made by the target
    // in answer to it is not undone here.
    stopCounting();
    AddScore = 0;
    if (Callback.empty()) {
        return;
    }
    if (auto* target = CallbackTarget.get(); target && !target->sendMessage(Callback)) {
        engine::Log::write("ChangeTweenNum: nobody answers " + Callback);
    }
}

void ChangeTweenNum::reInit(std::int32_t initScore) {
    score = initScore;
    AddScore = 0;
    tmp_add = DefaultStep;
    ShowScore();
}

void ChangeTweenNum::Dispose() {
    ++delayGeneration;
    Callback.clear();
    CallbackTarget = nullptr;
    NumEffect::Dispose();
}

Corvel::Core::Events::EventHandlerFunction ChangeTweenNum::stepHandler() {
    return Corvel::Core::Events::EventHandlerFunction::bind(this, &ChangeTweenNum::ScoreAddScore);
}

void ChangeTweenNum::startCounting() {
    addEventListener(Corvel::Core::Events::Event::ENTER_FRAME, stepHandler());
}

// Also cancels a delay that is still waiting.
void ChangeTweenNum::stopCounting() {
    ++delayGeneration;
    removeEventListener(Corvel::Core::Events::Event::ENTER_FRAME, stepHandler());
}

} // namespace game

/*
 * Measures time against the world clock and turns it into TIMER and TIMER_COMPLETE events. init
 * stores the settings, start sets the time mark, and each late update first works off the start
 * delay and then runs the branch for the timer's type. timer_lasttime marks where the current
 * period began, with 0 meaning not begun. The event records are built on the parameter tables and
 * reused, so a record and its table have to be replaced together.
 */
#include "core/utils/Timer.h"

#include "core/events/TimerEvent.h"
#include "engine/core/World.h"

#include <algorithm>

namespace Corvel::Core::Utils {

using Events::TimerEvent;

namespace {

// Periods that are exact multiples of the clock step must not slip a frame through rounding.
constexpr double ClockTolerance = 1e-6;

// Ten steps of 0.1 added as doubles fall just short of 1.0; the tolerance still counts them as a
// full second.
bool reached(double elapsedSeconds, double period) {
    return elapsedSeconds + ClockTolerance >= period;
}

} // namespace

// Tables and easing that Para does not name stay as an earlier init left them, while the counters
// and time marks start afresh.
void Timer::init(std::int32_t type, float delay, std::int32_t repeatCount, const ParamTable& Para) {
    stop();
    timer_type = type;
    timer_delay = delay;
    timer_repeatCount = repeatCount;
    timer_pauseTimes = 0;
    timer_currentCount = 0;
    timer_beginDelayTime = 0;
    timer_lasttime = 0;
    if (hasParam(Para, "delay")) {
        timer_beginDelayTime = Para["delay"].asFloat();
        timer_isDelay = timer_beginDelayTime > 0;
    }
    // A record made earlier would still carry the table it was made on.
    if (hasParam(Para, "updatePara")) {
        updatePara = Para["updatePara"];
        udateEventData = {};
    }
    if (hasParam(Para, "completePara")) {
        completePara = Para["completePara"];
        completedEventData = {};
    }
    if (hasParam(Para, "timer_ease")) {
        setEasetype(static_cast<EaseType>(Para["timer_ease"].asInt()));
    }
}

void Timer::start(float /*_delay*/) {
    if (timer_running) {
        return;
    }
    timer_running = true;
    // A period that has not begun begins now; shifting a zero start by the pause would date
    // it back to the start of the game and fire at once.
    timer_lasttime = periodBegun() ? timer_lasttime + now() - timer_pauseTimes : now();
}

void Timer::stop() {
    // A second stop must not move the pause time, or start would shift the period by too little.
    if (!timer_running) {
        return;
    }
    timer_pauseTimes = now();
    timer_running = false;
}

void Timer::reset() {
    stop();
    timer_lasttime = 0;
    timer_pauseTimes = 0;
    timer_currentCount = 0;
    // A start delay already used up is armed again, so the next run waits as the first one did.
    if (timer_beginDelayTime > 0) {
        timer_isDelay = true;
    }
}

float Timer::GetTimerLeftTimes() const {
    if (!timer_running) {
        return 0;
    }
    if (!periodBegun()) {
        return timer_delay;
    }
    return std::max(0.0f, timer_delay - static_cast<float>(elapsed(now())));
}

void Timer::ClearTimerEventPara() {
    clearEvents();
    dropRecords();
}

void Timer::Dispose() {
    if (deleted()) {
        return;
    }
    stop();
    dropRecords();
    clearEvents();
    Sprite::Dispose();
}

void Timer::onLateUpdate() {
    if (!timer_running) {
        return;
    }
    const double at = now();
    // Begins the first period on the frame after the start delay ended, since waitStartDelay sets
    // the mark back to 0.
    if (!periodBegun()) {
        timer_lasttime = at;
    }
    if (waitStartDelay(at)) {
        return;
    }
    if (timer_type == TIMER_ONELOOP_UPDATE) {
        updateOneLoop(at);
    } else if (timer_type == TIMER_LOOP_TIMES) {
        tickLoopTimes(at);
    }
}

double Timer::now() const {
    return world().clock().now();
}

bool Timer::waitStartDelay(double at) {
    if (!timer_isDelay) {
        return false;
    }
    if (reached(elapsed(at), static_cast<double>(timer_beginDelayTime))) {
        timer_isDelay = false;
        // The first period begins on the next frame.
        timer_lasttime = 0;
    }
    return true;
}

void Timer::updateOneLoop(double at) {
    const double run = elapsed(at);
    if (reached(run, static_cast<double>(timer_delay))) {
        complete();
        return;
    }
    // A zero delay never gets to this division, because reached() is already true for it.
    float percent = static_cast<float>(run / static_cast<double>(timer_delay));
    if (easetype() != EaseType::linear) {
        percent = ApplyEasing(0, 1, percent);
    }
    const engine::Value& record = updateRecord();
    // The table is shared with the record, so the reused record shows the new fraction without
    // being rebuilt.
    setParam(updatePara, "Percent", percent);
    dispatchEvent(TimerEvent::TIMER, record);
}

void Timer::tickLoopTimes(double at) {
    if (!reached(elapsed(at), static_cast<double>(timer_delay))) {
        return;
    }
    // The next period counts from this frame: with a delay of 1, a tick at 1.02 makes the next one
    // due at 2.02.
    timer_lasttime = at;
    ++timer_currentCount;
    // A repeat count of 3 sends TIMER after periods 1 and 2 and only the completion after period
    // 3.
    if (timer_repeatCount != TIMER_ENDLESS && timer_currentCount >= timer_repeatCount) {
        complete();
    } else if (updatePara.isTable()) {
        dispatchEvent(TimerEvent::TIMER, updateRecord());
    } else {
        dispatchEvent(TimerEvent::TIMER);
    }
}

void Timer::complete() {
    // Stopping before the event lets a listener start the timer again; stopping afterwards would
    // cancel that start.
    stop();
    if (completePara.isTable()) {
        dispatchEvent(TimerEvent::TIMER_COMPLETE, completedRecord());
    } else {
        dispatchEvent(TimerEvent::TIMER_COMPLETE);
    }
}

void Timer::dropRecords() {
    udateEventData = {};
    completedEventData = {};
    updatePara = {};
    completePara = {};
}

const engine::Value& Timer::updateRecord() {
    if (!updatePara.isTable()) {
        updatePara = paramTable();
    }
    if (udateEventData.isEmpty()) {
        udateEventData = TimerEvent(updatePara);
    }
    return udateEventData;
}

const engine::Value& Timer::completedRecord() {
    if (completedEventData.isEmpty()) {
        completedEventData = TimerEvent(completePara);
    }
    return completedEventData;
}

} // namespace Corvel::Core::Utils

#pragma once
#include "core/display/Sprite.h"
#include "core/utils/ParamTable.h"

#include <cstdint>

namespace Corvel::Core::Utils {

// The game's clock for delays, countdowns and short progress runs. It checks its clock in the
// engine's late update, so its events always come after every frame event of the frame.
//   TIMER_LOOP_TIMES: TimerEvent.TIMER every `delay` seconds; the last period sends only
//     TimerEvent.TIMER_COMPLETE.
//   TIMER_ONELOOP_UPDATE: one run of `delay` seconds with a TIMER every frame whose TimePara
//     holds the (eased) fraction done as "Percent", then TIMER_COMPLETE.
class Timer : public Display::Sprite {
  public:
    static constexpr std::int32_t TIMER_LOOP_TIMES = 1;
    static constexpr std::int32_t TIMER_ONELOOP_UPDATE = 2;
    // A repeat count that never completes (TIMER_LOOP_TIMES only).
    static constexpr std::int32_t TIMER_ENDLESS = 10000;

    // Para keys: "delay" (start delay, seconds), "updatePara" and "completePara" (the tables
    // sent with TIMER and TIMER_COMPLETE), "timer_ease" (a Sprite::EaseType). Leaves it stopped.
    void init(std::int32_t type, float delay, std::int32_t repeatCount, const ParamTable& Para = {});
    // Runs it, continuing a stopped period where it was. The argument is not used.
    void start(float _delay = 0);
    void stop();
    // Rewinds it and leaves it stopped.
    void reset();
    // Seconds left in the current period; 0 while stopped.
    float GetTimerLeftTimes() const;
    // Removes every listener and drops both records and tables.
    void ClearTimerEventPara();
    void Dispose() override;

    std::int32_t repeatCount() const { return timer_repeatCount; }
    void setRepeatCount(std::int32_t value) { timer_repeatCount = value; }
    std::int32_t currentCount() const { return timer_currentCount; }
    bool running() const { return timer_running; }
    float delay() const { return timer_delay; }
    void setDelay(float value) { timer_delay = value; }

    void onLateUpdate() override;

  private:
    double now() const;
    bool periodBegun() const { return timer_lasttime != 0; }
    double elapsed(double at) const { return at - timer_lasttime; }
    // True while the start delay still holds the timer back (this frame included).
    bool waitStartDelay(double at);
    void updateOneLoop(double at);
    void tickLoopTimes(double at);
    void complete();
    void dropRecords();
    const engine::Value& updateRecord();
    const engine::Value& completedRecord();

    std::int32_t timer_type = TIMER_LOOP_TIMES;
    std::int32_t timer_repeatCount = 1;
    std::int32_t timer_currentCount = 0;
    bool timer_isDelay = false;
    bool timer_running = false;
    float timer_delay = 0;
    float timer_beginDelayTime = 0;
    double timer_lasttime = 0;
    double timer_pauseTimes = 0;
    // TimerEvent records, made once on first need and reused.
    engine::Value udateEventData;
    engine::Value completedEventData;
    ParamTable updatePara;
    ParamTable completePara;
};

} // namespace Corvel::Core::Utils

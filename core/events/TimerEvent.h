#pragma once
#include "core/utils/ParamTable.h"

#include <string_view>

namespace Corvel::Core::Events {

// Names of the timer events, and the payload a timer sends with them. Like EventData it
// travels as a table (key "TimePara") inside the event's Value.
class TimerEvent {
  public:
    static constexpr std::string_view TIMER = "Timer";
    static constexpr std::string_view TIMER_COMPLETE = "Timer_completed";

    TimerEvent() = default;
    explicit TimerEvent(Utils::ParamTable timePara) : TimePara(std::move(timePara)) {}

    static TimerEvent from(const engine::Value& value);
    operator engine::Value() const;

    Utils::ParamTable TimePara;
};

} // namespace Corvel::Core::Events

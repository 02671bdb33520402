/*
 * Packs a timer's payload into a one-key table and reads it back from one.
 */
#include "core/events/TimerEvent.h"

namespace Corvel::Core::Events {

TimerEvent TimerEvent::from(const engine::Value& value) {
    return TimerEvent(value["TimePara"]);
}

TimerEvent::operator engine::Value() const {
    return engine::params({{"TimePara", TimePara}});
}

} // namespace Corvel::Core::Events

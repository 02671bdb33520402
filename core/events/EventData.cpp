/*
 * Converts the payload to and from a keyed table; both directions must use the same three keys, or
 * fields get lost.
 */
#include "core/events/EventData.h"

namespace Corvel::Core::Events {

EventData EventData::from(const engine::Value& value) {
    EventData record(value["int_data"].asInt(), value["str_data"].asString());
    record.data = value["data"];
    return record;
}

EventData::operator engine::Value() const {
    return engine::params({{"int_data", int_data}, {"str_data", str_data}, {"data", data}});
}

} // namespace Corvel::Core::Events

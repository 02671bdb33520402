#pragma once
#include "engine/core/Value.h"

#include <cstdint>
#include <string>

namespace Corvel::Core::Events {

// The payload most data events carry. It travels inside the event's Value as a table with the
// keys "int_data", "str_data" and "data"; receivers read it back with EventData::from.
class EventData {
  public:
    EventData() = default;
    explicit EventData(engine::Value value) : data(std::move(value)) {}
    EventData(std::int32_t intData, std::string strData) : int_data(intData), str_data(std::move(strData)) {}

    // Fields missing from the value (or a value that is no table) read as 0 and empty.
    static EventData from(const engine::Value& value);
    operator engine::Value() const;

    std::int32_t int_data = 0;
    std::string str_data;
    engine::Value data;
};

} // namespace Corvel::Core::Events

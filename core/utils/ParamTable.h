#pragma once
#include "engine/core/Value.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace Corvel::Core::Utils {

// The optional parameter lists of the framework ("delay", "speed", "LevelNum", ...): a Value
// holding a table, shared by reference. An empty Value stands for "no parameters"; read
// entries with table["key"], which is empty when absent.
using ParamTable = engine::Value;

// paramTable({{"delay", 0.3f}, {"repeatCount", 1}})
inline ParamTable
paramTable(std::initializer_list<std::pair<const std::string, engine::Value>> entries = {}) {
    return engine::params(entries);
}

inline bool hasParam(const ParamTable& table, std::string_view key) {
    auto entries = table.table();
    return entries && entries->find(key) != entries->end();
}

// Creates the table first when `table` holds none.
inline void setParam(ParamTable& table, std::string key, engine::Value value) {
    if (!table.isTable()) {
        table = paramTable();
    }
    table.table()->insert_or_assign(std::move(key), std::move(value));
}

} // namespace Corvel::Core::Utils

/*
 * Lengthens the built-in level map by repeating its pages until there is a slot for every level.
 * init has to supply the first page and total_level has to be set before SetMapLength, because a
 * nonzero mapLength makes later calls return at once.
 */
#include "data/LevelConfig.h"

#include <cstddef>

namespace data {

void LevelConfig::init() {
    map = {{"75|180", "182|180", "288|180", "395|180", //
            "75|315", "182|315", "288|315", "395|315", //
            "75|450", "182|450", "288|450", "395|450", //
            "75|585", "182|585", "288|585", "395|585"}};
}

void LevelConfig::SetMapLength() {
    if (mapLength != 0) {
        return;
    }
    // Pages repeat in turn; a map without any slot could never grow, so it stays as it is.
    const std::size_t builtInPages = map.size();
    const bool canGrow = GetMapTotalCount() > 0;
    // With 16 slots and total_level 40 the count goes 16, 32, 48, and mapLength becomes 48.
    // canGrow also keeps an empty map from reaching a modulo by zero.
    for (std::size_t next = 0; canGrow && GetMapTotalCount() < total_level; ++next) {
        AddToMap(static_cast<int>(next % builtInPages));
    }
    mapLength = GetMapTotalCount();
}

int LevelConfig::GetMapTotalCount() {
    std::size_t slots = 0;
    for (const auto& page : map) {
        slots += page.size();
    }
    return static_cast<int>(slots);
}

void LevelConfig::AddToMap(int Index) {
    if (Index < 0 || static_cast<std::size_t>(Index) >= map.size()) {
        return;
    }
    const std::vector<std::string> copy = map[static_cast<std::size_t>(Index)];
    map.push_back(copy);
}

} // namespace data

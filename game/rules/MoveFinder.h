#pragma once
#include "game/rules/Roll.h"

#include <optional>

namespace game::rules {

// A roll that makes a group: line dir of cell no, rolled by step.
struct HintObj {
    Dir dir;
    int step;
    int no;

    bool operator==(const HintObj&) const = default;
};

// The first roll, in the game's search order, after which a cell of the rolled line belongs to a
// group of MIN_BLOCK or more; none on a dead board. The order: cells row by row from the top,
// each trying its row by the steps i - row (i = 1 to N, i != row), then its column by i - col.
std::optional<HintObj> getHint(const Board& board);

} // namespace game::rules

#pragma once
#include "game/rules/Board.h"

namespace engine {
class Random;
}

namespace game::rules {

// A fresh board of colours 1 to playColor with no group of MIN_BLOCK and no bomb, dealt slot by
// slot in number order, each slot redrawn until it completes no group. playColor must be 3 or
// more: at most two colours are ever barred for a slot.
Board randomBoard(int playColor, engine::Random& random);

} // namespace game::rules

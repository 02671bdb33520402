#pragma once
#include "engine/core/Component.h"

namespace platform {

// The iOS leaderboard service's component; the game only creates it when there is a board.
class GameCenter : public engine::Component {};

} // namespace platform

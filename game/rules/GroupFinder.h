#pragma once
#include "game/rules/Board.h"

#include <vector>

namespace game::rules {

// The same-coloured, edge-connected cells around numba, in breadth-first order (numba first,
// neighbours looked at up, right, down, left). With atleast > 1 the search stops after the
// expansion that brings the count to atleast or more. Empty for a lone or an empty cell.
std::vector<int> findAdjacent(int numba, const Board& blocks, int atleast);

// Every group of MIN_BLOCK or more grown from the numbers in find, taken from its end; the
// groups are disjoint.
std::vector<std::vector<int>> getAdjacent(std::vector<int> find, const Board& blocks);

} // namespace game::rules

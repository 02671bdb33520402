#pragma once
#include "game/rules/Board.h"

#include <array>
#include <vector>

namespace engine {
class Random;
}

namespace game::rules {

// One clearing step. The faces in the board are already where they land; fall tells the
// display how many cells above its home each slot's face starts.
struct DisInfoObj {
    std::vector<int> list;      // refill slots, which get new faces
    std::vector<int> findBlock; // slots whose face falls, from N x N down: the cells to animate
                                // and where the next pass searches
    std::array<int, CellCount> fall{};

    int fallOf(int no) const { return fall[static_cast<std::size_t>(no - 1)]; }
};

// Bursts the cells in list1 on a settled board: in each column the survivors keep their order
// and settle at the bottom, the burst faces stack above the column (the lowest burst one right
// above the top cell) and move into the top slots as the refill.
DisInfoObj disposeBlock(Board& blocks, const std::vector<int>& list1);

// New faces for the refill, and one time in 25 one of them becomes the bomb of its colour.
void afterDispose(Board& blocks, const std::vector<int>& list, int playColor, engine::Random& random);

} // namespace game::rules

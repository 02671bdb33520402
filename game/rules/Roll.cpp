#include "game/rules/Roll.h"

namespace game::rules {
namespace {

// Slots of the line in the order the rotation works on: a row left to right, a column bottom up.
std::array<int, N> rollSlots(Dir dir, int line) {
    std::array<int, N> slots{};
    for (int k = 0; k < N; ++k) {
        slots[static_cast<std::size_t>(k)] = dir == Dir::R ? line + N * k : N * (line - 1) + 1 + k;
    }
    return slots;
}

int nonNegativeMod(int a, int m) {
    return ((a % m) + m) % m;
}

} // namespace

std::array<int, N> lineCells(Dir dir, int t) {
    std::array<int, N> cells{};
    for (int j = 1; j <= N; ++j) {
        cells[static_cast<std::size_t>(j - 1)] = dir == Dir::R ? cellNumber(t, j) : cellNumber(j, t);
    }
    return cells;
}

RollEntries getRollChanged(const Board& blocks, Dir dir, int line, int step) {
    const std::array<int, N> slots = rollSlots(dir, line);
    // Slots of a column run bottom up, so moving down is a rotation towards the start.
    const int t = (dir == Dir::C ? -1 : 1) * (step % N);
    RollEntries entries{};
    for (int k = 0; k < N; ++k) {
        const int source = slots[static_cast<std::size_t>(nonNegativeMod(k - t, N))];
        entries[static_cast<std::size_t>(k)] = {slots[static_cast<std::size_t>(k)], blocks.face(source)};
    }
    return entries;
}

prepareAdjObj prepareAdjacent(const Board& blocks, int block, Dir dir, int step) {
    const genlenUV pos = slotHome(block);
    const int line = dir == Dir::R ? N + 1 - pos.row : pos.col;
    prepareAdjObj rolled{blocks, getRollChanged(blocks, dir, line, step)};
    for (const gelenObject& entry : rolled.roll) {
        rolled.blocks.setBlock(entry.no, entry.face);
    }
    return rolled;
}

} // namespace game::rules

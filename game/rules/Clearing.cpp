/*
 * Takes burst cells off the board and gives their slots new faces. disposeBlock flags the burst
 * cells and repacks each column through stackColumn and settleColumn, noting how far each face
 * falls and which slots need a refill. The burst faces then still sit in the top slots, so
 * afterDispose has to follow on the same board with the returned list to overwrite them.
 */
#include "game/rules/Clearing.h"

#include "engine/Random.h"

namespace game::rules {
namespace {

constexpr int BombChanceRange = 100;
constexpr int BombChanceMax = 3;

using BurstFlags = std::array<bool, CellCount + 1>;

struct StackedFace {
    int height; // cells above the column's bottom slot it is shown at
    int face;
    bool burst;
};

// The column's faces from the lowest shown up: the survivors in slot order, then the burst
// faces stacked above the top cell in ascending number order.
std::vector<StackedFace> stackColumn(const Board& blocks, int bottom, const BurstFlags& burst) {
    std::vector<StackedFace> survivors;
    std::vector<StackedFace> burstFaces;
    for (int k = 0; k < N; ++k) {
        const int slot = bottom + k;
        if (burst[static_cast<std::size_t>(slot)]) {
            // The height starts at N because the first burst face goes just above the top slot,
            // and each further one goes a cell higher.
            burstFaces.push_back({N + static_cast<int>(burstFaces.size()), blocks.face(slot), true});
        } else {
            survivors.push_back({k, blocks.face(slot), false});
        }
    }
    survivors.insert(survivors.end(), burstFaces.begin(), burstFaces.end());
    return survivors;
}

void settleColumn(Board& blocks, int bottom, const BurstFlags& burst, DisInfoObj& info) {
    const std::vector<StackedFace> stacked = stackColumn(blocks, bottom, burst);
    for (int k = 0; k < N; ++k) {
        const StackedFace& entry = stacked[static_cast<std::size_t>(k)];
        const int slot = bottom + k;
        blocks.setBlock(slot, entry.face);
        // With slots 2 and 4 burst in column 1, the face from height 2 lands at k = 1 and falls 1,
        // while the burst faces at heights 7 and 8 land at k = 5 and 6 and fall 2 each.
        info.fall[static_cast<std::size_t>(slot - 1)] = entry.height - k;
        if (entry.burst) {
            info.list.push_back(slot);
        }
    }
}

} // namespace

DisInfoObj disposeBlock(Board& blocks, const std::vector<int>& list1) {
    BurstFlags burst{};
    for (int n : list1) {
        burst[static_cast<std::size_t>(n)] = true;
    }
    DisInfoObj info;
    for (int col = 1; col <= N; ++col) {
        // A column without a burst settles onto itself.
        settleColumn(blocks, cellNumber(N, col), burst, info);
    }
    for (int no = CellCount; no >= 1; --no) {
        if (info.fallOf(no) > 0) {
            info.findBlock.push_back(no);
        }
    }
    return info;
}

void afterDispose(Board& blocks, const std::vector<int>& list, int playColor, engine::Random& random) {
    for (int no : list) {
        blocks.setBlock(no, random.range(0, playColor) + 1);
    }
    // Draws of 0 to 3 out of 100 let a bomb through. The draw comes before the empty test, so an
    // empty list still uses up one random number.
    if (random.range(0, BombChanceRange) > BombChanceMax || list.empty()) {
        return;
    }
    const int chosen = list[static_cast<std::size_t>(random.range(0, static_cast<int>(list.size())))];
    // Only colours 1 to 6 have a bomb face: colour 7 would give 16, past TotalFrames, and stays
    // plain.
    if (bombOfFace(blocks.face(chosen)) <= TotalFrames) {
        blocks.setBlock(chosen, bombOfFace(blocks.face(chosen)));
    }
}

} // namespace game::rules

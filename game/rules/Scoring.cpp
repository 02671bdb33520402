/*
 * Scores the groups of a pass and spreads bomb blasts. scorePass finds the groups and calculate
 * adds up their points, while blazeTheBomb takes a cell list and extends it with what its bombs
 * reach, leaving points alone.
 */
#include "game/rules/Scoring.h"

#include "game/rules/GroupFinder.h"

#include <array>
#include <utility>

namespace game::rules {
namespace {

constexpr int PointsPerCell = 10;
constexpr int BonusFrom = 7;
constexpr int BonusPerCell = 100;
constexpr int BonusOffset = 600;
constexpr int SlowCountBelow = 150;
constexpr int SlowCountStep = 5;
constexpr int CountSteps = 30;

// The offset makes the bonus start at 100 for seven cells, so such a group earns 170 in all, and
// one of eight earns 280.
int groupBonus(int size) {
    return size >= BonusFrom ? BonusPerCell * size - BonusOffset : 0;
}

// Left and right, then the row above unless at a column top, then the row below unless at a
// column bottom.
std::vector<int> blastCandidates(int n) {
    // Sideways candidates may lie off the board and are left for the caller to filter. The
    // column-end tests cannot be left to it, since n + 1 from a column top is a valid cell in the
    // next column.
    std::vector<int> candidates{n - N, n + N};
    if (!isColumnTop(n)) {
        candidates.insert(candidates.end(), {n - N + 1, n + 1, n + N + 1});
    }
    if (!isColumnBottom(n)) {
        candidates.insert(candidates.end(), {n - N - 1, n - 1, n + N - 1});
    }
    return candidates;
}

} // namespace

PassScore calculate(const std::vector<std::vector<int>>& adj) {
    PassScore pass;
    for (const std::vector<int>& group : adj) {
        if (group.empty()) {
            continue;
        }
        const int size = static_cast<int>(group.size());
        pass.all.insert(pass.all.end(), group.begin(), group.end());
        pass.groups.push_back({group, PointsPerCell * size + groupBonus(size)});
        pass.points += pass.groups.back().points;
    }
    return pass;
}

PassScore scorePass(std::vector<int> find, const Board& blocks) {
    return calculate(getAdjacent(std::move(find), blocks));
}

// Each number in res must be a valid cell, as it indexes listed directly. A cell is appended only
// once, which ends the chain even when two bombs lie in each other's blast.
std::vector<int> blazeTheBomb(const Board& blocks, std::vector<int> res) {
    std::array<bool, CellCount + 1> listed{};
    for (int n : res) {
        listed[static_cast<std::size_t>(n)] = true;
    }
    // res grows while it is walked: bombs inside a blast explode in turn.
    for (std::size_t i = 0; i < res.size(); ++i) {
        // n is a copy because push_back below may move the vector's storage.
        const int n = res[i];
        if (!blocks.bomb(n)) {
            continue;
        }
        for (int k : blastCandidates(n)) {
            if (isCell(k) && !listed[static_cast<std::size_t>(k)]) {
                listed[static_cast<std::size_t>(k)] = true;
                res.push_back(k);
            }
        }
    }
    return res;
}

// The two branches meet at 5, since 150 / 30 is 5; a rise of 300 counts by 10. Below 5 the step is
// larger than the rise itself.
int scoreCountStep(int d) {
    return d < SlowCountBelow ? SlowCountStep : d / CountSteps;
}

} // namespace game::rules

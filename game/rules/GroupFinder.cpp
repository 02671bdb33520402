/*
 * Finds connected cells of one colour. findAdjacent grows a group from one cell; getAdjacent runs
 * it without a size limit from each start cell not already in a kept group, and drops results
 * smaller than MIN_BLOCK.
 */
#include "game/rules/GroupFinder.h"

#include <algorithm>
#include <array>
#include <utility>

namespace game::rules {
namespace {

// Up, right, down, left: the order the result lists them in.
std::array<int, 4> neighboursOf(int n) {
    // Cells 7 and 8 are consecutive numbers but lie in different columns, so steps over a column's
    // end become 0. Sideways steps off the board fall outside 1 to 49, and isCell rejects them.
    return {isColumnTop(n) ? 0 : n + 1, n + N, isColumnBottom(n) ? 0 : n - 1, n - N};
}

bool inAnyGroup(const std::vector<std::vector<int>>& groups, int n) {
    return std::any_of(groups.begin(), groups.end(), [n](const std::vector<int>& g) {
        return std::find(g.begin(), g.end(), n) != g.end();
    });
}

} // namespace

std::vector<int> findAdjacent(int numba, const Board& blocks, int atleast) {
    if (!isCell(numba) || blocks.isEmpty(numba)) {
        return {};
    }
    const std::size_t stopAt = atleast > 1 ? static_cast<std::size_t>(atleast) : 0;
    const int find = blocks.color(numba);
    std::array<bool, CellCount + 1> found{};
    std::vector<int> result{numba};
    found[static_cast<std::size_t>(numba)] = true;
    // result is also the queue: cells added at its end are expanded later, and found keeps a cell
    // from entering twice.
    for (std::size_t c = 0; c < result.size(); ++c) {
        for (int k : neighboursOf(result[c])) {
            // The empty test is needed besides the colour test, because face 9 has colour 0, the
            // same as an empty cell.
            if (isCell(k) && !blocks.isEmpty(k) && blocks.color(k) == find &&
                !found[static_cast<std::size_t>(k)]) {
                found[static_cast<std::size_t>(k)] = true;
                result.push_back(k);
            }
        }
        if (stopAt != 0 && result.size() >= stopAt) {
            break;
        }
    }
    if (result.size() <= 1) {
        return {};
    }
    return result;
}

std::vector<std::vector<int>> getAdjacent(std::vector<int> find, const Board& blocks) {
    std::vector<std::vector<int>> groups;
    while (!find.empty()) {
        const int n = find.back();
        find.pop_back();
        if (inAnyGroup(groups, n)) {
            continue;
        }
        std::vector<int> g = findAdjacent(n, blocks, -1);
        if (g.size() >= MIN_BLOCK) {
            groups.push_back(std::move(g));
        }
    }
    return groups;
}

} // namespace game::rules

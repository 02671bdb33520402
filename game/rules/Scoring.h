#pragma once
#include "game/rules/Board.h"

#include <vector>

namespace game::rules {

// One group of a pass and what it alone earns.
struct GroupScore {
    std::vector<int> cells;
    int points = 0;
};

// The outcome of one pass: every cell of its groups, group after group, and the points it earns
// (the sum of its groups' points). A pass with cells sounds the burst once.
struct PassScore {
    std::vector<int> all;
    int points = 0;
    std::vector<GroupScore> groups;
};

// Ten points a cell, and a bonus of 100 for every cell past six in a group.
PassScore calculate(const std::vector<std::vector<int>>& adj);

// The groups through the cells in find (taken from its end), scored.
PassScore scorePass(std::vector<int> find, const Board& blocks);

// res with the 3 x 3 neighbourhood of every bomb in it, bombs reached by a blast included.
// Blasted cells are not scored; each bomb in the result sounds once.
std::vector<int> blazeTheBomb(const Board& blocks, std::vector<int> res);

// The amount the score display counts by per step for a rise of d.
int scoreCountStep(int d);

} // namespace game::rules

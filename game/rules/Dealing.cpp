/*
 * Deals a starting board by drawing a colour for each slot again and again until the slot belongs
 * to no group of MIN_BLOCK cells.
 */
#include "game/rules/Dealing.h"

#include "engine/Random.h"
#include "game/rules/GroupFinder.h"

namespace game::rules {
namespace {

// Slots not dealt yet are Empty and the search skips them, so only earlier slots can complete a
// group.
bool completesGroup(const Board& partial, int index) {
    return findAdjacent(index, partial, MIN_BLOCK).size() >= MIN_BLOCK;
}

} // namespace

Board randomBoard(int playColor, engine::Random& random) {
    Board board;
    for (int index = 1; index <= CellCount; ++index) {
        do {
            board.setBlock(index, random.range(0, playColor) + 1);
        } while (completesGroup(board, index));
    }
    return board;
}

} // namespace game::rules

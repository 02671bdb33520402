/*
 * Builds the page's picture of the board and keeps it in step with blocks, the page's table of
 * faces. createBoardArea has to run before initialGame, because the cells and the wrap strips all
 * become children of board. Faces then pass through showBlock or showTable into showFace, and
 * setContainerLine copies one line of them into the strips. backToNormal and resetBoard restore
 * the resting view, and forgetGrid empties the board again.
 */
#include "core/display/DisplayObjectContainer.h"
#include "core/display/Stage.h"
#include "data/GameConfig.h"
#include "engine/core/SceneObject.h"
#include "engine/render/SpriteMask.h"
#include "game/MainPage.h"
#include "game/gelenSatis.h"
#include "game/rules/Dealing.h"
#include "game/rules/GroupFinder.h"
#include "game/rules/Roll.h"

#include <string>

using data::GameConfig;

namespace game {

using rules::Dir;

namespace {

constexpr float GridWidth = MainPage::BLOCK_WIDTH * rules::N;
constexpr float GridHeight = MainPage::BLOCK_HEIGHT * rules::N;

// setContainerLine finds the clones by this name, so building and lookup must both go through
// here.
std::string blockName(int number) {
    return "block" + std::to_string(number);
}

} // namespace

// --- the clipped board holder -----------------------------------------------------------------------

// The board's cells, its wrap copies and the refill waiting above it are seen only through the
// 7 x 7 area: the board lives inside the holder that carries the mask.
void MainPage::createBoardArea() {
    DisplayObjectContainer* parentOfBoard = this;
    // With a holder, the map position goes on the holder and the board keeps its origin there.
    // Effects added to the holder can therefore use cell coordinates as they are.
    if (DisplayObjectContainer* holder = MaskBackGround.get()) {
        holder->setVisible(true);
        addChild(holder, true);
        holder->sceneObject().setName("MaskBackGround");
        holder->SetFlashPostion(GameConfig::mapX, GameConfig::mapY);
        // The mask is sized in engine units, 100 pixels to one. With 7 cells a side the pivot lies
        // 1/14 in from the left and 13/14 up from the bottom.
        engine::SpriteMask& clip = holder->mask();
        clip.size = {GridWidth / 100, GridHeight / 100};
        // The board's origin is the centre of its top-left cell, half a cell in from the corner.
        clip.pivot = {BLOCK_WIDTH * 0.5f / GridWidth, 1 - BLOCK_HEIGHT * 0.5f / GridHeight};
        clip.inverted = false;
        parentOfBoard = holder;
    }
    auto& grid = stage()->GetObject().addComponent<DisplayObjectContainer>();
    parentOfBoard->addChild(&grid, true);
    grid.sceneObject().setName("board");
    // Without the holder the board stands on the page itself, unclipped.
    if (parentOfBoard == this) {
        grid.SetFlashPostion(GameConfig::mapX, GameConfig::mapY);
    }
    board = &grid;
}

// --- the grid ---------------------------------------------------------------------------------------------

void MainPage::initialGame(std::int32_t row, std::int32_t col) {
    // The two counts must fit the cells array and the numbering in rules, because buildGrid fills
    // cells[1] up to cells[row * col].
    board_row = row;
    board_col = col;
    // The cells join the board first and the four strips after them. Both need board to be set
    // already.
    buildGrid();
    contCol1 = &makeContainer("contCol1");
    contCol2 = &makeContainer("contCol2");
    contRow1 = &makeContainer("contRow1");
    contRow2 = &makeContainer("contRow2");
    boardColArr = {contCol1, contCol2};
    boardRowArr = {contRow1, contRow2};
    for (auto& cont : boardColArr) {
        fillWrapContainer(*cont, Dir::C);
    }
    for (auto& cont : boardRowArr) {
        fillWrapContainer(*cont, Dir::R);
    }
}

// Column by column from the left, each from the bottom up: cells come out in number order.
void MainPage::buildGrid() {
    // With 7 rows, column 1 runs from 1 at the bottom to 7 at the top, and 8 is the bottom of
    // column 2. Index 0 of cells stays unused. rules::slotHome must agree with this order, since
    // it places each cell by its number alone.
    int a = 1;
    for (int i = 1; i <= board_col; ++i) {
        for (int n = board_row; n >= 1; --n) {
            gelenSatis& cell = gelenSatis_link.instantiate(world());
            board->addChild(&cell, true);
            cell.sceneObject().setName(blockName(a));
            cell.init();
            cell.no = a;
            // pos is the home slot. A fall changes only the cell's y, so pos remains the place to
            // measure from and return to.
            cell.pos = rules::slotHome(a);
            cell.SetFlashPostion(cell.pos.x, cell.pos.y);
            cells[static_cast<std::size_t>(a)] = &cell;
            ++a;
        }
    }
}

// The strip hangs on the board, so it shares the cells' coordinates and is clipped, shaken and
// disposed along with them.
MainPage::DisplayObjectContainer& MainPage::makeContainer(const std::string& name) {
    auto& cont = stage()->GetObject().addComponent<DisplayObjectContainer>();
    board->addChild(&cont, true);
    cont.sceneObject().setName(name);
    return cont;
}

// Clone j mirrors row j of a column (the top first) or column j of a row.
void MainPage::fillWrapContainer(DisplayObjectContainer& cont, Dir dir) {
    cont.setVisible(false);
    for (int j = 1; j <= rules::N; ++j) {
        gelenSatis& clone = gelenSatis_link.instantiate(world());
        cont.addChild(&clone, true);
        clone.sceneObject().setName(blockName(j));
        // The first clone sits at 0 and the third two cell lengths along, so a strip has the same
        // spacing as a line of real cells.
        const float along = static_cast<float>(j - 1);
        if (dir == Dir::C) {
            clone.SetFlashPostion(0, BLOCK_HEIGHT * along);
        } else {
            clone.SetFlashPostion(BLOCK_WIDTH * along, 0);
        }
    }
    if (dir == Dir::C) {
        cont.SetSourceHeight(GridHeight);
    } else {
        cont.SetSourceWidth(GridWidth);
    }
}

// The old cells are disposed rather than left detached: nothing reads them again.
void MainPage::forgetGrid() {
    // The board object itself stays and only its children go, so buildGrid can fill it again.
    if (auto* grid = board.get()) {
        grid->removeAllChild(true);
    }
    cells = {};
    boardRowArr.clear();
    boardColArr.clear();
    contCol1 = contCol2 = contRow1 = contRow2 = nullptr;
    grab = nullptr;
    bound.reset();
    moveInfo.reset();
    // A clearing step under way holds references to the old cells, so it has to go with them.
    disposeInfo.reset();
}

// --- faces ----------------------------------------------------------------------------------------------

void MainPage::showFace(gelenSatis& cell, std::int32_t frame) {
    // color and bomb are both derived from the frame here. Calling gotoAndStop on a cell directly
    // would leave them describing the previous face.
    cell.color = rules::colorOfFace(frame);
    cell.bomb = rules::isBombFace(frame);
    cell.gotoAndStop(frame);
}

// Changes a face by hand and passes the whole table to play, so that the rules work on the same
// board. This also matters to finishGame, which hands in no result for a game whose position was
// arranged.
void MainPage::setBlock(std::int32_t no, std::int32_t frame) {
    showBlock(no, frame);
    if (play) {
        play->arrange(blocks);
    }
}

// Changes only the page's table and picture and leaves play alone, which is what the clearing
// steps need, as their faces come from play. The table is updated even when no cell exists for the
// number.
void MainPage::showBlock(std::int32_t no, std::int32_t frame) {
    blocks.setBlock(no, frame);
    if (gelenSatis* cell = cellOf(no)) {
        showFace(*cell, frame);
    }
}

// Repaints from blocks without changing it, skipping numbers that have no cell.
void MainPage::showTable() {
    for (int no = 1; no <= rules::CellCount; ++no) {
        if (gelenSatis* cell = cellOf(no)) {
            showFace(*cell, blocks.face(no));
        }
    }
}

// The opposite direction to setBlock: the board in play is copied over the page's table. play must
// exist by now.
void MainPage::randomBoard() {
    blocks = play->board();
    showTable();
}

// The range check comes before the array access, so a number off the board gives null. A valid
// number also gives null while no grid is built, which is why callers test the result.
gelenSatis* MainPage::cellOf(std::int32_t no) const {
    return rules::isCell(no) ? cells[static_cast<std::size_t>(no)].get() : nullptr;
}

gelenSatis* MainPage::getRealBlock(std::int32_t tr, std::int32_t tc) const {
    return cellOf(rules::getRealBlock(tr, tc));
}

// Measures from where the cell is shown now, not from its home slot.
rules::Bound MainPage::getBounds(const gelenSatis& block) const {
    return rules::getBounds(block.x(), block.y());
}

std::vector<std::int32_t> MainPage::findAdjacent(std::int32_t numba, const rules::Board& list,
                                                 std::int32_t stopAt) {
    // The limit is kept in atleast as well as being passed on to the search.
    atleast = stopAt;
    return rules::findAdjacent(numba, list, stopAt);
}

// --- the dragged line's display ----------------------------------------------------------------------

void MainPage::setContainerLine(Dir dir, std::int32_t t,
                                const std::vector<engine::Ref<DisplayObjectContainer>>& cont) {
    // Entry j - 1 of the line goes to clone j, so lineCells must list cells in the order
    // fillWrapContainer lays out clones. Every strip passed in gets the same faces.
    const std::array<int, rules::N> line = rules::lineCells(dir, t);
    for (int j = 1; j <= rules::N; ++j) {
        const int frame = blocks.face(line[static_cast<std::size_t>(j - 1)]);
        for (const auto& holder : cont) {
            if (auto* clone =
                    holder ? dynamic_cast<gelenSatis*>(holder->getChildByName(blockName(j))) : nullptr) {
                showFace(*clone, frame);
            }
        }
    }
}

// Shows or hides the real cells of one line; their positions and faces stay as they are.
void MainPage::traverse(Dir dir, std::int32_t t, bool vis) {
    for (int no : rules::lineCells(dir, t)) {
        if (gelenSatis* cell = cellOf(no)) {
            cell->setVisible(vis);
        }
    }
}

void MainPage::backToNormal() {
    for (auto* cont : {contCol1.get(), contCol2.get(), contRow1.get(), contRow2.get()}) {
        if (cont) {
            cont->setVisible(false);
        }
    }
    // Either line through the pressed cell may have been hidden, so both are shown again. They are
    // found from its home slot, which does not depend on where the cell is displayed.
    if (gelenSatis* pressed = grab.get()) {
        traverse(Dir::C, pressed->pos.col, true);
        traverse(Dir::R, pressed->pos.row, true);
    }
}

// Goes further than backToNormal by also putting each cell back on its home slot. Faces are not
// touched.
void MainPage::resetBoard() {
    backToNormal();
    for (int no = rules::CellCount; no >= 1; --no) {
        if (gelenSatis* cell = cellOf(no)) {
            cell->SetFlashPostion(cell->pos.x, cell->pos.y);
        }
    }
}

} // namespace game

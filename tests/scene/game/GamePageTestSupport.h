#pragma once
#include "core/display/DisplayObjectContainer.h"
#include "data/GameConfig.h"
#include "engine/Random.h"
#include "game/MainPage.h"
#include "game/gelenSatis.h"
#include "game/rules/MoveFinder.h"
#include "scene/pages/PageTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace gametest {

using game::MainPage;
using game::rules::Board;
using game::rules::Dir;

// The whole scene on the virtual clock (60 frames a second), with recording sound, bridge and
// widget, opened on the game page as a player would reach it from the menu.
class GamePageTest : public pagetest::StageTest {
  protected:
    static constexpr std::uint64_t Seed = 20240611;

    void SetUp() override {
        engine::Random::shared().reseed(Seed);
        buildScene();
        step();
        stage->GoToPage(data::GameConfig::MAIN_INDEX);
        stepSeconds(0.8);
        page = dynamic_cast<MainPage*>(currentPage());
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(page->init);
    }

    // A Flash position of the design as the screen point the pointer is given.
    static engine::Vec2 screenAt(float flashX, float flashY) { return {flashX, 800 - flashY}; }

    // Where cell `no` stands on the page.
    static engine::Vec2 cellCentre(int no) {
        const game::rules::genlenUV home = game::rules::slotHome(no);
        return {data::GameConfig::mapX + home.x, data::GameConfig::mapY + home.y};
    }

    // The pointer offset that rolls the line by exactly `cells` (positive: right or down): the
    // dead zone leans 20 pixels left and 30 up, and the line leads the pointer by half a cell.
    static engine::Vec2 dragOffset(Dir dir, int cells) {
        const int k = cells < 0 ? -cells : cells;
        if (dir == Dir::R) {
            return {cells > 0 ? 66.0f * k : -(66.0f * k - 20), 0};
        }
        return {0, cells > 0 ? 82.0f * k : -(82.0f * k + 30)};
    }

    // The same rotation of a line by the fewest cells.
    static int shortestRoll(int step) {
        int n = ((step % 7) + 7) % 7;
        return n > 3 ? n - 7 : n;
    }

    // Press on cell `no`, drag its row or column by `cells`, hold a moment and let go.
    void drag(int no, Dir dir, int cells) {
        const engine::Vec2 from = cellCentre(no);
        const engine::Vec2 offset = dragOffset(dir, shortestRoll(cells));
        world->pointerPress(screenAt(from.x, from.y));
        step(4);
        world->pointerMove(screenAt(from.x + offset.x, from.y + offset.y));
        step(10);
        world->pointerRelease(screenAt(from.x + offset.x, from.y + offset.y));
        step();
    }

    void play(const game::rules::HintObj& move) { drag(move.no, move.dir, move.step); }

    // Steps until the board takes presses again, at most `seconds`.
    void settle(double seconds = 10) {
        for (int frame = 0; frame < seconds * 60 && page->busy(); ++frame) {
            step();
        }
    }

    // Puts a board on the page as if it had been dealt.
    void setBoard(const std::string& text) {
        const std::optional<Board> board = Board::fromText(text);
        ASSERT_TRUE(board.has_value()) << text;
        for (int no = 1; no <= game::rules::CellCount; ++no) {
            page->setBlock(no, board->face(no));
        }
    }

    // Every cell shows the face the table holds and stands at its home.
    void expectCellsMirrorTheTable() {
        const Board table = page->getBlocks();
        for (int no = 1; no <= game::rules::CellCount; ++no) {
            game::gelenSatis* cell = page->cellOf(no);
            ASSERT_NE(cell, nullptr) << "cell " << no;
            EXPECT_EQ(cell->_currentframe(), table.face(no)) << "cell " << no;
            EXPECT_FLOAT_EQ(cell->y(), cell->pos.y) << "cell " << no;
            EXPECT_TRUE(cell->visible()) << "cell " << no;
        }
    }

    long sounds(int id) const { return pagetest::countOf(log, "sound " + std::to_string(id) + " on"); }

    MainPage* page = nullptr;
};

} // namespace gametest

/*
 * Drives drags through the game page with pointer events and checks both the outcome and what is
 * drawn on the way. A test picks a move from the current board, turns it into pointer offsets with
 * the fixture's helpers, and steps the virtual clock between press, move and release so the page
 * can react. The page's moveInfo tells whether a line is off its home: it is set during a drag and
 * during the glide back, and empty once the line rests. Refused, turned, late and cancelled drags
 * are each compared with a board copied beforehand.
 */
#include "GamePageTestSupport.h"

#include "game/rules/Drag.h"
#include "game/rules/MoveFinder.h"
#include "game/rules/Roll.h"
#include "game/rules/Scoring.h"

#include <cmath>

using data::GameConfig;

namespace {

using namespace gametest;
using game::rules::HintObj;

// Where the page's pause button stands.
constexpr engine::Vec2 PauseButton{420, 40};

// A roll of some row that makes no group, for a refused move.
std::optional<HintObj> refusedRowRoll(const Board& board) {
    // Tries short rolls from column 4 of each row, and takes the first whose scoring pass over the
    // rolled line finds no cells to clear. Scoring starts from the rolled line's own cells, which
    // is enough on a board that held no group before the roll.
    for (int row = 1; row <= game::rules::N; ++row) {
        const int no = game::rules::cellNumber(row, 4);
        for (int step : {1, -1, 2, -2}) {
            const auto rolled = game::rules::prepareAdjacent(board, no, Dir::R, step);
            const auto start = game::rules::startList(no, Dir::R);
            if (game::rules::scorePass({start.begin(), start.end()}, rolled.blocks).all.empty()) {
                return HintObj{Dir::R, step, no};
            }
        }
    }
    // Reached only if each roll tried would score, so callers must check the result before using
    // it.
    return std::nullopt;
}

// A drag on the game page as the player makes it: pointer presses, moves and releases at cells'
// drawn positions. The drag's arithmetic is tested in tests/rules/DragTest.cpp, the drawn line
// following the pointer frame by frame in a whole game in host/tests/DragFollowTest.cpp.
using PageDrag = GamePageTest;

TEST_F(PageDrag, AReleaseThatMakesNoGroupSoundsWrongAndGlidesBack) {
    stepSeconds(0.2);
    const Board before = page->getBlocks();
    const std::optional<HintObj> roll = refusedRowRoll(before);
    ASSERT_TRUE(roll.has_value());
    // The drag helper steps just one frame after the release, so the checks below see the start of
    // the glide and not its end.
    drag(roll->no, roll->dir, roll->step);
    EXPECT_EQ(sounds(GameConfig::WrongClip), 1);
    ASSERT_TRUE(page->moveInfo.has_value());
    EXPECT_TRUE(page->contRow1->visible());
    const float offset = std::abs(page->moveInfo->step);

    // A press while the line glides back is refused.
    const game::gelenSatis* grabbed = page->grab.get();
    // A cell other than the one dragged, so that a press wrongly accepted here would change the
    // page's grab.
    const engine::Vec2 other = cellCentre(roll->no == 1 ? 2 : 1);
    world->pointerPress(screenAt(other.x, other.y));
    step(3);
    world->pointerRelease(screenAt(other.x, other.y));
    step();
    EXPECT_EQ(page->grab.get(), grabbed);
    // The glide went on during the refused press, so the offset must have shrunk without being
    // reset.
    EXPECT_LT(std::abs(page->moveInfo->step), offset);

    settle(3);
    EXPECT_FALSE(page->moveInfo.has_value());
    EXPECT_FALSE(page->contRow1->visible());
    EXPECT_FALSE(page->contRow2->visible());
    EXPECT_EQ(page->getBlocks(), before);
    EXPECT_EQ(page->score(), 0);
    expectCellsMirrorTheTable();
}

TEST_F(PageDrag, APressAndReleaseWithoutMovingDoesNothing) {
    stepSeconds(0.2);
    const Board before = page->getBlocks();
    const engine::Vec2 at = cellCentre(25);
    tap(at.x, at.y);
    step(3);
    EXPECT_FALSE(page->busy());
    EXPECT_EQ(page->getBlocks(), before);
    EXPECT_EQ(sounds(GameConfig::WrongClip), 0);
}

// There is no waiting between the deal and the press: input must be taken at once. The pointer
// moves 60 pixels sideways, which is enough to bring up the row's moving copy.
TEST_F(PageDrag, APressRightAfterADealStillStartsADrag) {
    page->resetGame();
    const engine::Vec2 at = cellCentre(25);
    world->pointerPress(screenAt(at.x, at.y));
    step(3);
    world->pointerMove(screenAt(at.x + 60, at.y));
    step(6);
    EXPECT_TRUE(page->moveInfo.has_value());
    EXPECT_TRUE(page->contRow1->visible());
    world->pointerRelease(screenAt(at.x + 60, at.y));
    settle();
}

TEST_F(PageDrag, TurningTheDragToTheOtherAxisShowsTheLineThatWillRoll) {
    stepSeconds(0.2);
    const engine::Vec2 at = cellCentre(25);
    world->pointerPress(screenAt(at.x, at.y));
    step(3);
    world->pointerMove(screenAt(at.x + 50, at.y));
    step(6);
    ASSERT_TRUE(page->contRow1->visible());
    // The pointer is now 50 pixels across and 120 down from the press point, so the vertical
    // distance wins and the drag changes from row to column.
    world->pointerMove(screenAt(at.x + 50, at.y + 120));
    step(6);
    EXPECT_EQ(page->moveInfo->dir, Dir::C);
    EXPECT_TRUE(page->contCol1->visible());
    EXPECT_FALSE(page->contRow1->visible());
    // Cell 25 is the centre, row 4 and column 4. After the turn the cells of row 4 must be back in
    // view, while those of column 4 are hidden behind the moving column.
    EXPECT_TRUE(page->getRealBlock(4, 1)->visible());
    EXPECT_FALSE(page->getRealBlock(1, 4)->visible());
    world->pointerRelease(screenAt(at.x + 50, at.y + 120));
    settle();
}

TEST_F(PageDrag, AMoveReleasedAfterTheTimeRanOutDoesNotCount) {
    stepSeconds(0.2);
    const std::optional<HintObj> move = game::rules::getHint(page->getBlocks());
    ASSERT_TRUE(move.has_value());
    const engine::Vec2 from = cellCentre(move->no);
    // The finder's step is reduced to the shorter way round first. A row step of 5 becomes -2,
    // which gives an offset of -(66 * 2 - 20) = -112 pixels.
    const engine::Vec2 offset = dragOffset(move->dir, shortestRoll(move->step));
    world->pointerPress(screenAt(from.x, from.y));
    step(4);
    world->pointerMove(screenAt(from.x + offset.x, from.y + offset.y));
    // The line is held for 91 s, longer than the 90 s a level lasts, so time runs out with the
    // pointer still down.
    stepSeconds(91);
    ASSERT_NE(page->TimeOutWin_Object, nullptr);
    // Copied after the time-out and before the release, so the comparison isolates what the
    // release itself does.
    const Board before = page->getBlocks();
    world->pointerRelease(screenAt(from.x + offset.x, from.y + offset.y));
    stepSeconds(2);
    EXPECT_EQ(page->score(), 0);
    EXPECT_EQ(page->getBlocks(), before);
    EXPECT_FALSE(page->moveInfo.has_value());
}

// A press the system takes away (a phone's gesture, the notification shade) ends in a cancel,
// never in a release: nothing it started may be completed.
class CancelledPress : public GamePageTest {
  protected:
    void cancelAt(engine::Vec2 flash) {
        world->pointerInput(engine::PointerAction::Cancel, screenAt(flash.x, flash.y));
    }
};

TEST_F(CancelledPress, OfALineThatWouldScoreGlidesTheLineBackAndPlaysNothing) {
    stepSeconds(0.2);
    const Board before = page->getBlocks();
    const std::optional<HintObj> move = game::rules::getHint(before);
    ASSERT_TRUE(move.has_value());
    const engine::Vec2 from = cellCentre(move->no);
    const engine::Vec2 offset = dragOffset(move->dir, shortestRoll(move->step));
    const engine::Vec2 held{from.x + offset.x, from.y + offset.y};
    world->pointerPress(screenAt(from.x, from.y));
    step(4);
    world->pointerMove(screenAt(held.x, held.y));
    step(10);
    ASSERT_TRUE(page->moveInfo.has_value());
    const float shown = std::abs(page->moveInfo->step);
    ASSERT_GT(shown, 0);

    cancelAt(held);
    // Few enough frames that the glide is still under way: the offset has to be smaller than
    // before, but not yet zero.
    step(4);
    ASSERT_TRUE(page->moveInfo.has_value());
    EXPECT_LT(std::abs(page->moveInfo->step), shown) << "the line glides, it does not jump";
    EXPECT_GT(std::abs(page->moveInfo->step), 0);
    settle(3);
    EXPECT_FALSE(page->moveInfo.has_value());
    EXPECT_EQ(page->getBlocks(), before);
    EXPECT_EQ(page->score(), 0);
    EXPECT_EQ(sounds(GameConfig::WrongClip), 0);
    EXPECT_FALSE(page->contRow1->visible());
    EXPECT_FALSE(page->contCol1->visible());
    expectCellsMirrorTheTable();

    // A release that still arrives after the cancel finds nothing to complete.
    world->pointerRelease(screenAt(held.x, held.y));
    step(2);
    EXPECT_EQ(page->getBlocks(), before);
    EXPECT_FALSE(page->busy());

    // Playing the very same move shows that the cancel left no stale grab behind, and that it was
    // the cancel, not the move, that kept the score at zero.
    play(*move);
    settle();
    EXPECT_GT(page->score(), 0) << "the board takes the same move again";
}

TEST_F(CancelledPress, OfThePauseButtonIsNoClick) {
    stepSeconds(0.2);
    world->pointerPress(screenAt(PauseButton.x, PauseButton.y));
    step(2);
    cancelAt(PauseButton);
    stepSeconds(1);
    EXPECT_EQ(page->PausedWin_object, nullptr);
    EXPECT_FALSE(page->gamepause);

    tap(PauseButton.x, PauseButton.y);
    EXPECT_NE(page->PausedWin_object, nullptr) << "the button is not left locked or pressed";
}

} // namespace

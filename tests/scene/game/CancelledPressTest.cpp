/*
 * Sends a pointer cancel to the running game page in two situations: while a line is held at an
 * offset that would score, and while the pause button is down. Each test first lets the page run
 * for 0.2 s, presses, holds for some frames and cancels at the held point. It then checks that
 * nothing was completed, and repeats the same action with a proper release to show that the page
 * still accepts it.
 */
#include "GamePageTestSupport.h"

#include "game/rules/MoveFinder.h"

#include <cmath>

using data::GameConfig;

namespace {

using namespace gametest;
using game::rules::HintObj;

// Where the page's pause button stands.
constexpr engine::Vec2 PauseButton{420, 40};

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
    // Four frames catch the line in mid-glide, so its offset must lie strictly between zero and
    // the offset shown before the cancel.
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

    play(*move);
    settle();
    EXPECT_GT(page->score(), 0) << "the board takes the same move again";
}

TEST_F(CancelledPress, OfThePauseButtonIsNoClick) {
    stepSeconds(0.2);
    world->pointerPress(screenAt(PauseButton.x, PauseButton.y));
    step(2);
    cancelAt(PauseButton);
    // A full second outlasts the 0.5 s a button's answer may take, so a delayed click would show
    // up here as an open window.
    stepSeconds(1);
    EXPECT_EQ(page->PausedWin_object, nullptr);
    EXPECT_FALSE(page->gamepause);

    tap(PauseButton.x, PauseButton.y);
    EXPECT_NE(page->PausedWin_object, nullptr) << "the button is not left locked or pressed";
}

} // namespace

/*
 * Runs the whole game in process on a board that holds no move and checks that it recovers. The
 * test starts play, overwrites the page's blocks, then polls the JSON state until the window has
 * come and gone. The new board must differ and hold a move, while level and score match the state
 * taken before.
 */
#include "game/MainPage.h"
#include "game/rules/MoveFinder.h"
#include "host/tests/DriveProcess.h"
#include "tools/InProcessGame.h"

#include <gtest/gtest.h>

using nlohmann::json;

namespace {

namespace rules = game::rules;

// Diagonal stripes of five colours: no roll of any row or column lines up four.
constexpr const char* DeadBoard = R"(
    3451234
    4512345
    5123451
    1234512
    2345123
    3451234
    4512345)";

TEST(WholeGame, ADeadBoardIsRecoveredByANewDealAtTheSameLevel) {
    const auto dead = rules::Board::fromText(DeadBoard);
    ASSERT_TRUE(dead);
    ASSERT_FALSE(rules::getHint(*dead)) << "the test board must hold no move";

    const testsupport::ScratchFolder folder("deadboard");

    orbtangle::InProcessGame game(folder, 21);
    game.step(60);
    ASSERT_EQ(game.send({{"cmd", "tap"}, {"name", "PlayButton"}})["ok"], true);
    game.step(120);
    game::MainPage* page = game.page();
    ASSERT_TRUE(page);
    // Cell numbers run from 1 to CellCount inclusive, on the page as on the rules' board.
    for (int no = 1; no <= rules::CellCount; ++no) {
        page->setBlock(no, dead->face(no));
    }
    const json before = game.send({{"cmd", "state"}});

    // The window must have been seen before the loop may stop, since no open window is also the
    // picture before it appears.
    bool sawWindow = false;
    json after;
    for (int i = 0; i < 120; ++i) {
        game.step(5);
        after = game.send({{"cmd", "state"}});
        const auto& open = after["windows"];
        sawWindow = sawWindow || std::find(open.begin(), open.end(), "Nomorewin") != open.end();
        if (sawWindow && open.empty() && !after["game"]["gamepause"].get<bool>()) {
            break;
        }
    }
    EXPECT_TRUE(sawWindow);
    rules::Board dealt;
    dealt.faces = after["game"]["board"].get<std::array<int, rules::CellCount>>();
    EXPECT_NE(dealt, *dead);
    EXPECT_TRUE(rules::getHint(dealt)) << dealt.toText();
    EXPECT_EQ(after["game"]["level"], before["game"]["level"]);
    EXPECT_EQ(after["game"]["score"], before["game"]["score"]);
    EXPECT_FALSE(after["game"]["gamepause"].get<bool>());
}

} // namespace

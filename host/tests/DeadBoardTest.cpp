#include "engine/headless/HeadlessBackend.h"
#include "game/MainPage.h"
#include "game/rules/MoveFinder.h"
#include "host/GameRuntime.h"
#include "host/tests/DriveProcess.h"
#include "tools/DriveSession.h"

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

// The game in this process, driven through the same protocol, so that the test can hand the
// game page a board that no deal would give.
class InProcessGame {
  public:
    InProcessGame() : runtime(options(), presenter), backend(runtime.world(), {}), drive(runtime, backend) {}

    json send(const json& command) { return json::parse(drive.answer(command.dump())); }
    game::MainPage* page() { return orbtangle::GameStateReader(runtime.world()).gamePage(); }
    void step(long long frames) { send({{"cmd", "step"}, {"frames", frames}}); }

  private:
    static orbtangle::HostOptions options() {
        orbtangle::HostOptions o;
        o.headless = true;
        o.dataDir = orbtangle::testing::freshFolder("deadboard");
        o.seed = 21;
        orbtangle::prepareProcess(o);
        return o;
    }

    orbtangle::LoggingPresenter presenter;
    orbtangle::GameRuntime runtime;
    engine::HeadlessBackend backend;
    orbtangle::DriveSession drive;
};

TEST(WholeGame, ADeadBoardIsRecoveredByANewDealAtTheSameLevel) {
    const auto dead = rules::Board::fromText(DeadBoard);
    ASSERT_TRUE(dead);
    ASSERT_FALSE(rules::getHint(*dead)) << "the test board must hold no move";

    InProcessGame game;
    game.step(60);
    ASSERT_EQ(game.send({{"cmd", "tap"}, {"name", "PlayButton"}})["ok"], true);
    game.step(120);
    game::MainPage* page = game.page();
    ASSERT_TRUE(page);
    for (int no = 1; no <= rules::CellCount; ++no) {
        page->setBlock(no, dead->face(no));
    }
    // What the move search concludes on that board.
    page->movable = false;
    const json before = game.send({{"cmd", "state"}});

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

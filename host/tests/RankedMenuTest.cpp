// The menu's part of ranked games against a real server: the seed asked for ahead, and the
// Daily button pressed where it is drawn.
#include "host/GameStateReader.h"
#include "host/tests/RankedServer.h"
#include "tests/support/ScratchFolder.h"
#include "tools/InProcessGame.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

using nlohmann::json;

namespace orbtangle {
namespace {

using ::testing::ElementsAre;
using ::testing::SizeIs;

constexpr long long Second = 60;

class RankedMenuTest : public ::testing::Test {
  protected:
    // Frames, with real time for the transfers, until `done` holds (a guard against a hang only).
    bool stepUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 2000 && !done(); ++i) {
            game.step(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }
    json state() { return game.send({{"cmd", "state"}}); }
    void pressWhereDrawn(const std::string& control) {
        const auto at = GameStateReader(game.world()).controlCentre(control);
        ASSERT_TRUE(at) << control;
        game.send({{"cmd", "press"}, {"x", at->x}, {"y", at->y}});
        game.step(1);
        game.send({{"cmd", "release"}});
        game.step(1);
    }
    void onTheMenu() {
        ASSERT_TRUE(stepUntil([&] { return state()["page"] == "MenuPage"; }));
        game.step(Second);
    }

    testing::RankedServer server;
    testsupport::ScratchFolder folder{"ranked-menu"};
    InProcessGame game{folder, 7, HostSettings{.server = server.address(), .files = {}, .serverPort = {}}};
};

TEST_F(RankedMenuTest, TheMenuAsksForTheNextGamesSeedAhead) {
    onTheMenu();
    ASSERT_TRUE(stepUntil([&] { return !server.seen("synctype=seed").empty(); }));
    const auto asked = server.seen("synctype=seed");
    ASSERT_THAT(asked, SizeIs(1));
    EXPECT_EQ(asked[0].find("daily"), std::string::npos);
}

TEST_F(RankedMenuTest, DailyPlaysTheDaysDealOnceItsSeedComes) {
    server.answer("daily", R"({"state":"success","token":"v1.88.1.2027-01-03.cd","seed":"88","issued":1,)"
                           R"("day":"2027-01-03","ranked":true,"streak":1})");
    onTheMenu();
    pressWhereDrawn("DailyButton");
    ASSERT_TRUE(stepUntil([&] { return state()["page"] == "MainPage"; })) << state().dump();
    EXPECT_THAT(server.seen("daily=1"), SizeIs(1));
    const json now = state();
    // The game page takes the day's game as it starts; until then it waits in nextGame.
    if (now.contains("nextGame")) {
        EXPECT_EQ(now["nextGame"]["kind"], "daily");
        EXPECT_EQ(now["nextGame"]["seed"], "88");
        EXPECT_EQ(now["nextGame"]["ranked"], true);
    } else {
        EXPECT_EQ(now["gameRanked"], true);
    }
}

TEST_F(RankedMenuTest, TheDaysSecondAttemptIsPlayedUnranked) {
    server.answer(
        "daily",
        R"({"state":"success","seed":"88","issued":1,"day":"2027-01-03","ranked":false,"streak":1})");
    onTheMenu();
    pressWhereDrawn("DailyButton");
    ASSERT_TRUE(stepUntil([&] { return state()["page"] == "MainPage"; })) << state().dump();
    const json now = state();
    if (now.contains("nextGame")) {
        EXPECT_EQ(now["nextGame"]["kind"], "daily");
        EXPECT_EQ(now["nextGame"]["seed"], "88");
        EXPECT_EQ(now["nextGame"]["ranked"], false);
    }
    EXPECT_EQ(now["gameRanked"], false);
}

} // namespace
} // namespace orbtangle

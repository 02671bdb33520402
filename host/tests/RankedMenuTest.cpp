// The menu's part of ranked games against a real server: the seed asked for ahead, and the
// Daily button pressed where it is drawn.
#include "data/GameData.h"
#include "game/rules/Replay.h"
#include "host/GameStateReader.h"
#include "host/LeaderboardOverlay.h"
#include "host/ServerRanking.h"
#include "host/tests/RankedServer.h"
#include "net/PhoneInterface.h"
#include "tests/support/ScratchFolder.h"
#include "tools/Bot.h"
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

// One second of play, counted in frames.
constexpr long long Second = 60;

class RankedMenuTest : public ::testing::Test {
  protected:
    // Frames, with real time for the transfers, until `done` holds (a guard against a hang only).
    bool stepUntil(const std::function<bool()>& done) {
        // At most 2000 frames with 2 ms of sleep each, so a condition that never holds costs some
        // seconds and then fails the test. The condition is asked once more after the loop to
        // count the last frame.
        for (int i = 0; i < 2000 && !done(); ++i) {
            game.step(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }
    json state() { return game.send({{"cmd", "state"}}); }
    void pressWhereDrawn(const std::string& control) {
        // Empty when the control is not on show. The ASSERT leaves only this helper, so the
        // calling test goes on after the failure.
        const auto at = GameStateReader(game.world()).controlCentre(control);
        ASSERT_TRUE(at) << control;
        game.send({{"cmd", "press"}, {"x", at->x}, {"y", at->y}});
        // A frame runs between press and release, so the game sees the button held before it is
        // let go.
        game.step(1);
        game.send({{"cmd", "release"}});
        game.step(1);
    }
    // The game page has begun its game (it takes the game data's next game as it does).
    bool gameBegun() {
        const json now = state();
        // The order of these checks matters: indexing a const json by a key it lacks is not
        // allowed, so "game" must be known to exist before its level is read.
        return now["page"] == "MainPage" && now.contains("game") && now["game"]["level"] >= 1 &&
               !now.contains("nextGame");
    }
    void onTheMenu() {
        ASSERT_TRUE(stepUntil([&] { return state()["page"] == "MenuPage"; }));
        // One more second of frames on the menu before the test goes on.
        game.step(Second);
    }

    // The order of these members counts. The game takes the server's address and the folder when
    // it is built, and as members are destroyed in reverse, both outlast it.
    testing::RankedServer server;
    testsupport::ScratchFolder folder{"ranked-menu"};
    InProcessGame game{folder, 7, HostSettings{.server = server.address(), .files = {}, .serverPort = {}}};
};

// The first transfer opens the network library, too slow for the menu's first frame.
TEST_F(RankedMenuTest, TheSeedIsAskedForOnceTheMenusFirstFrameIsDrawn) {
    const auto exchanges = [] {
        const auto* client =
            dynamic_cast<const net::PhoneInterface*>(data::GameData::getInstance().GameInterface());
        // The -1 makes the check for 0 fail when the interface is of another type, instead of
        // letting it pass unnoticed.
        return client ? client->pendingExchanges() : -1;
    };
    // Stops at the first frame that shows the menu, with none run after it, so the count below is
    // taken before the menu's next frame can ask for anything.
    for (int frame = 0; frame < 100 && state()["page"] != "MenuPage"; ++frame) {
        game.step(1);
    }
    ASSERT_EQ(state()["page"], "MenuPage");
    EXPECT_EQ(exchanges(), 0) << "asked for while the menu's first frame was made";
    // The next frames ask; a loopback answer may come back within them.
    EXPECT_TRUE(stepUntil([&] { return !server.seen("synctype=seed").empty(); }));
}

TEST_F(RankedMenuTest, TheMenuAsksForTheNextGamesSeedAhead) {
    onTheMenu();
    ASSERT_TRUE(stepUntil([&] { return !server.seen("synctype=seed").empty(); }));
    const auto asked = server.seen("synctype=seed");
    // Exactly one request by now, and the next line makes sure it is for an ordinary game, not for
    // the day's.
    ASSERT_THAT(asked, SizeIs(1));
    EXPECT_EQ(asked[0].find("daily"), std::string::npos);
}

TEST_F(RankedMenuTest, DailyPlaysTheDaysDealOnceItsSeedComes) {
    // The seed is sent as text, and the state gives it back as text, hence "88" in quotes below.
    server.answer("daily", R"({"state":"success","token":"v1.88.1.2027-01-03.cd","seed":"88","issued":1,)"
                           R"("day":"2027-01-03","ranked":true,"streak":1})");
    onTheMenu();
    pressWhereDrawn("DailyButton");
    ASSERT_TRUE(stepUntil([&] { return gameBegun(); })) << state().dump();
    // One press must ask for the day's seed once, however many frames the answer takes.
    EXPECT_THAT(server.seen("daily=1"), SizeIs(1));
    const json now = state();
    EXPECT_FALSE(now.contains("nextGame"));
    EXPECT_EQ(now["game"]["seed"], "88");
    EXPECT_EQ(now["gameRanked"], true);
}

TEST_F(RankedMenuTest, TheDaysSecondAttemptIsPlayedUnranked) {
    // This answer has no token and says that it is not ranked. The deal is still the day's, so the
    // seed must be 88 as before.
    server.answer(
        "daily",
        R"({"state":"success","seed":"88","issued":1,"day":"2027-01-03","ranked":false,"streak":1})");
    onTheMenu();
    pressWhereDrawn("DailyButton");
    ASSERT_TRUE(stepUntil([&] { return gameBegun(); })) << state().dump();
    const json now = state();
    EXPECT_EQ(now["game"]["seed"], "88");
    EXPECT_EQ(now["gameRanked"], false);
}

TEST_F(RankedMenuTest, TheDailyTabShowsTheDaysBoardWithThePlayersStreak) {
    // Answers the board opened first. The longer request set up below, with the day in it, is for
    // the daily tab and names another player, so the rows show which board has come.
    server.answer("/leaderboard",
                  R"({"entries":[{"rank":1,"name":"Ada","score":900,"you":false,"replay":"r1"}]})");
    onTheMenu();
    // The device's id is the game's once it has started.
    server.answer("/leaderboard?appId=53&limit=10&around=" + data::GameData::getInstance().Phone_UUID +
                      "&day=" + utcDay(std::chrono::system_clock::now()),
                  R"({"entries":[{"rank":1,"name":"Bo","score":700,"you":true}],"day":"x","streak":4})");
    pressWhereDrawn("RankBtn");
    ASSERT_TRUE(stepUntil([&] {
        return state()["leaderboard"].size() == 1 && state()["leaderboard"][0]["name"] == "Ada";
    })) << state().dump()
        << server.seen("leaderboard").size();
    game.step(Second / 2);
    // Remembered while the button is there, since its place can no longer be looked up once the
    // daily board is shown.
    const auto watchAt = GameStateReader(game.world()).controlCentre("Watch");
    ASSERT_TRUE(watchAt);
    pressWhereDrawn("DailyTab");
    ASSERT_TRUE(stepUntil([&] { return state()["leaderboard"][0]["name"] == "Bo"; }))
        << state().dump() << ::testing::PrintToString(server.seen("leaderboard"));
    // Taken before the press below, so the checks on it describe the daily board as it was opened.
    const json now = state();
    EXPECT_EQ(now["leaderboardBoard"], "daily");
    EXPECT_EQ(now["leaderboardStreak"], "Your streak: 4 days");
    // The day's rows keep no replay: nothing to watch stays where the other board's button was.
    EXPECT_FALSE(GameStateReader(game.world()).controlCentre("Watch"));
    // Pressed by position, because pressWhereDrawn would fail on a control that is not drawn.
    game.send({{"cmd", "press"}, {"x", watchAt->x}, {"y", watchAt->y}});
    game.step(1);
    game.send({{"cmd", "release"}});
    game.step(Second);
    EXPECT_TRUE(server.seen("/replay").empty()) << ::testing::PrintToString(server.seen("/replay"));
    // Over the menu no game is under way to be ranked or not.
    EXPECT_EQ(now["leaderboardNotice"], "");
}

TEST_F(RankedMenuTest, AReplayTheServerDoesNotHaveLeavesTheBoardOpenWithAWord) {
    // The row offers a replay with the id "gone", for which this test sets up no answer.
    server.answer("/leaderboard",
                  R"({"entries":[{"rank":1,"name":"Ada","score":900,"you":false,"replay":"gone"}]})");
    onTheMenu();
    pressWhereDrawn("RankBtn");
    // Until the rows arrive, indexing this temporary json just yields null, which differs from
    // "Ada", so the wait goes on without an error.
    ASSERT_TRUE(stepUntil([&] { return state()["leaderboard"][0]["name"] == "Ada"; }));
    pressWhereDrawn("Watch");
    ASSERT_TRUE(stepUntil([&] { return state()["leaderboardNotice"] != ""; }));
    EXPECT_EQ(state()["leaderboardNotice"], LeaderboardOverlay::NoReplay);
    // The replay was asked for once, and the page is still the menu, so the failed request has not
    // begun a replay.
    EXPECT_THAT(server.seen("/replay?id=gone"), SizeIs(1));
    EXPECT_EQ(state()["page"], "MenuPage");
}

TEST_F(RankedMenuTest, AnUnrankedGameSaysSoOnTheBoardWhichOffersNoReplayToLeaveItFor) {
    // The request for an ordinary seed is answered with an error, so no seed can be waiting when
    // Play is pressed.
    server.answer("free", R"({"state":"error","error_type":7,"error":"store unavailable"})");
    server.answer("/leaderboard",
                  R"({"entries":[{"rank":1,"name":"Ada","score":900,"you":false,"replay":"r1"}]})");
    onTheMenu();
    pressWhereDrawn("PlayButton");
    ASSERT_TRUE(stepUntil([&] { return state()["page"] == "MainPage"; }));
    game.step(2 * Second);
    // No seed had come before Play: the game is played, not ranked.
    ASSERT_EQ(state()["gameRanked"], false);
    // Here the board is opened from the pause menu, with a game under way, which is what gives the
    // notice something to say.
    pressWhereDrawn("PausedButton");
    game.step(Second);
    pressWhereDrawn("Rank");
    ASSERT_TRUE(stepUntil([&] { return state()["leaderboard"][0]["name"] == "Ada"; }));
    EXPECT_EQ(state()["leaderboardNotice"], LeaderboardOverlay::NotRanked);
    EXPECT_FALSE(GameStateReader(game.world()).controlCentre("Watch"));
}

// The value of a form field as sent (percent-encoding aside, which tokens and hex never need).
std::string formField(const std::string& body, const std::string& name) {
    // The leading ampersand makes the whole field name match, not the end of a longer one. A field
    // at the very start of the body is therefore not found.
    const std::size_t at = body.find("&" + name + "=");
    if (at == std::string::npos) {
        return "";
    }
    // The 2 covers the ampersand and the equals sign. In "a=1&token=x&b=2" the match for token is
    // at 3, so the value starts at 3 + 5 + 2 = 10.
    const std::size_t from = at + name.size() + 2;
    // For the last field find gives npos, and the length that results is still more than what is
    // left, so substr stops at the end of the body.
    return body.substr(from, body.find('&', from) - from);
}

TEST_F(RankedMenuTest, AGamePlayedFromTheServersSeedGoesToItWithItsTokenAndReplay) {
    onTheMenu();
    // Play may be pressed only once the seed is there; pressed earlier, the game could begin
    // unranked.
    ASSERT_TRUE(stepUntil([&] { return state()["seedAhead"] == true; }));
    pressWhereDrawn("PlayButton");
    ASSERT_TRUE(stepUntil([&] { return gameBegun(); }));
    EXPECT_EQ(state()["gameRanked"], true);
    // The seed must be the one in the server's answer. The token checked below belongs to the same
    // answer.
    EXPECT_EQ(state()["game"]["seed"], "5");
    // The bot scores for a while, then the player leaves the game for the menu.
    AutoplayBot& bot = game.world().create("Autoplay").addComponent<AutoplayBot>();
    game.step(8 * Second);
    ASSERT_GT(bot.moves(), 0);
    // With the bot gone no more moves are made, and three seconds let the last ones settle. The
    // score read next is then the one the game ends with.
    bot.sceneObject().destroy();
    game.step(3 * Second);
    const json played = state();
    pressWhereDrawn("PausedButton");
    game.step(Second);
    pressWhereDrawn("Menu");
    // Leaving for the menu is what sends the game, so the request is waited for only after that
    // press.
    ASSERT_TRUE(stepUntil([&] { return !server.seen("synctype=ranked").empty(); })) << state().dump();

    const auto sent = server.seen("synctype=ranked");
    ASSERT_THAT(sent, SizeIs(1));
    EXPECT_EQ(formField(sent[0], "token"), "v1.5.1.-.aa");
    // The replay travels as hex. It is turned back into bytes, decoded and played again by the
    // rules alone.
    const auto bytes = game::rules::bytesOfHex(formField(sent[0], "replay"));
    ASSERT_TRUE(bytes);
    const auto replay = game::rules::decodeReplay(*bytes);
    ASSERT_TRUE(replay);
    EXPECT_EQ(replay->seed, 5u);
    const game::rules::ReplayOutcome outcome = game::rules::playReplay(*replay);
    ASSERT_TRUE(outcome.valid) << outcome.why;
    EXPECT_GT(outcome.score, 0);
    // The score and level sent must be those the replay leads to, and the score must also match
    // what the page's game had before it was left.
    EXPECT_EQ(formField(sent[0], "score"), std::to_string(outcome.score));
    EXPECT_EQ(formField(sent[0], "level"), std::to_string(outcome.level));
    EXPECT_EQ(played["game"]["score"], outcome.score);
}

} // namespace
} // namespace orbtangle

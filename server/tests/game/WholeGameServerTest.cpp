#include "host/tests/DriveProcess.h"
#include "server/Records.h"
#include "server/tests/BotGames.h"
#include "server/tests/ServerTestSupport.h"

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

namespace servertest {
namespace {

using nlohmann::json;
using orbtangle::testing::DriveProcess;
using testsupport::ScratchFolder;

// Durations are counted in frames, 60 to the second, so LevelFrames is 95 * 60 = 5700.
constexpr long long Second = 60;
constexpr long long LevelFrames = 95 * Second;

// Steps the game a frame at a time, with real pauses for its transfers, until `done` holds.
bool stepUntil(DriveProcess& game, const std::function<bool()>& done) {
    // Up to 2000 rounds with a pause of at least 5 ms each, so a condition that never holds takes
    // 10 seconds or more to give up.
    for (int i = 0; i < 2000; ++i) {
        if (done()) {
            return true;
        }
        game.step(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The last round stepped the game after its check, so the condition gets one more try.
    return done();
}

json prefs(DriveProcess& game) {
    return game.send({{"cmd", "prefs"}})["prefs"];
}

// A key that is missing or not an integer reads as 0, so polling can begin before the game has
// written it. Callers therefore wait for a value other than 0.
int storedInt(DriveProcess& game, const std::string& key) {
    const json values = prefs(game);
    return values.contains(key) && values[key].is_number_integer() ? values[key].get<int>() : 0;
}

json ranking(int port, int limit = 10) {
    return request(port, "GET", "/leaderboard?appId=53&limit=" + std::to_string(limit)).json()["entries"];
}

class WholeGameTest : public ::testing::Test {
  protected:
    WholeGameTest() : store(Backend::Sqlite), clock(store), server(store, clock.serverArgs()) {}

    DriveProcess play(const std::filesystem::path& folder, const std::string& seed) {
        return DriveProcess(folder, {"--seed", seed, "--server-port", std::to_string(server.port()),
                                     "--files", server.url("/files/")});
    }
    // A first start, registered by its progress request and holding the seed the server gave it
    // for its next game, up to the level-cleared window of its first level. Returns the best,
    // not uploaded yet.
    static int passFirstLevel(DriveProcess& game) {
        EXPECT_TRUE(stepUntil(game, [&] { return storedInt(game, "activate") == 1; })) << "never registered";
        game.stepUntil("MenuPage", {}, 10 * Second);
        EXPECT_TRUE(stepUntil(game, [&] { return game.state().value("seedAhead", false); })) << "no seed";
        EXPECT_EQ(game.tap("PlayButton")["ok"], true);
        game.stepUntil("MainPage", {}, 10 * Second);
        EXPECT_EQ(game.state().value("gameRanked", false), true);
        EXPECT_TRUE(game.passLevel(LevelFrames));
        game.stepUntil("MainPage", {"LevelChear"}, 5 * Second);
        const int best = storedInt(game, "HIGHSCORES_0");
        EXPECT_GT(best, 0);
        return best;
    }
    // From the level-cleared window into the next level, and out of the game to the menu: the
    // game ends there and goes to the server, which ranks it once it has played it again. The
    // server's clock moves on first by the game time the headless game played in moments.
    void leaveForTheMenu(DriveProcess& game) {
        clock.set(TestClock::Noon + 3600);
        EXPECT_EQ(game.tap("Next")["ok"], true);
        game.stepUntil("MainPage", {}, 5 * Second);
        EXPECT_EQ(game.tap("PausedButton")["ok"], true);
        game.step(Second);
        EXPECT_EQ(game.tap("Menu")["ok"], true);
    }
    // A player whose ranked games the store holds, as the server's own records write them.
    void rankedPlayer(const std::string& phoneId, std::int64_t best, const std::string& name) {
        const auto db = store.open();
        orbtangle::server::Records records(*db);
        records.registerDevice({53, phoneId, "android", name, "1x2"}, 0);
        records.saveVerifiedGame({.id = phoneId + "-game",
                                  .appId = 53,
                                  .phoneId = phoneId,
                                  .tokenMac = phoneId + "-mac",
                                  .day = {},
                                  .score = best,
                                  .level = 9,
                                  .playedMs = 0,
                                  .replayHex = "00",
                                  .today = 0});
    }
    // One level passed and the game left: ranked. Returns the best, the ranked game's score.
    int playOneLevel(const std::filesystem::path& folder, const std::string& seed) {
        DriveProcess game = play(folder, seed);
        const int best = passFirstLevel(game);
        const std::size_t before = ranking(server.port()).size();
        leaveForTheMenu(game);
        EXPECT_TRUE(stepUntil(game, [&] { return ranking(server.port()).size() > before; }))
            << "never ranked";
        EXPECT_EQ(game.quit(), 0);
        clock.set(TestClock::Noon);
        return best;
    }

    TestStore store;
    TestClock clock;
    ServerProcess server;
};

// Two whole games in drive mode, each ranked by the server with exactly the game's score.
TEST_F(WholeGameTest, TwoDevicesRankInOrderAndAReinstallGetsItsBestBack) {
    const ScratchFolder first("server-first");
    const ScratchFolder second("server-second");
    const int firstBest = playOneLevel(first, "11");
    const int secondBest = playOneLevel(second, "5");

    const json entries = ranking(server.port());
    ASSERT_EQ(entries.size(), 2u) << entries.dump();
    EXPECT_EQ(entries[0]["score"], std::max(firstBest, secondBest));
    EXPECT_EQ(entries[1]["score"], std::min(firstBest, secondBest));
    EXPECT_EQ(entries[0]["rank"], 1);
    EXPECT_EQ(entries[1]["rank"], firstBest == secondBest ? 1 : 2);

    // The first device again, with nothing but its device id: its best comes back from the
    // server, and the ranking it shows marks its own row.
    const ScratchFolder reinstalled("server-reinstalled");
    std::filesystem::copy_file(first / "device-id", reinstalled / "device-id");
    DriveProcess game = play(reinstalled, "7");
    EXPECT_TRUE(stepUntil(game, [&] { return storedInt(game, "HIGHSCORES_0") == firstBest; }))
        << prefs(game).dump();
    game.stepUntil("MenuPage", {}, 10 * Second);
    ASSERT_EQ(game.tap("RankBtn")["ok"], true);
    // The overlay's rows: the whole ranking, this device marked, each game's replay to watch.
    const json expected = json::array({{{"rank", entries[0]["rank"]},
                                        {"name", "Player"},
                                        {"score", std::max(firstBest, secondBest)},
                                        {"you", firstBest >= secondBest},
                                        {"replay", entries[0]["replay"]}},
                                       {{"rank", entries[1]["rank"]},
                                        {"name", "Player"},
                                        {"score", std::min(firstBest, secondBest)},
                                        {"you", firstBest < secondBest},
                                        {"replay", entries[1]["replay"]}}});
    json shown;
    EXPECT_TRUE(stepUntil(game, [&] {
        shown = game.state().value("leaderboard", json());
        return shown == expected;
    })) << shown.dump();
    EXPECT_EQ(game.quit(), 0);
}

// Twelve players ahead, then this device: its best, not uploaded yet, already stands at the rank
// the server gives it, below the top ten; a name given on the overlay reaches the server with the
// upload, and the overlay asks again once the server has acknowledged it.
TEST_F(WholeGameTest, ThePlayersRowFollowsTheTopTenWithItsNewestBestAndTheNameItWasGiven) {
    for (int i = 1; i <= 12; ++i) {
        rankedPlayer("ahead-" + std::to_string(i), 100000 - i, "P" + std::to_string(i));
    }
    const ScratchFolder folder("server-name");
    DriveProcess game = play(folder, "11");
    const int best = passFirstLevel(game);
    ASSERT_GT(best, 0);

    game.step(Second / 2);
    ASSERT_EQ(game.tap("Rank")["ok"], true);
    json rows;
    ASSERT_TRUE(stepUntil(game, [&] {
        rows = game.state().value("leaderboard", json());
        return rows.size() == 11;
    })) << rows.dump();
    EXPECT_EQ(rows[9]["rank"], 10);
    EXPECT_EQ(rows[10], (json{{"rank", 13}, {"name", "You"}, {"score", best}, {"you", true}}));

    ASSERT_EQ(game.tap("Name")["ok"], true);
    game.step(1);
    ASSERT_EQ(game.send({{"cmd", "text"}, {"text", "Tom & O'Neil"}})["ok"], true);
    game.send({{"cmd", "key"}, {"key", "Enter"}});
    game.step(1);
    EXPECT_EQ(game.state()["leaderboard"][10]["name"], "Tom & O'Neil");

    // A player who passes everyone meanwhile shows once the overlay asks again, after the upload.
    rankedPlayer("leader", 200000, "Lead");
    game.send({{"cmd", "focus"}, {"value", false}});
    EXPECT_TRUE(stepUntil(game, [&] {
        rows = game.state().value("leaderboard", json());
        return rows.size() == 11 && rows[0]["name"] == "Lead";
    })) << rows.dump();
    EXPECT_EQ(rows[10], (json{{"rank", 14}, {"name", "Tom & O'Neil"}, {"score", best}, {"you", true}}));

    // The game itself ranks once it is over, under the name it was given.
    game.send({{"cmd", "focus"}, {"value", true}});
    game.send({{"cmd", "key"}, {"key", "Escape"}});
    game.step(Second / 2);
    leaveForTheMenu(game);
    EXPECT_TRUE(stepUntil(game, [&] { return ranking(server.port(), 20).size() == 14; })) << "never ranked";
    const json entries = ranking(server.port(), 20);
    ASSERT_EQ(entries.size(), 14u);
    EXPECT_EQ(entries[13]["name"], "Tom & O'Neil");
    const std::string page = request(server.port(), "GET", "/leaderboard.html?limit=20").body;
    EXPECT_NE(page.find("Tom &amp; O&#39;Neil"), std::string::npos) << page;
    EXPECT_EQ(page.find("Tom & O'Neil"), std::string::npos);
    EXPECT_EQ(game.quit(), 0);
}

} // namespace
} // namespace servertest

/*
 * Plays the whole game in its own process against a server process and checks that a best score
 * reaches the ranking and comes back on a new installation. playOneLevel() takes one device from
 * its first start to its upload. The test does this for two devices, compares the server's
 * ranking, then starts a third folder that holds just the first device's id. Everything is
 * observed from outside, through the game's preferences and state and through the server's
 * leaderboard.
 */
#include "host/tests/DriveProcess.h"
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

json ranking(int port) {
    return request(port, "GET", "/leaderboard?appId=53").json()["entries"];
}

class WholeGameTest : public ::testing::Test {
  protected:
    WholeGameTest() : store(Backend::Sqlite), server(store) {}

    // The folder carries what a device keeps between starts, such as its device-id, so a new
    // folder is a new device.
    DriveProcess play(const std::filesystem::path& folder, const std::string& seed) {
        return DriveProcess(folder, {"--seed", seed, "--server-port", std::to_string(server.port()),
                                     "--files", server.url("/files/")});
    }
    // A first start: registered by its progress request, one level passed, the best uploaded
    // when the window loses focus. Returns the best.
    int playOneLevel(const std::filesystem::path& folder, const std::string& seed) {
        DriveProcess game = play(folder, seed);
        // Registration needs a reply from the server, so this wait uses the function above with
        // its real pauses. The waits for pages go through the game process and are limited in
        // frames.
        EXPECT_TRUE(stepUntil(game, [&] { return storedInt(game, "activate") == 1; })) << "never registered";
        game.stepUntil("MenuPage", {}, 10 * Second);
        EXPECT_EQ(game.tap("PlayButton")["ok"], true);
        game.stepUntil("MainPage", {}, 10 * Second);
        EXPECT_TRUE(game.passLevel(LevelFrames));
        game.stepUntil("MainPage", {"LevelChear"}, 5 * Second);
        const int best = storedInt(game, "HIGHSCORES_0");
        EXPECT_GT(best, 0);
        // Counted before the focus is lost, since that sets off the upload. One more row means
        // that this device has arrived, which holds only for a folder whose device is not ranked
        // yet.
        const std::size_t before = ranking(server.port()).size();
        game.send({{"cmd", "focus"}, {"value", false}});
        EXPECT_TRUE(stepUntil(game, [&] { return ranking(server.port()).size() > before; }))
            << "never uploaded";
        EXPECT_EQ(game.quit(), 0);
        return best;
    }

    // The server is built from the store, so the store has to be declared first.
    TestStore store;
    ServerProcess server;
};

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
    // Equal bests share rank 1; otherwise the second row has rank 2.
    EXPECT_EQ(entries[1]["rank"], firstBest == secondBest ? 1 : 2);

    // The first device again, with nothing but its device id: its best comes back from the
    // server, and the ranking it shows marks its own row.
    const ScratchFolder reinstalled("server-reinstalled");
    // The preferences are left behind, so a best score that appears in this folder can only have
    // come from the server.
    std::filesystem::copy_file(first / "device-id", reinstalled / "device-id");
    DriveProcess game = play(reinstalled, "7");
    EXPECT_TRUE(stepUntil(game, [&] { return storedInt(game, "HIGHSCORES_0") == firstBest; }))
        << prefs(game).dump();
    game.stepUntil("MenuPage", {}, 10 * Second);
    ASSERT_EQ(game.tap("RankBtn")["ok"], true);
    // The overlay's rows: the whole ranking, this device marked.
    const json expected = json::array({{{"rank", entries[0]["rank"]},
                                        {"name", "Player"},
                                        {"score", std::max(firstBest, secondBest)},
                                        {"you", firstBest >= secondBest}},
                                       {{"rank", entries[1]["rank"]},
                                        {"name", "Player"},
                                        {"score", std::min(firstBest, secondBest)},
                                        {"you", firstBest < secondBest}}});
    // Declared outside the lambda so that a failure prints the rows last seen. A state without a
    // leaderboard gives null, which does not match and keeps the wait going.
    json shown;
    EXPECT_TRUE(stepUntil(game, [&] {
        shown = game.state().value("leaderboard", json());
        return shown == expected;
    })) << shown.dump();
    EXPECT_EQ(game.quit(), 0);
}

} // namespace
} // namespace servertest

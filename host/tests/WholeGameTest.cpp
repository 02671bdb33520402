#include "engine/io/Files.h"
#include "engine/io/Http.h"
#include "host/tests/DriveProcess.h"
#include "tests/engine/io/Fixtures.h"
#include "tests/engine/io/TestHttpServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using nlohmann::json;
using orbtangle::testing::DriveProcess;
using testsupport::ScratchFolder;

namespace {

// Counted in frames, as step and stepUntil take them: 10 * Second is 600 frames, and LevelFrames
// comes to 5700.
constexpr long long Second = 60;
// A level lasts 90 seconds of play; a little more covers the windows' animations.
constexpr long long LevelFrames = 95 * Second;

// An element that is not a string compares unequal instead of failing, and a null list holds
// nothing.
bool holds(const json& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

// The checks here are EXPECT because ASSERT needs a function returning void. A missing menu is
// therefore recorded but does not stop the caller, which gets whatever state the last wait ended
// in.
json onGamePage(DriveProcess& game) {
    const json menu = game.stepUntil("MenuPage", {}, 10 * Second);
    EXPECT_EQ(menu["page"], "MenuPage");
    EXPECT_EQ(game.tap("PlayButton")["ok"], true);
    return game.stepUntil("MainPage", {}, 10 * Second);
}

TEST(WholeGame, TheBotPassesLevelOneAndNextLevelStartsLevelTwo) {
    const ScratchFolder folder("pass");
    DriveProcess game(folder, {"--seed", "11"});
    const json start = onGamePage(game);
    ASSERT_EQ(start["page"], "MainPage");
    EXPECT_EQ(start["game"]["level"], 1);
    EXPECT_EQ(start["game"]["score"], 0);

    // The later states mean nothing unless the level was passed, so this one stops the test.
    ASSERT_TRUE(game.passLevel(LevelFrames));
    const json cleared = game.stepUntil("MainPage", {"LevelChear"}, 5 * Second);
    EXPECT_TRUE(cleared["game"]["gamepause"].get<bool>());
    // The time bonus is in the score and the score is the new best.
    EXPECT_GT(cleared["game"]["score"].get<int>(), 110);

    ASSERT_EQ(game.tap("Next")["ok"], true);
    const json next = game.stepUntil("MainPage", {}, 5 * Second);
    EXPECT_EQ(next["game"]["level"], 2);
    EXPECT_EQ(next["game"]["pointTarget"], 118.0);
    EXPECT_EQ(next["game"]["point"], 0.0);
    EXPECT_FALSE(next["game"]["gamepause"].get<bool>());
    // The total score carries over into level two, while the points towards the target start again
    // from 0.
    EXPECT_EQ(next["game"]["score"], cleared["game"]["score"]);
    EXPECT_EQ(game.quit(), 0);
}

TEST(WholeGame, ATimeOutEndsTheGameAndPlayAgainStartsLevelOneAfresh) {
    const ScratchFolder folder("timeout");
    DriveProcess game(folder, {"--seed", "5"});
    onGamePage(game);
    // Nothing is played for 95 seconds, so the 90-second clock runs out with the target missed.
    game.step(LevelFrames);
    const json over = game.stepUntil("MainPage", {"TimeOutWin"}, 5 * Second);
    // A wait can also end because its frames are used up, so the window is checked before its
    // button is pressed. The dump shows the state that was reached instead.
    ASSERT_TRUE(holds(over["windows"], "TimeOutWin")) << over.dump();
    EXPECT_EQ(over["game"]["gameTimeNum"], 0);
    EXPECT_TRUE(over["game"]["gamepause"].get<bool>());

    ASSERT_EQ(game.tap("Again")["ok"], true);
    const json again = game.stepUntil("MainPage", {}, 5 * Second);
    EXPECT_EQ(again["game"]["level"], 1);
    EXPECT_EQ(again["game"]["score"], 0);
    // The clock starts from 90 again; a second has gone by while the window closed.
    EXPECT_GE(again["game"]["gameTimeNum"].get<int>(), 88);
    EXPECT_FALSE(again["game"]["gamepause"].get<bool>());
}

TEST(WholeGame, PauseFreezesTheClockUntilResume) {
    const ScratchFolder folder("pause");
    DriveProcess game(folder);
    onGamePage(game);
    ASSERT_EQ(game.tap("PausedButton")["ok"], true);
    const json paused = game.stepUntil("MainPage", {"PausedWin"}, 5 * Second);
    ASSERT_TRUE(holds(paused["windows"], "PausedWin"));
    // A running clock would lose about 10 in these 600 frames, far more than rounding could hide.
    game.step(10 * Second);
    const json later = game.state();
    EXPECT_EQ(later["game"]["gameTimeNum"], paused["game"]["gameTimeNum"]);
    EXPECT_EQ(later["game"]["timebonus"], paused["game"]["timebonus"]);
    // The pause button takes no press while its window is open.
    game.tap("PausedButton");
    game.step(Second);
    // The answer to the tap is ignored; the window list decides. Comparing the whole array also
    // catches a second PausedWin, which holds() would miss.
    EXPECT_EQ(game.state()["windows"], json::array({"PausedWin"}));

    ASSERT_EQ(game.tap("Resume")["ok"], true);
    const json resumed = game.stepUntil("MainPage", {}, 5 * Second);
    EXPECT_FALSE(resumed["game"]["gamepause"].get<bool>());
    // Three seconds are enough for a clock in whole seconds to show a lower number than at the
    // pause.
    game.step(3 * Second);
    EXPECT_LT(game.state()["game"]["gameTimeNum"].get<int>(), paused["game"]["gameTimeNum"].get<int>());
}

TEST(WholeGame, EscapePausesLikeThePauseButton) {
    const ScratchFolder folder("escape");
    DriveProcess game(folder);
    onGamePage(game);
    // The key goes in as a raw command, so no button is involved in opening the window.
    ASSERT_EQ(game.send({{"cmd", "key"}, {"key", "Escape"}})["ok"], true);
    const json paused = game.stepUntil("MainPage", {"PausedWin"}, 5 * Second);
    EXPECT_TRUE(paused["game"]["gamepause"].get<bool>());
}

// One way to switch the sound: the command to send as it stands, and a name for the test's title.
struct SoundSwitch {
    const char* name;
    json press;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SoundSwitch. Without it a failure would print the parameter as raw bytes.
void PrintTo(const SoundSwitch& c, std::ostream* out) {
    *out << c.name;
}

class SoundSwitchTest : public ::testing::TestWithParam<SoundSwitch> {};

TEST_P(SoundSwitchTest, EachPressFlipsTheSound) {
    const ScratchFolder folder("sound");
    DriveProcess game(folder);
    onGamePage(game);
    EXPECT_EQ(game.state()["sound"], true);
    // The sound starts on, so the first press must give false and the second true. One press alone
    // could not tell a toggle from a plain "off".
    for (const bool expected : {false, true}) {
        ASSERT_EQ(game.send(GetParam().press)["ok"], true);
        game.step(Second);
        EXPECT_EQ(game.state()["sound"], expected);
    }
}

// The last argument turns the name into the test's suffix, so names must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(WholeGame, SoundSwitchTest,
                         ::testing::Values(SoundSwitch{"Button", {{"cmd", "tap"}, {"name", "SoundButton"}}},
                                           SoundSwitch{"KeyM", {{"cmd", "key"}, {"key", "M"}}}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(WholeGame, TheBestScoreIsStillThereAfterARestart) {
    const ScratchFolder folder("restart");
    int best = 0;
    {
        // The inner scope ends the first game before the second opens the same folder, so the best
        // score can reach it only through what was saved.
        DriveProcess game(folder, {"--seed", "3"});
        onGamePage(game);
        ASSERT_TRUE(game.passLevel(LevelFrames));
        best = game.stepUntil("MainPage", {"LevelChear"}, 5 * Second)["game"]["score"].get<int>();
        EXPECT_EQ(game.quit(), 0);
    }
    DriveProcess again(folder);
    const json page = onGamePage(again);
    EXPECT_EQ(page["game"]["highScores"], best);
    EXPECT_EQ(page["game"]["score"], 0);
}

// The progress uploads the test server saw: "updatedata" forms with a score (the start-up
// request that registers the device has none).
std::vector<std::string> uploads(const engine::iotest::TestHttpServer& server) {
    std::vector<std::string> bodies;
    for (const auto& request : server.received()) {
        // The "&" in front of "score=" ties the match to a whole field name. It relies on the form
        // having other fields before the score.
        if (request.body.find("synctype=updatedata") != std::string::npos &&
            request.body.find("&score=") != std::string::npos) {
            bodies.push_back(request.body);
        }
    }
    return bodies;
}

class UploadTest : public ::testing::TestWithParam<const char*> {};

TEST_P(UploadTest, ANewBestGoesToTheServerWhenTheApplicationLeaves) {
    // The reply has no "type", so the progress request registers the device but restores no score
    // that could disturb the best of this run.
    engine::iotest::TestHttpServer server([](const auto&) {
        return engine::iotest::CannedReply{200, R"({"state":"success","data":{}})"};
    });
    const std::string address = server.url();
    // Takes the text between the last colon and the last slash: an address ending in ":40123/"
    // gives "40123". The game appends a port to its server address itself, so it gets the two
    // separately.
    const std::string port =
        address.substr(address.rfind(':') + 1, address.rfind('/') - address.rfind(':') - 1);
    const ScratchFolder folder("upload");
    DriveProcess game(folder, {"--seed", "9", "--server", "http://127.0.0.1", "--server-port", port});
    onGamePage(game);
    ASSERT_TRUE(game.passLevel(LevelFrames));
    const int best = game.stepUntil("MainPage", {"LevelChear"}, 5 * Second)["game"]["score"].get<int>();
    // Passing the level has sent nothing yet, so an upload seen later comes from leaving.
    EXPECT_TRUE(uploads(server).empty());

    if (std::string(GetParam()) == "focus") {
        game.send({{"cmd", "focus"}, {"value", false}});
        // The transfer needs frames to proceed, so up to 100 rounds of 6 frames are given, ending
        // as soon as the upload is seen.
        for (int i = 0; i < 100 && uploads(server).empty(); ++i) {
            game.step(6);
        }
    } else {
        // There is no wait on this path: the upload has to be with the server by the time quit
        // returns.
        EXPECT_EQ(game.quit(), 0);
    }
    const auto sent = uploads(server);
    ASSERT_EQ(sent.size(), 1u);
    // The closing "&" keeps a best of 120 from matching "score=1205".
    EXPECT_NE(sent[0].find("score=" + std::to_string(best) + "&"), std::string::npos) << sent[0];
}

INSTANTIATE_TEST_SUITE_P(WholeGame, UploadTest, ::testing::Values("focus", "quit"));

// The scores the server ranks, read as a browser would; empty when it does not answer.
std::vector<long long> rankedScores(const std::string& front) {
    auto request = engine::HttpRequest::get(front + "leaderboard?limit=100");
    while (!request.isDone()) {
        request.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::vector<long long> scores;
    const json answer = json::parse(request.text(), nullptr, false);
    for (const json& row : answer.is_object() ? answer.value("entries", json::array()) : json::array()) {
        scores.push_back(row.value("score", 0LL));
    }
    return scores;
}

// Steps the game with real pauses, for its transfers, until `done` holds.
bool stepWhileWaiting(DriveProcess& game, const std::function<bool()>& done) {
    for (int i = 0; i < 1000 && !done(); ++i) {
        game.step(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
}

// The game as its players get it: over HTTPS through the front server scripts/test-online.sh
// starts (nginx before several server processes), whose certificate SSL_CERT_FILE names. A game
// played from the seed the server gave is left for the menu and ranked with its score.
TEST(WholeGame, ARankedGameReachesTheRankingBehindAFrontServer) {
    const char* front = std::getenv("ORBTANGLE_TEST_FRONT_URL");
    if (front == nullptr || *front == 0) {
        GTEST_SKIP() << "no front server: set ORBTANGLE_TEST_FRONT_URL (scripts/test-online.sh does)";
    }
    const auto before = rankedScores(front);
    const ScratchFolder folder("front");
    DriveProcess game(folder, {"--seed", "9", "--server", front});
    game.stepUntil("MenuPage", {}, 10 * Second);
    ASSERT_TRUE(stepWhileWaiting(game, [&] { return game.state().value("seedAhead", false); })) << "no seed";
    ASSERT_EQ(game.tap("PlayButton")["ok"], true);
    game.stepUntil("MainPage", {}, 10 * Second);
    ASSERT_TRUE(game.playOneMove());
    const long long score = game.state()["game"]["score"].get<long long>();
    ASSERT_GT(score, 0);
    ASSERT_EQ(game.tap("PausedButton")["ok"], true);
    game.step(Second);
    ASSERT_EQ(game.tap("Menu")["ok"], true);

    // A row of its own: this device's, with the game's score.
    std::vector<long long> scores;
    EXPECT_TRUE(stepWhileWaiting(game, [&] {
        scores = rankedScores(front);
        return scores.size() == before.size() + 1;
    })) << ::testing::PrintToString(scores);
    EXPECT_NE(std::find(scores.begin(), scores.end(), score), scores.end())
        << ::testing::PrintToString(scores);
    EXPECT_EQ(game.quit(), 0);
}

TEST(WholeGame, TheHostAnswersTheGamesCallsAsAPhoneWould) {
    const ScratchFolder folder("host");
    DriveProcess game(folder);
    onGamePage(game);
    // Reading the calls also empties the list, which the second read below depends on.
    const json calls = game.send({{"cmd", "host"}})["calls"];
    EXPECT_NE(std::find(calls.begin(), calls.end(), json::array({"GetNetWork", "tern"})), calls.end())
        << calls.dump();
    // Nothing has asked again since.
    EXPECT_EQ(game.send({{"cmd", "host"}})["calls"], json::array());
}

// A promoted app's icon of 4096 x 4096 pixels from a local file service: the recommendation on
// the menu page asks for it, and no frame may stall while it arrives and is looked at. The icon
// is held back until both pages have been shown once, so that the timed frames are those of its
// arrival rather than those that first bring a page's art into memory.
TEST(WholeGame, AHugeIconNeverStallsAFrame) {
    const std::string icon = engine::iotest::fixtureText("png/icon-4096.png");
    // With an empty fixture the timing below would pass without testing anything.
    ASSERT_FALSE(icon.empty());
    // Atomic because the server's handler reads it while the test goes on. It is declared before
    // the server, as is the icon, so both outlive the handler that refers to them.
    std::atomic<bool> released{false};
    engine::iotest::TestHttpServer server([&icon, &released](const engine::iotest::ReceivedRequest& request) {
        if (!request.target.starts_with("/files/")) {
            return engine::iotest::CannedReply{200, R"({"state":"success","data":{}})"};
        }
        // The limit lets the handler finish even if a failed ASSERT leaves the test before the
        // icon is released.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!released && std::chrono::steady_clock::now() < limit) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return engine::iotest::CannedReply{200, icon};
    });
    const auto iconAsked = [&server] {
        const auto all = server.received();
        return std::any_of(all.begin(), all.end(),
                           [](const auto& r) { return r.target == "/files/images/icon/big.png"; });
    };
    const std::string address = server.url();
    const std::string port =
        address.substr(address.rfind(':') + 1, address.rfind('/') - address.rfind(':') - 1);
    const ScratchFolder folder("huge-icon");
    // Written before the game starts, so that the recommendation is in its saved settings from the
    // first frame. The name "big" is what makes it ask for big.png.
    ASSERT_TRUE(engine::Files::writeText(
        folder / "prefs.json",
        R"({"tujian_icon": "big", "tujian_appId": "com.pomewick.big", "tuijian_Rate": 10})"));
    DriveProcess game(folder, {"--seed", "4", "--server", "http://127.0.0.1", "--server-port", port,
                               "--files", address + "files/"});

    // Each showing of the menu offers the recommendation or the rating at random.
    game.step(Second);
    // The first round runs even if the icon has been asked for already, because both pages must
    // have been shown before timing starts. At most 20 rounds keep an unlucky run finite.
    for (int round = 0; round < 20 && (round == 0 || !iconAsked()); ++round) {
        ASSERT_EQ(game.tap("HelpButton")["ok"], true);
        game.step(Second);
        ASSERT_EQ(game.tap("BackButtom")["ok"], true);
        game.step(Second);
    }
    released = true;
    // Frames at about the pace of a real game, long enough for the transfer and the decode.
    double longestMs = 0;
    for (int i = 0; i < 300; ++i) {
        const auto start = std::chrono::steady_clock::now();
        ASSERT_EQ(game.step(1)["ok"], true);
        longestMs = std::max(
            longestMs,
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        // The sleep lies outside the measured span. Over 300 frames it adds at least 1.5 seconds
        // of real time for the background work.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }

    // Had the icon not been requested, the short frames would prove nothing.
    EXPECT_TRUE(iconAsked());
    EXPECT_LT(longestMs, 50.0) << "the longest frame took " << longestMs << " ms";
    // A background job still running at the end finishes before the program exits.
    EXPECT_EQ(game.quit(), 0);
    // Looked at after quit, so that a job ending late has had its chance to write the file.
    EXPECT_FALSE(std::filesystem::exists(folder / "Resources" / "big.png"));
}

// A write killed half-way leaves its temporary beside the file; the next start clears them away.
TEST(WholeGame, TemporariesOfAKilledWriteAreGoneAfterTheNextStart) {
    // A child that exits at once and is waited for yields the id of a process that has ended.
    // Without the wait it would remain as a zombie and its id would still count as in use. The
    // child leaves by _exit so that it runs none of the test program's exit handlers.
    const pid_t writer = ::fork();
    if (writer == 0) {
        ::_exit(0);
    }
    ::waitpid(writer, nullptr, 0);
    const std::string mark = ".tmp" + std::to_string(writer);
    const ScratchFolder folder("leftovers");
    const std::vector<std::filesystem::path> leftovers{folder / ("prefs.json" + mark),
                                                       folder / ("desktop.json" + mark),
                                                       folder / "Resources" / ("big.png" + mark)};
    ASSERT_TRUE(engine::Files::createFolder(folder / "Resources"));
    for (const auto& file : leftovers) {
        // The text lacks its closing brace, like a file whose writing was cut short.
        ASSERT_TRUE(engine::Files::writeText(file, "{\"HIGHSCORES_0\": 9"));
    }
    // A file of another name shows that the clearing does not take everything in the folder.
    ASSERT_TRUE(engine::Files::writeText(folder / "notes.txt", "mine"));

    DriveProcess game(folder);
    EXPECT_EQ(game.step(1)["ok"], true);
    EXPECT_EQ(game.quit(), 0);

    for (const auto& file : leftovers) {
        EXPECT_FALSE(std::filesystem::exists(file)) << file;
    }
    EXPECT_TRUE(std::filesystem::exists(folder / "notes.txt"));
}

} // namespace

// Whole games as a desktop player meets them: deals, the best score, the sound switch, adverts,
// keys and focus, the leaderboard.
#include "host/tests/DriveProcess.h"
#include "tools/InProcessGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>

using nlohmann::json;
using orbtangle::testing::DriveProcess;
using testsupport::ScratchFolder;

namespace {

// Game time is counted in frames at 60 to the second, so a wait of 10 * Second is 600 frames and
// LevelFrames is 95 * 60 = 5700. Stepping LevelFrames from the start of a level is how the tests
// below reach the TimeOutWin window without playing.
constexpr long long Second = 60;
constexpr long long LevelFrames = 95 * Second;

json key(DriveProcess& game, const std::string& name) {
    return game.send({{"cmd", "key"}, {"key", name}});
}

// Expects a freshly started game that is still on its way to the menu. The empty window lists make
// stepUntil wait until no window is open. The returned state is the settled game page, from which
// callers read the board or the high score.
json onGamePage(DriveProcess& game) {
    game.stepUntil("MenuPage", {}, 10 * Second);
    EXPECT_EQ(game.tap("PlayButton")["ok"], true);
    return game.stepUntil("MainPage", {}, 10 * Second);
}

// A few of the bot's moves, until something has scored.
int scoreSomething(DriveProcess& game) {
    int score = 0;
    // A move may score nothing, so up to five are tried. If none scores the result is 0, which is
    // why callers assert that it is greater than 0 before relying on it.
    for (int move = 0; move < 5 && score == 0; ++move) {
        EXPECT_TRUE(game.playOneMove());
        score = game.state()["game"]["score"].get<int>();
    }
    return score;
}

std::string fileText(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// --- deals -------------------------------------------------------------------------------------

TEST(DesktopPlay, StartsWithoutASeedDealDifferentlyAndTheLoggedSeedReplaysTheDeal) {
    // Each deal runs a whole process of its own and quits it before returning, so the log in the
    // folder can be read once the game has ended.
    const auto deal = [](const std::filesystem::path& folder, std::vector<std::string> options) {
        DriveProcess game(folder, std::move(options));
        const json board = onGamePage(game)["game"]["board"];
        EXPECT_EQ(game.quit(), 0);
        return board;
    };
    // This folder has a name because its log is read further down; the other two are temporaries
    // that last only for the statement that uses them.
    const ScratchFolder first("deal-first");
    const json firstBoard = deal(first, {});
    const json secondBoard = deal(ScratchFolder("deal-second"), {});
    EXPECT_NE(firstBoard, secondBoard);

    // The match holds iterators into the searched text, so the log has to stay in a named string
    // for as long as seed[1] is used.
    std::smatch seed;
    const std::string log = fileText(first / "orbtangle.log");
    ASSERT_TRUE(std::regex_search(log, seed, std::regex("starts: seed ([0-9]+)"))) << log;
    // The captured digits go back in through --seed in an unrelated folder, so the seed alone has
    // to account for an equal board.
    EXPECT_EQ(deal(ScratchFolder("deal-replay"), {"--seed", seed[1]}), firstBoard);
}

// --- the best score ------------------------------------------------------------------------------

struct GameEnding {
    // One way for a game to finish. The function gets a game that is on the game page with a score
    // above 0, and must leave the process running, because the test itself quits it.
    const char* name;
    std::function<void(DriveProcess&)> end;
};

// googletest finds this overload by argument-dependent lookup and prints the case's name in its
// messages instead of the bytes of the struct.
void PrintTo(const GameEnding& c, std::ostream* out) {
    *out << c.name;
}

class BestScoreTest : public ::testing::TestWithParam<GameEnding> {};

TEST_P(BestScoreTest, SurvivesTheEndOfTheGame) {
    const ScratchFolder folder(std::string("best-") + GetParam().name);
    int score = 0;
    {
        // The inner block ends the first process before the second opens the same data folder.
        // What the second run shows can then only have come through that folder.
        DriveProcess game(folder, {"--seed", "21"});
        onGamePage(game);
        score = scoreSomething(game);
        ASSERT_GT(score, 0);
        GetParam().end(game);
        EXPECT_EQ(game.quit(), 0);
    }
    // No seed is passed here: the deal may differ, as only the stored best score is compared.
    DriveProcess again(folder);
    EXPECT_EQ(onGamePage(again)["game"]["highScores"], score);
}

INSTANTIATE_TEST_SUITE_P(
    DesktopPlay, BestScoreTest,
    ::testing::Values(GameEnding{"TimeOutThenBackMenu",
                                 [](DriveProcess& game) {
                                     // The whole level is stepped in one command without a move,
                                     // so the score made earlier stays as it is; then up to five
                                     // more seconds are allowed for the window to settle.
                                     game.step(LevelFrames);
                                     game.stepUntil("MainPage", {"TimeOutWin"}, 5 * Second);
                                     // A failed ASSERT inside this lambda leaves only the lambda.
                                     // The test body goes on to quit the game and check the score.
                                     ASSERT_EQ(game.tap("Back")["ok"], true);
                                     EXPECT_EQ(game.stepUntil("MenuPage", {}, 10 * Second)["page"],
                                               "MenuPage");
                                 }},
                      GameEnding{"PauseThenBackMenu",
                                 [](DriveProcess& game) {
                                     ASSERT_EQ(game.tap("PausedButton")["ok"], true);
                                     game.stepUntil("MainPage", {"PausedWin"}, 5 * Second);
                                     ASSERT_EQ(game.tap("Menu")["ok"], true);
                                     EXPECT_EQ(game.stepUntil("MenuPage", {}, 10 * Second)["page"],
                                               "MenuPage");
                                 }},
                      GameEnding{"QuitInMidGame", [](DriveProcess&) {}}),
    [](const auto& param) { return std::string(param.param.name); });

// --- sound ---------------------------------------------------------------------------------------

TEST(DesktopPlay, TheSwitchSilencesTheMusicAndEveryRunStartsWithSound) {
    const ScratchFolder folder("music");
    {
        // The second run below reuses this folder after the sound was switched off in it. Finding
        // both flags true there shows that the switch is not carried over from one run to the
        // next.
        DriveProcess game(folder);
        onGamePage(game);
        EXPECT_EQ(game.state()["music"], true);
        ASSERT_EQ(key(game, "M")["ok"], true);
        // The flags are read a second after the key, which gives the music time to stop.
        game.step(Second);
        const json off = game.state();
        EXPECT_EQ(off["sound"], false);
        EXPECT_EQ(off["music"], false);
        EXPECT_EQ(game.quit(), 0);
    }
    DriveProcess again(folder);
    again.stepUntil("MenuPage", {}, 10 * Second);
    const json start = again.state();
    EXPECT_EQ(start["sound"], true);
    EXPECT_EQ(start["music"], true);
}

// The loudest sample of the next tenth of a second of what the device would play.
float loudness(engine::RecordingOutput& sound) {
    float loudest = 0;
    // Rendering takes 4410 samples out of the output, so two calls in a row measure different
    // stretches of sound. The absolute value is needed because samples swing to both sides of
    // zero.
    for (const float sample : sound.render(4410)) {
        loudest = std::max(loudest, std::abs(sample));
    }
    return loudest;
}

TEST(DesktopPlay, TheSwitchSilencesTheMusicInTheRecordedOutput) {
    const ScratchFolder folder("recorded-music");
    // The game runs inside the test process here, since the test has to reach the recorded samples
    // and the list of started sounds, not just the JSON state.
    orbtangle::InProcessGame game(folder, 21);
    game.step(2 * Second);
    const auto musicPlays = [&game] {
        const auto& plays = game.sound().plays();
        // Looping plays are taken to be the music. The list records starts, so a restarted loop
        // would raise the count to 2.
        return std::count_if(plays.begin(), plays.end(), [](const auto& play) { return play.loop; });
    };
    ASSERT_EQ(musicPlays(), 1) << "the music loop starts with the scene";
    EXPECT_GT(loudness(game.sound()), 0.01f);

    ASSERT_EQ(game.send({{"cmd", "key"}, {"key", "M"}})["ok"], true);
    game.step(Second);
    // Compared exactly: muted output must be zero in every sample, not merely quiet.
    EXPECT_EQ(loudness(game.sound()), 0.0f);

    ASSERT_EQ(game.send({{"cmd", "key"}, {"key", "M"}})["ok"], true);
    game.step(Second);
    EXPECT_GT(loudness(game.sound()), 0.01f);
    // Unmuted, not restarted: the loop went on in silence.
    EXPECT_EQ(musicPlays(), 1);
}

// --- adverts -------------------------------------------------------------------------------------

// The heads-up display's rows on the game page: score, level, pause button and mission bar above
// the board; the sound button and the clock under it.
constexpr std::pair<float, float> HudRows[] = {{0, 125}, {715, 773}};

// The adverts are read with the pause window open and settled. The game is destroyed on return, so
// the result is a copy of that part of the state.
json advertsWhilePaused(const std::vector<std::string>& options) {
    const ScratchFolder folder("adverts");
    DriveProcess game(folder, options);
    onGamePage(game);
    EXPECT_EQ(game.tap("PausedButton")["ok"], true);
    game.stepUntil("MainPage", {"PausedWin"}, 5 * Second);
    return game.state()["adverts"];
}

TEST(DesktopPlay, NoAdvertPlaceholdersUnlessAsked) {
    EXPECT_EQ(advertsWhilePaused({}), json::array());
}

TEST(DesktopPlay, AskedForTheAdvertPlaceholdersNeverCoverTheHud) {
    const json shown = advertsWhilePaused({"--ads"});
    // Without this check an empty list would pass, as the loop below would have nothing to
    // compare.
    ASSERT_FALSE(shown.empty());
    for (const json& advert : shown) {
        for (const auto& [top, bottom] : HudRows) {
            // Two spans are apart when one ends where the other begins or earlier, so touching
            // edges are allowed. Against rows 0 to 125, an advert from 125 to 200 passes, while
            // one from 124 to 200 fails.
            const bool apart = advert["bottom"].get<float>() <= top || advert["top"].get<float>() >= bottom;
            EXPECT_TRUE(apart) << advert.dump() << " meets rows " << top << " to " << bottom;
        }
    }
}

// --- keys and focus ------------------------------------------------------------------------------

TEST(DesktopPlay, EscapeTwicePausesAndResumes) {
    const ScratchFolder folder("escape-twice");
    DriveProcess game(folder);
    onGamePage(game);
    ASSERT_EQ(key(game, "Escape")["ok"], true);
    EXPECT_TRUE(game.stepUntil("MainPage", {"PausedWin"}, 5 * Second)["game"]["gamepause"].get<bool>());
    ASSERT_EQ(key(game, "Escape")["ok"], true);
    const json resumed = game.stepUntil("MainPage", {}, 5 * Second);
    // stepUntil also returns when its frames run out, so the window list is checked again instead
    // of being taken for granted.
    EXPECT_EQ(resumed["windows"], json::array());
    EXPECT_FALSE(resumed["game"]["gamepause"].get<bool>());
}

// One key press and where it must lead: reach brings a fresh game to the starting point, key is
// pressed once, and page and windows describe the settled state expected afterwards.
struct MainButtonCase {
    const char* name;
    std::string key;
    // From the game page's start to the window whose main button the key is to press.
    std::function<void(DriveProcess&)> reach;
    std::string page;
    std::vector<std::string> windows;
};

void PrintTo(const MainButtonCase& c, std::ostream* out) {
    *out << c.name;
}

class MainButtonTest : public ::testing::TestWithParam<MainButtonCase> {};

TEST_P(MainButtonTest, PressesTheTopWindowsMainButton) {
    const MainButtonCase& c = GetParam();
    const ScratchFolder folder("main-button");
    DriveProcess game(folder, {"--seed", "4"});
    c.reach(game);
    ASSERT_EQ(key(game, c.key)["ok"], true);
    // Where the expected page is the one already showing, as in SpaceResumes, the empty window
    // list is what proves that the key did something.
    const json after = game.stepUntil(c.page, c.windows, 10 * Second);
    EXPECT_EQ(after["page"], c.page);
    EXPECT_EQ(after["windows"], json(c.windows));
}

INSTANTIATE_TEST_SUITE_P(
    DesktopPlay, MainButtonTest,
    ::testing::Values(MainButtonCase{"EnterOnTheMenuPlays",
                                     "Enter",
                                     [](DriveProcess& game) { game.stepUntil("MenuPage", {}, 10 * Second); },
                                     "MainPage",
                                     {}},
                      MainButtonCase{"SpaceResumes",
                                     "Space",
                                     [](DriveProcess& game) {
                                         onGamePage(game);
                                         game.tap("PausedButton");
                                         game.stepUntil("MainPage", {"PausedWin"}, 5 * Second);
                                     },
                                     "MainPage",
                                     {}},
                      MainButtonCase{"EnterPlaysAgain",
                                     "Enter",
                                     [](DriveProcess& game) {
                                         onGamePage(game);
                                         // With no moves made, the level runs out of time and its
                                         // window is the one Enter has to answer.
                                         game.step(LevelFrames);
                                         game.stepUntil("MainPage", {"TimeOutWin"}, 5 * Second);
                                     },
                                     "MainPage",
                                     {}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(DesktopPlay, LosingFocusPausesTheGameAndTheClockWaits) {
    const ScratchFolder folder("focus");
    DriveProcess game(folder);
    onGamePage(game);
    ASSERT_EQ(game.send({{"cmd", "focus"}, {"value", false}})["ok"], true);
    // This state is kept as the reference for the clock. It is taken after the pause window has
    // settled, so the frames spent on opening it do not count against the comparison.
    const json paused = game.stepUntil("MainPage", {"PausedWin"}, 5 * Second);
    ASSERT_EQ(paused["windows"], json::array({"PausedWin"}));
    game.step(10 * Second);
    game.send({{"cmd", "focus"}, {"value", true}});
    // The clock is read straight after focus returns, with no frames stepped in between, so the
    // comparison covers just the ten seconds spent without focus.
    EXPECT_EQ(game.state()["game"]["gameTimeNum"], paused["game"]["gameTimeNum"]);
}

TEST(DesktopPlay, DriveModeTakesEveryKeyOfTheDesktop) {
    const ScratchFolder folder("keys");
    DriveProcess game(folder);
    game.stepUntil("MenuPage", {}, 10 * Second);
    // The keys act one after another on the same game, each on whatever the previous one left.
    // Only the answer to each is checked, and F11 comes last so that full screen is still on
    // afterwards.
    for (const char* name : {"Escape", "P", "M", "Enter", "Space", "F11"}) {
        EXPECT_EQ(key(game, name)["ok"], true) << name;
    }
    EXPECT_EQ(game.state()["fullScreen"], true);
    // A key outside the list is refused, which shows that ok is not simply given to any name.
    EXPECT_EQ(key(game, "F12")["ok"], false);
}

// --- the leaderboard -----------------------------------------------------------------------------

TEST(DesktopPlay, TheLeaderboardShowsInTheGameTakesEveryPressAndTheFramesGoOn) {
    const ScratchFolder folder("leaderboard");
    DriveProcess game(folder, {"--seed", "21"});
    onGamePage(game);
    // The score is kept because the leaderboard must show this same number. The game is then left
    // through the pause window to get back to the menu.
    const int score = scoreSomething(game);
    ASSERT_GT(score, 0);
    game.tap("PausedButton");
    game.stepUntil("MainPage", {"PausedWin"}, 5 * Second);
    ASSERT_EQ(game.tap("Menu")["ok"], true);
    game.stepUntil("MenuPage", {}, 10 * Second);

    ASSERT_EQ(game.tap("RankBtn")["ok"], true);
    // The round button answers once its press has bounced.
    game.step(Second);
    const json open = game.state();
    ASSERT_TRUE(open.contains("leaderboard")) << open.dump();
    EXPECT_EQ(open["leaderboard"],
              json::array({{{"rank", 1}, {"name", "You"}, {"score", score}, {"you", true}}}));
    // The play button under the overlay is not reached.
    game.tap("PlayButton");
    // The tap is given a second to take effect. The later time shows that frames still run under
    // the leaderboard, and the unchanged page shows that the tap did not start a game.
    const json later = game.step(Second);
    EXPECT_GT(later["time"].get<double>(), open["time"].get<double>());
    EXPECT_EQ(game.state()["page"], "MenuPage");

    ASSERT_EQ(key(game, "Escape")["ok"], true);
    game.step(1);
    EXPECT_FALSE(game.state().contains("leaderboard"));
    // The same tap that did nothing before now works, so it was the open leaderboard that held it
    // back.
    EXPECT_EQ(game.tap("PlayButton")["ok"], true);
    EXPECT_EQ(game.stepUntil("MainPage", {}, 10 * Second)["page"], "MainPage");
}

} // namespace

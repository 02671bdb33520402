/*
 * Drives the game through DriveProcess, one JSON command and one JSON answer at a time, and checks
 * the answers, the clock and the files left behind. Each test makes its own scratch folder and
 * then its own game, so no state passes between tests, and the folder, declared first, is
 * destroyed after the process that uses it. Tests that need a started game step 60 frames before
 * they ask anything.
 */
#include "host/tests/DriveProcess.h"

#include <gtest/gtest.h>

#include <fstream>

using nlohmann::json;
using orbtangle::testing::DriveProcess;
using testsupport::ScratchFolder;

namespace {

struct BadLine {
    const char* name;
    std::string line;
    std::string mentions;
};

// One session for the whole table: a refused line must leave the session going.
TEST(DriveProtocol, EveryRefusalGetsOneErrorLineAndTheSessionGoesOn) {
    const ScratchFolder folder("protocol");
    DriveProcess game(folder);
    // Cut at the NUL, the name would still be a file that can be written.
    const std::string cutShort = (folder / "shot.png").string();
    // The last row builds its path with an explicit length of 5, because a plain literal would end
    // at its leading NUL and add nothing. dump() then escapes the NUL, so the line itself is still
    // valid JSON and the refusal has to come from the path check.
    const std::vector<BadLine> lines{
        {"NotJson", "step 5", "not a JSON command"},
        {"Empty", "", "not a JSON command"},
        {"NotAnObject", "[1,2]", "a command is a JSON object"},
        {"NoCommand", R"({"frames":3})", "missing \"cmd\""},
        {"Unknown", R"({"cmd":"fly"})", "unknown command \"fly\""},
        {"NegativeFrames", R"({"cmd":"step","frames":-1})", "\"frames\""},
        {"FractionalFrames", R"({"cmd":"step","frames":1.5})", "\"frames\""},
        {"PressWithoutY", R"({"cmd":"press","x":10})", "missing \"y\""},
        {"PressWithText", R"({"cmd":"press","x":"left","y":3})", "\"x\""},
        {"NoSuchControl", R"({"cmd":"tap","name":"Launch"})", "no visible control \"Launch\""},
        {"FocusNotBool", R"({"cmd":"focus","value":1})", "\"value\""},
        {"MessageWithoutMethod", R"({"cmd":"message","object":"AndroidManager"})", "missing \"method\""},
        {"ScreenshotNowhere", R"({"cmd":"screenshot","path":"/nonexistent/folder/a.png"})",
         "could not write"},
        {"UnknownKey", R"({"cmd":"key","key":"F13"})", "key"},
        {"ScreenshotPathWithNul",
         json{{"cmd", "screenshot"}, {"path", cutShort + std::string("\0.txt", 5)}}.dump(), "\"path\""},
    };
    for (const BadLine& bad : lines) {
        const json answer = json::parse(game.sendLine(bad.line));
        EXPECT_EQ(answer["ok"], false) << bad.name;
        // Only a fragment is looked for, so the wording around it may change without breaking the
        // table.
        EXPECT_NE(answer["error"].get<std::string>().find(bad.mentions), std::string::npos)
            << bad.name << ": " << answer.dump();
    }
    // An error answer alone would not prove that nothing was written under the shortened name.
    EXPECT_FALSE(std::filesystem::exists(cutShort));
    EXPECT_EQ(game.step(1)["ok"], true);
    EXPECT_EQ(game.quit(), 0);
}

// The expected time is the sum of the steps divided by the frame rate: 45 frames at 30 fps give
// 1.5 seconds, 5400 at the default 60 give 90.
struct Clock {
    std::vector<std::string> options;
    std::vector<long long> steps;
    double time;
};

void PrintTo(const Clock& c, std::ostream* out) {
    *out << ::testing::PrintToString(c.options) << " stepping " << ::testing::PrintToString(c.steps);
}

class DriveClock : public ::testing::TestWithParam<Clock> {};

// The state query and the press after each step must leave the clock alone, and a step of 0 frames
// is a valid command that leaves it at 0.
TEST_P(DriveClock, TimeMovesOnlyByTheFramesStepped) {
    const ScratchFolder folder("clock");
    DriveProcess game(folder, GetParam().options);
    json answer;
    for (const long long frames : GetParam().steps) {
        answer = game.step(frames);
        game.state();
        game.send({{"cmd", "press"}, {"x", 240}, {"y", 400}});
    }
    // This answer dates from before the last query and press, the state below from after them, so
    // together they catch time added by either. Both comparisons are exact, with no tolerance for
    // drift.
    EXPECT_EQ(answer["time"], GetParam().time);
    EXPECT_EQ(game.state()["time"], GetParam().time);
}

INSTANTIATE_TEST_SUITE_P(DriveProtocol, DriveClock,
                         ::testing::Values(Clock{{}, {60}, 1.0}, Clock{{}, {20, 20, 20}, 1.0},
                                           Clock{{}, {0}, 0.0}, Clock{{"--fps", "30"}, {45}, 1.5},
                                           Clock{{}, {5400}, 90.0}));

TEST(DriveProtocol, PrefsListsEveryKeyWithItsValue) {
    const ScratchFolder folder("prefs");
    DriveProcess game(folder);
    game.step(60);
    const json prefs = game.send({{"cmd", "prefs"}})["prefs"];
    ASSERT_TRUE(prefs.is_object());
    // The game stamps its first start.
    EXPECT_TRUE(prefs.contains("logTime")) << prefs.dump();
}

TEST(DriveProtocol, LogReturnsTheLinesSinceTheLastQuery) {
    const ScratchFolder folder("log");
    DriveProcess game(folder);
    game.step(60);
    const json first = game.send({{"cmd", "log"}})["lines"];
    // The search compares whole array elements, so the log line must match completely, not just
    // contain this text.
    EXPECT_TRUE(std::find(first.begin(), first.end(), "host call onEvent(GetNetWork, tern)") != first.end())
        << first.dump();
    // No frame runs between the two queries, so nothing new can have been logged.
    EXPECT_EQ(game.send({{"cmd", "log"}})["lines"], json::array());
}

TEST(DriveProtocol, AHostMessageReachesTheGameBeforeTheNextFrame) {
    const ScratchFolder folder("message");
    DriveProcess game(folder);
    game.step(60);
    game.send(
        {{"cmd", "message"}, {"object", "AndroidManager"}, {"method", "BackUserNameData"}, {"arg", "a@b.c"}});
    // The single frame gives the game its chance to handle the message, and the stored value must
    // show right after it.
    game.step(1);
    EXPECT_EQ(game.send({{"cmd", "prefs"}})["prefs"]["UserEmails"], "a@b.c");
}

TEST(DriveProtocol, AScreenshotIsAPngOfTheDesignSize) {
    const ScratchFolder folder("shot");
    DriveProcess game(folder);
    game.step(60);
    const auto file = folder / "menu.png";
    EXPECT_EQ(game.send({{"cmd", "screenshot"}, {"path", file.string()}})["ok"], true);
    std::ifstream png(file, std::ios::binary);
    // The 24 bytes cover the 8-byte PNG signature, the IHDR length and type, and the width and
    // height at offsets 16 and 20. If the file cannot be read, the zeros stay and the signature
    // check stops the test.
    std::string header(24, '\0');
    png.read(header.data(), 24);
    ASSERT_EQ(header.substr(1, 3), "PNG");
    // PNG stores its sizes big-endian. The casts matter where char is signed: 480 is the bytes 00
    // 00 01 E0, and an E0 extended as negative would turn the result into -32.
    const auto be32 = [&](int at) {
        return (static_cast<unsigned char>(header[at]) << 24) |
               (static_cast<unsigned char>(header[at + 1]) << 16) |
               (static_cast<unsigned char>(header[at + 2]) << 8) | static_cast<unsigned char>(header[at + 3]);
    };
    EXPECT_EQ(be32(16), 480);
    EXPECT_EQ(be32(20), 800);
}

} // namespace

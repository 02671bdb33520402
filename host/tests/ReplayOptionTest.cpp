// --replay FILE: a replay in the binary format is watched from the start; anything else is a bad
// option, refused in one line with status 2.
#include "game/rules/Replay.h"
#include "host/HostOptions.h"
#include "host/tests/DriveProcess.h"
#include "host/tests/ProgramRun.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace orbtangle {
namespace {

// Builds the shortest replay the tests need: seed 1234 and a single End event at tick 48. The last
// test reads that seed back from the running game as the string "1234".
std::string aReplay() {
    game::rules::Replay replay{1234, {}};
    game::rules::ReplayEvent end;
    end.kind = game::rules::ReplayEvent::Kind::End;
    end.tick = 48;
    replay.events.push_back(end);
    return game::rules::encodeReplay(replay);
}

// The stream is a temporary, so it is flushed and closed at the end of its statement and the file
// is complete before the path is returned. Binary mode keeps the bytes from being altered by
// newline translation.
std::filesystem::path written(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
}

TEST(ReplayOption, AReplayFileIsTheGameToWatch) {
    testsupport::ScratchFolder scratch;
    const std::string bytes = aReplay();
    // Kept in a named string because the arguments are views: a view of a temporary would dangle
    // before parseOptions reads it.
    const std::string file = written(scratch / "game.orbr", bytes).string();
    const std::vector<std::string_view> args{"--replay", file};
    const ParsedOptions parsed = parseOptions(args);
    ASSERT_TRUE(parsed.options) << parsed.error;
    ASSERT_TRUE(parsed.options->watch);
    EXPECT_EQ(parsed.options->watch->kind, data::GameKind::Watch);
    // The option carries the file's contents, byte for byte, rather than its path.
    EXPECT_EQ(parsed.options->watch->replay, bytes);
}

// Empty bytes mean that no file is written at all, which is how the "Missing" case is made.
struct BadFile {
    const char* name;
    std::string bytes;
};

class BadReplayFile : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadReplayFile, IsRefusedInOneLineWithStatusTwo) {
    testsupport::ScratchFolder scratch;
    const std::filesystem::path file = scratch / "game.orbr";
    if (!GetParam().bytes.empty()) {
        written(file, GetParam().bytes);
    }
    const testing::Outcome run = testing::runProgram(
        {"--headless", "--frames", "5", "--data-dir", (scratch / "data").string(), "--replay", file.string()},
        {}, scratch / "errors.txt");
    EXPECT_EQ(run.status, 2);
    // The whole error output is compared, so a second line or a missing newline fails the test
    // too.
    EXPECT_EQ(run.errors, "orbtangle: bad value for --replay: '" + file.string() + "' (try --help)\n");
}

// Three cases are made from the good replay: one loses its last byte, one has its first five bytes
// replaced by "ORBR" and a byte of value 2, and one gains a trailing "x".
INSTANTIATE_TEST_SUITE_P(ReplayOption, BadReplayFile,
                         ::testing::Values(BadFile{"Missing", ""},
                                           BadFile{"NotAReplay", "a text file, not a game"},
                                           BadFile{"CutShort", aReplay().substr(0, aReplay().size() - 1)},
                                           BadFile{"AnotherVersion", "ORBR\x02" + aReplay().substr(5)},
                                           BadFile{"BytesAfterTheEnd", aReplay() + "x"}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(ReplayOption, TheGameStartsOnTheGamePageWatchingIt) {
    testsupport::ScratchFolder scratch;
    const std::string file = written(scratch / "game.orbr", aReplay()).string();
    testing::DriveProcess game(scratch / "data", {"--replay", file});
    // No tap is sent: the option alone must bring the game to its page within 600 frames.
    const nlohmann::json state = game.stepUntil("MainPage", {}, 600);
    EXPECT_EQ(state["page"], "MainPage");
    EXPECT_EQ(state["game"]["watching"], true);
    EXPECT_EQ(state["game"]["seed"], "1234");
    EXPECT_EQ(game.quit(), 0);
}

} // namespace
} // namespace orbtangle

/*
 * Checks what the log writes to its file, what a capture sees, and how the file is kept below a
 * size limit. The log's settings are global, so the fixture silences stderr before each test and
 * resets file, verbosity and stderr afterwards. Files live in a scratch folder owned by the
 * fixture.
 */
#include "engine/Log.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace {

std::vector<std::string> linesOf(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

class LogFile : public ::testing::Test {
  protected:
    void SetUp() override { engine::Log::setStderr(false); }
    void TearDown() override {
        // TearDown runs before the fixture's members are destroyed, so the file is closed while
        // its folder still exists.
        engine::Log::closeFile();
        engine::Log::setVerbose(false);
        engine::Log::setStderr(true);
    }
    testsupport::ScratchFolder folder;
};

TEST_F(LogFile, LinesCarryTheirTimeAndTracesWaitForVerbose) {
    const auto file = folder / "game.log";
    engine::Log::openFile(file.string());
    engine::LogCapture capture;
    engine::Log::write("a warning");
    engine::Log::trace("a quiet trace");
    engine::Log::note("a header");
    engine::Log::setVerbose(true);
    engine::Log::trace("a loud trace");

    // Read while the log still has the file open, so each line must reach the file without waiting
    // for a close. The first trace came before verbose was on, which leaves three lines here but
    // four in the capture.
    const auto lines = linesOf(file);
    ASSERT_EQ(lines.size(), 3u);
    const std::regex stamped(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} a warning)");
    EXPECT_TRUE(std::regex_match(lines[0], stamped)) << lines[0];
    EXPECT_NE(lines[1].find(" a header"), std::string::npos);
    EXPECT_NE(lines[2].find(" a loud trace"), std::string::npos);
    // A capture sees every line as it was written.
    EXPECT_EQ(capture.take(),
              (std::vector<std::string>{"a warning", "a quiet trace", "a header", "a loud trace"}));
}

TEST_F(LogFile, AFullFileIsSetAsideSoTheLogStaysBounded) {
    const auto file = folder / "game.log";
    constexpr std::uintmax_t Limit = 2000;
    engine::Log::openFile(file.string(), Limit);
    // With the 24 characters of time stamp and space, each line takes about 46 bytes. That makes
    // some 23000 bytes in all, more than ten times the limit, so the file is set aside repeatedly.
    for (int i = 0; i < 500; ++i) {
        engine::Log::write("line " + std::to_string(i) + " of a long run");
    }
    engine::Log::closeFile();
    EXPECT_LE(std::filesystem::file_size(file), Limit);
    EXPECT_LE(std::filesystem::file_size(folder / "game.log.1"), Limit + 100);
    EXPECT_NE(linesOf(file).back().find("line 499 "), std::string::npos);

    // A start with a full file left over begins a fresh one.
    {
        // Appending 2001 bytes pushes the file past the limit whatever it held before.
        std::ofstream fill(file, std::ios::app);
        fill << std::string(Limit, 'x') << '\n';
    }
    engine::Log::openFile(file.string(), Limit);
    engine::Log::write("next start");
    engine::Log::closeFile();
    ASSERT_EQ(linesOf(file).size(), 1u);
    EXPECT_NE(linesOf(file)[0].find("next start"), std::string::npos);
}

} // namespace

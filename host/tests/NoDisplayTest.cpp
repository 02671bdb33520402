/*
 * Runs the real program in a child process without a display and checks its exit status, its error
 * text and what it leaves on disk. Each run gets this process's environment with the display
 * variables taken out and the case's own entries added, and a data folder inside a fresh scratch
 * folder. A plain start must stop with one message and save nothing, while a headless run or one
 * with the dummy drivers must finish normally.
 */
#include "host/tests/ProgramRun.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

// POSIX leaves it to the program to declare this array. It ends with a null pointer, which stops
// the loop below.
extern char** environ;

namespace {

using orbtangle::testing::Outcome;
using orbtangle::testing::runProgram;

// This environment without the display variables, plus `extra` ("NAME=value").
std::vector<std::string> environmentWithoutDisplay(const std::vector<std::string>& extra) {
    std::vector<std::string> kept;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string variable = *entry;
        // The equals sign is part of each prefix, so only these exact names are dropped and a
        // longer name that begins with DISPLAY is kept.
        if (!variable.starts_with("DISPLAY=") && !variable.starts_with("WAYLAND_DISPLAY=")) {
            kept.push_back(variable);
        }
    }
    // Added after the filter, so that a case can put back an empty "DISPLAY=" without it being
    // removed again.
    kept.insert(kept.end(), extra.begin(), extra.end());
    return kept;
}

struct NoDisplayCase {
    const char* name;
    std::vector<std::string> environment;
    std::vector<std::string> options;
};

void PrintTo(const NoDisplayCase& c, std::ostream* out) {
    *out << c.name;
}

class NoDisplay : public ::testing::TestWithParam<NoDisplayCase> {};

TEST_P(NoDisplay, SaysSoAndExitsWithoutSavingAnything) {
    const NoDisplayCase& c = GetParam();
    testsupport::ScratchFolder scratch;
    // Only named here, not created, so whatever is found there later was made by the program. The
    // error file lies beside it for the same reason.
    const std::filesystem::path data = scratch / "data";
    std::vector<std::string> options = {"--data-dir", data.string()};
    options.insert(options.end(), c.options.begin(), c.options.end());

    const Outcome run = runProgram(options, environmentWithoutDisplay(c.environment), scratch / "errors.txt");

    EXPECT_EQ(run.status, 1);
    // The whole text is compared, so one more line on standard error fails the test too.
    EXPECT_EQ(run.errors, "no display: set DISPLAY, or run with --headless\n");
    EXPECT_FALSE(std::filesystem::exists(data / "desktop.json"));
    // The program may create the folder or not, as long as it puts nothing in it.
    EXPECT_TRUE(!std::filesystem::exists(data) || std::filesystem::is_empty(data));
}

// A display variable that is set but empty must count as unset.
INSTANTIATE_TEST_SUITE_P(Desktop, NoDisplay,
                         ::testing::Values(NoDisplayCase{"BothUnset", {}, {}},
                                           NoDisplayCase{"BothEmpty", {"DISPLAY=", "WAYLAND_DISPLAY="}, {}},
                                           // SDL's own choice of driver does not make a display appear.
                                           NoDisplayCase{"OffscreenDriverAsked",
                                                         {"SDL_VIDEODRIVER=offscreen"},
                                                         {"--frames", "5"}}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(WithoutADisplay, HeadlessRunsAndTheDummyDriverAskedByNameGoOn) {
    struct Run {
        std::vector<std::string> options;
        std::vector<std::string> environment;
    };
    for (const Run& r :
         {Run{{"--headless"}, {}}, Run{{}, {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"}}}) {
        testsupport::ScratchFolder scratch;
        std::vector<std::string> arguments = r.options;
        // The frame count lets the program end by itself; runProgram waits for the exit without a
        // time limit.
        arguments.insert(arguments.end(), {"--frames", "3", "--data-dir", (scratch / "data").string()});
        const Outcome run =
            runProgram(arguments, environmentWithoutDisplay(r.environment), scratch / "errors.txt");
        EXPECT_EQ(run.status, 0) << run.errors;
    }
}

} // namespace

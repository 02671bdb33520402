#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Outcome {
    int status = -1;
    std::string errors;
};

// This environment without the display variables, plus `extra` ("NAME=value").
std::vector<std::string> environmentWithoutDisplay(const std::vector<std::string>& extra) {
    std::vector<std::string> kept;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string variable = *entry;
        if (!variable.starts_with("DISPLAY=") && !variable.starts_with("WAYLAND_DISPLAY=")) {
            kept.push_back(variable);
        }
    }
    kept.insert(kept.end(), extra.begin(), extra.end());
    return kept;
}

std::vector<char*> pointersTo(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (auto& text : texts) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

// The program as a player starts it from a terminal, its standard error kept in a file.
Outcome runProgram(std::vector<std::string> arguments, std::vector<std::string> environment,
                   const std::filesystem::path& errorFile) {
    arguments.insert(arguments.begin(), ORBTANGLE_EXECUTABLE);
    std::vector<char*> argv = pointersTo(arguments);
    std::vector<char*> envp = pointersTo(environment);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    Outcome run;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    std::ifstream in(errorFile);
    std::stringstream text;
    text << in.rdbuf();
    run.errors = text.str();
    return run;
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
    const std::filesystem::path data = scratch / "data";
    std::vector<std::string> options = {"--data-dir", data.string()};
    options.insert(options.end(), c.options.begin(), c.options.end());

    const Outcome run = runProgram(options, environmentWithoutDisplay(c.environment), scratch / "errors.txt");

    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors, "no display: set DISPLAY, or run with --headless\n");
    EXPECT_FALSE(std::filesystem::exists(data / "desktop.json"));
    EXPECT_TRUE(!std::filesystem::exists(data) || std::filesystem::is_empty(data));
}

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
        arguments.insert(arguments.end(), {"--frames", "3", "--data-dir", (scratch / "data").string()});
        const Outcome run =
            runProgram(arguments, environmentWithoutDisplay(r.environment), scratch / "errors.txt");
        EXPECT_EQ(run.status, 0) << run.errors;
    }
}

} // namespace

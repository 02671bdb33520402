/*
 * Starts the game's executable as a child process, waits for it to end and collects its exit
 * status and error text. The error text travels through a file, which is read only after the child
 * has ended.
 */
#include "host/tests/ProgramRun.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace orbtangle::testing {
namespace {

// The pointers lead into the strings of the caller, which must outlive them unchanged. The closing
// null is what posix_spawn needs to find the end.
std::vector<char*> pointersTo(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (auto& text : texts) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

} // namespace

Outcome runProgram(std::vector<std::string> arguments, std::vector<std::string> environment,
                   const std::filesystem::path& errorFile) {
    // The program's own path comes first, as argv[0].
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
        // A child ended by a signal gives -1, as does one that could not be started.
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    std::ifstream in(errorFile);
    std::stringstream text;
    text << in.rdbuf();
    run.errors = text.str();
    return run;
}

} // namespace orbtangle::testing

/*
 * Starts a program as a child and measures it from outside: a pipe brings back its standard
 * output, the steady clock times the first byte and the end, and wait4 gives exit status, CPU time
 * and peak memory. Output is drained before the wait, so a full pipe cannot stall the child.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>

extern char** environ;

namespace benchsupport {

using Clock = std::chrono::steady_clock;

std::filesystem::path thisProgram() {
    return std::filesystem::read_symlink("/proc/self/exe");
}

ChildRun runProgram(const std::filesystem::path& program, std::vector<std::string> args) {
    args.insert(args.begin(), program.string());
    std::vector<char*> argv;
    // argv points into the strings of args, so args must stay unchanged until the spawn.
    for (auto& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    std::array<int, 2> out{};
    if (pipe(out.data()) != 0) {
        return {};
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    pid_t pid = 0;
    const auto start = Clock::now();
    const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The read loop sees end of output only once every write end is closed, this process's copy
    // included.
    close(out[1]);
    ChildRun run;
    if (failed != 0) {
        close(out[0]);
        return run;
    }
    // The first byte, then the rest until the child closes its end.
    char byte = 0;
    // A child that exits without output gives 0 here, leaving firstFrameSeconds at 0.
    if (read(out[0], &byte, 1) == 1) {
        run.firstFrameSeconds = std::chrono::duration<double>(Clock::now() - start).count();
        run.output.push_back(byte);
        std::array<char, 256> rest{};
        for (ssize_t got = 0; (got = read(out[0], rest.data(), rest.size())) > 0;) {
            run.output.append(rest.data(), static_cast<std::size_t>(got));
        }
    }
    close(out[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // Linux reports ru_maxrss in KiB: 51200 becomes 50.
    run.peakMb = static_cast<double>(usage.ru_maxrss) / 1024;
    run.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                     static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    // Death by a signal leaves ok false, as does a nonzero exit code.
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

} // namespace benchsupport

/*
 * Runs the game executable as a child with its standard input and output on two pipes, and turns
 * calls from a test into JSON lines. All traffic goes through sendLine, which blocks until one
 * whole answer line has arrived, so commands and answers stay paired. The longer calls are loops
 * that step some frames, read the state back and decide from it. quit is the last call to make: it
 * collects the exit status and clears pid, so the destructor does not wait for the child a second
 * time.
 */
#include "host/tests/DriveProcess.h"

#include "game/rules/MoveFinder.h"
#include "tools/Bot.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <stdexcept>
#include <string>

extern char** environ;

namespace orbtangle::testing {
namespace {

// Frames between looks at the board while it settles.
constexpr long long SettleStep = 5;
// At SettleStep frames a look this allows 120 looks; after that playOneMove stops waiting and
// still reports the move as made.
constexpr long long SettleLimit = 600;

// A pipe may take only part of the text, so what was written is cut off the front and the rest is
// tried again. A call interrupted by a signal is simply repeated.
void writeAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            throw std::runtime_error("the game stopped reading its commands");
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
}

nlohmann::json designPoint(const char* cmd, engine::Vec2 at) {
    return {{"cmd", cmd}, {"x", at.x}, {"y", at.y}};
}

} // namespace

DriveProcess::DriveProcess(const std::filesystem::path& dataDir, std::vector<std::string> options) {
    std::vector<std::string> args{ORBTANGLE_EXECUTABLE, "--headless", "--drive", "--data-dir",
                                  dataDir.string()};
    args.insert(args.end(), options.begin(), options.end());
    const auto fps = std::find(options.begin(), options.end(), "--fps");
    // With "--fps 30" the hold is worked out for frames of 1/30 second. A trailing --fps without a
    // value leaves the default for 60.
    if (fps != options.end() && fps + 1 != options.end()) {
        dragHold = dragHoldFrames(1.0 / std::stod(*(fps + 1)));
    }
    std::vector<char*> argv;
    // argv points into the strings of args, so args must not change between here and the spawn.
    // The list has to end with a null pointer.
    for (std::string& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    std::array<int, 2> in{}, out{};
    if (::pipe(in.data()) != 0 || ::pipe(out.data()) != 0) {
        throw std::runtime_error("no pipes");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    // After the duplication the child needs none of the original ends. Were it to keep in[1], it
    // would hold its own input open and never see the end of it.
    for (const int fd : {in[0], in[1], out[0], out[1]}) {
        posix_spawn_file_actions_addclose(&actions, fd);
    }
    const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    toChild = in[1];
    fromChild = out[0];
    if (failed != 0) {
        throw std::runtime_error("could not start the game");
    }
}

DriveProcess::~DriveProcess() {
    // The pipes are closed before the wait, so a child still reading commands meets the end of its
    // input instead of both sides waiting on each other.
    if (toChild >= 0) {
        ::close(toChild);
    }
    if (fromChild >= 0) {
        ::close(fromChild);
    }
    if (pid > 0) {
        int status = 0;
        ::waitpid(pid, &status, 0);
    }
}

std::string DriveProcess::sendLine(const std::string& line) {
    writeAll(toChild, line + "\n");
    while (true) {
        // One read may bring half a line or more than one. Bytes after the newline stay in pending
        // for the next call.
        if (const auto end = pending.find('\n'); end != std::string::npos) {
            std::string answer = pending.substr(0, end);
            pending.erase(0, end + 1);
            return answer;
        }
        char buffer[4096];
        const ssize_t n = ::read(fromChild, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            throw std::runtime_error("the game closed its answers after: " + line);
        }
        pending.append(buffer, static_cast<std::size_t>(n));
    }
}

nlohmann::json DriveProcess::send(const nlohmann::json& command) {
    return nlohmann::json::parse(sendLine(command.dump()));
}

nlohmann::json DriveProcess::step(long long frames) {
    return send({{"cmd", "step"}, {"frames", frames}});
}

nlohmann::json DriveProcess::state() {
    return send({{"cmd", "state"}});
}

nlohmann::json DriveProcess::tap(const std::string& name) {
    return send({{"cmd", "tap"}, {"name", name}});
}

nlohmann::json DriveProcess::stepUntil(const std::string& page, const std::vector<std::string>& windows,
                                       long long frames) {
    nlohmann::json now = state();
    for (long long spent = 0; spent < frames; spent += SettleStep) {
        // A page is settled once it is the current one and its slide has ended; a further
        // second lets its opening animations finish.
        if (now["page"] == page && now["windows"] == windows) {
            // This last second is not counted in frames, so a call can step up to 60 more than its
            // limit. On a timeout the last state is returned without an error.
            step(60);
            return state();
        }
        step(SettleStep);
        now = state();
    }
    return now;
}

bool DriveProcess::playOneMove() {
    nlohmann::json now = state();
    if (!now.contains("game") || now["game"]["gamepause"].get<bool>() || now["game"]["busy"].get<bool>()) {
        return false;
    }
    game::rules::Board board;
    board.faces = now["game"]["board"].get<std::array<int, 49>>();
    const auto hint = game::rules::getHint(board);
    if (!hint) {
        return false;
    }
    const DragPlan drag = planDrag(*hint);
    send(designPoint("press", drag.press));
    step(1);
    send(designPoint("move", drag.hold));
    // The pointer rests at the hold point for dragHold frames before the release, which depends on
    // the frame rate.
    step(dragHold);
    send({{"cmd", "release"}});
    step(1);
    for (long long spent = 0; spent < SettleLimit; spent += SettleStep) {
        now = state();
        if (!now.contains("game") || !now["game"]["busy"].get<bool>()) {
            break;
        }
        step(SettleStep);
    }
    return true;
}

bool DriveProcess::passLevel(long long frames) {
    // The limit is turned into seconds at 60 frames each: 600 frames end 10 seconds after the
    // current time.
    const double until = state()["time"].get<double>() + static_cast<double>(frames) / 60;
    while (state()["time"].get<double>() < until) {
        const nlohmann::json now = state();
        const auto& open = now["windows"];
        if (std::find(open.begin(), open.end(), "LevelChear") != open.end()) {
            return true;
        }
        if (!playOneMove()) {
            // Frames must pass even when no move can be made, or the time would stand still and
            // the loop would not end.
            step(SettleStep);
        }
    }
    return false;
}

int DriveProcess::quit() {
    const nlohmann::json answer = send({{"cmd", "quit"}});
    EXPECT_EQ(answer["ok"], true);
    int status = 0;
    ::waitpid(pid, &status, 0);
    pid = -1;
    // A child ended by a signal has no exit code and gives -1, which cannot be mistaken for a
    // clean 0.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace orbtangle::testing

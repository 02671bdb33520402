#pragma once
#include "game/rules/Board.h"
#include "tests/support/ScratchFolder.h"
#include "tools/Bot.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

namespace orbtangle::testing {

// The game in drive mode as a child process: one command line out, one answer line back.
class DriveProcess {
  public:
    // Extra options follow "--headless --drive --data-dir DIR".
    DriveProcess(const std::filesystem::path& dataDir, std::vector<std::string> options = {});
    ~DriveProcess();
    DriveProcess(const DriveProcess&) = delete;
    DriveProcess& operator=(const DriveProcess&) = delete;

    // Sends the line as it is and returns the answer line.
    std::string sendLine(const std::string& line);
    nlohmann::json send(const nlohmann::json& command);
    nlohmann::json step(long long frames);
    nlohmann::json state();
    nlohmann::json tap(const std::string& name);
    // Steps until the page shows with no slide and the given windows (oldest first) open, at
    // most `frames` frames; the state then.
    nlohmann::json stepUntil(const std::string& page, const std::vector<std::string>& windows,
                             long long frames);

    // One move of the bot: the move finder's roll as a drag, then frames until the board is
    // settled again. False when the board holds no move or the game takes no drag.
    bool playOneMove();
    // Moves until the level-cleared window shows, at most `frames` frames of play.
    bool passLevel(long long frames);

    // Quits and waits for the exit status.
    int quit();

  private:
    int toChild = -1;
    int fromChild = -1;
    int pid = -1;
    std::string pending;
    // Frames a drag is held before its release, for the session's frame rate.
    long long dragHold = dragHoldFrames(1.0 / 60);
};

} // namespace orbtangle::testing

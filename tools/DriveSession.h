#pragma once
#include "engine/Log.h"
#include "engine/core/Math.h"
#include "host/GameStateReader.h"

#include <nlohmann/json.hpp>

#include <iosfwd>
#include <map>
#include <string>
#include <string_view>

namespace engine {
class HeadlessBackend;
}

namespace orbtangle {

class GameRuntime;

// The drive protocol: one JSON object a line in, exactly one JSON object a line out. Time moves
// only through "step"; pointer commands take effect in the next frame.
class DriveSession {
  public:
    DriveSession(GameRuntime& runtime, engine::HeadlessBackend& backend);

    // The answer to one line, without its line end.
    std::string answer(std::string_view line);
    // True once "quit" has been answered.
    bool finished() const { return quitting; }

  private:
    using Command = nlohmann::json (DriveSession::*)(const nlohmann::json& command);
    static const std::map<std::string, Command, std::less<>>& commands();

    nlohmann::json step(const nlohmann::json& command);
    nlohmann::json press(const nlohmann::json& command);
    nlohmann::json move(const nlohmann::json& command);
    nlohmann::json release(const nlohmann::json& command);
    nlohmann::json tap(const nlohmann::json& command);
    nlohmann::json key(const nlohmann::json& command);
    nlohmann::json typeText(const nlohmann::json& command);
    nlohmann::json state(const nlohmann::json& command);
    nlohmann::json screenshot(const nlohmann::json& command);
    nlohmann::json focus(const nlohmann::json& command);
    nlohmann::json host(const nlohmann::json& command);
    nlohmann::json message(const nlohmann::json& command);
    nlohmann::json log(const nlohmann::json& command);
    nlohmann::json prefs(const nlohmann::json& command);
    nlohmann::json quit(const nlohmann::json& command);

    nlohmann::json done() const;
    void stepFrames(long long count);

    GameRuntime& runtime;
    engine::HeadlessBackend& backend;
    GameStateReader stateReader;
    engine::LogCapture logLines;
    // Screen pixels of the last press, move or tap.
    engine::Vec2 pointer{};
    bool quitting = false;
    // What F11 would have done to a window.
    bool fullScreen = false;
};

// Reads commands until "quit" or the end of the input; the end counts as quitting too.
int runDrive(GameRuntime& runtime, engine::HeadlessBackend& backend, std::istream& in, std::ostream& out);

} // namespace orbtangle

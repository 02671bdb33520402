#pragma once
#include "engine/audio/RecordingOutput.h"
#include "engine/headless/HeadlessBackend.h"
#include "game/MainPage.h"
#include "host/GameRuntime.h"
#include "host/GameStateReader.h"
#include "host/tests/DriveProcess.h"
#include "tools/DriveSession.h"

#include <nlohmann/json.hpp>

#include <string>

namespace orbtangle::testing {

// The game in this process, driven through the same protocol, so that a test can reach what a
// child process keeps to itself: the game page's board, the recorded sound.
class InProcessGame {
  public:
    explicit InProcessGame(const std::string& folder)
        : runtime(options(folder), presenter), backend(runtime.world(), {}), drive(runtime, backend) {
        engine::AudioOutput::install(&audio);
    }

    nlohmann::json send(const nlohmann::json& command) {
        return nlohmann::json::parse(drive.answer(command.dump()));
    }
    game::MainPage* page() { return GameStateReader(runtime.world()).gamePage(); }
    void step(long long frames) { send({{"cmd", "step"}, {"frames", frames}}); }
    // Every play so far, and the mix as a device would have heard it.
    engine::RecordingOutput& sound() { return audio; }

  private:
    static HostOptions options(const std::string& folder) {
        HostOptions o;
        o.headless = true;
        o.dataDir = freshFolder(folder);
        o.seed = 21;
        prepareProcess(o);
        return o;
    }

    LoggingPresenter presenter;
    GameRuntime runtime;
    engine::HeadlessBackend backend;
    engine::RecordingOutput audio;
    DriveSession drive;
};

} // namespace orbtangle::testing

#pragma once
#include "engine/headless/HeadlessBackend.h"
#include "game/MainPage.h"
#include "host/GameRuntime.h"
#include "host/tests/DriveProcess.h"
#include "tools/DriveSession.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace orbtangle::testing {

// The game in this process, driven through the same protocol, so that a test can reach into
// the game page: hand it a board no deal would give, or read what it shows.
class InProcessGame {
  public:
    InProcessGame(const std::string& folder, std::uint64_t seed)
        : runtime(options(folder, seed), presenter), backend(runtime.world(), {}), drive(runtime, backend) {}

    nlohmann::json send(const nlohmann::json& command) {
        return nlohmann::json::parse(drive.answer(command.dump()));
    }
    game::MainPage* page() { return GameStateReader(runtime.world()).gamePage(); }
    void step(long long frames) { send({{"cmd", "step"}, {"frames", frames}}); }

  private:
    static HostOptions options(const std::string& folder, std::uint64_t seed) {
        HostOptions o;
        o.headless = true;
        o.dataDir = freshFolder(folder);
        o.seed = seed;
        prepareProcess(o);
        return o;
    }

    LoggingPresenter presenter;
    GameRuntime runtime;
    engine::HeadlessBackend backend;
    DriveSession drive;
};

} // namespace orbtangle::testing

#pragma once
#include "engine/audio/RecordingOutput.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/io/Prefs.h"
#include "host/DesktopActivity.h"
#include "host/GameRuntime.h"
#include "tools/DriveSession.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>

namespace game {
class MainPage;
}

namespace orbtangle {

// The game in this process, as the headless program runs it (virtual clock, every sound into a
// recorder), with its data in the given folder. Tests and benchmarks drive it through the same
// protocol or step it directly, and can reach into the game page: hand it a board no deal would
// give, or read what it shows and what it plays.
class InProcessGame {
  public:
    // `settings` name the game server, as --server and --server-port do.
    InProcessGame(const std::filesystem::path& dataDir, std::uint64_t seed,
                  const HostSettings& settings = {});

    nlohmann::json send(const nlohmann::json& command);
    void step(long long frames);
    game::MainPage* page();
    engine::World& world() { return runtime.world(); }
    engine::HeadlessBackend& headless() { return backend; }
    // Every play so far, and the mix as a device would have heard it.
    engine::RecordingOutput& sound() { return audio; }

  private:
    // The game's store in its own data folder, as a fresh process would have it, even when
    // several games run one after another in one process.
    struct OwnStore {
        explicit OwnStore(const std::filesystem::path& file);
        ~OwnStore();
        OwnStore(const OwnStore&) = delete;
        OwnStore& operator=(const OwnStore&) = delete;
        engine::Prefs prefs;
    };

    OwnStore store;
    LoggingPresenter presenter;
    GameRuntime runtime;
    engine::HeadlessBackend backend;
    engine::RecordingOutput audio;
    DriveSession drive;
};

} // namespace orbtangle

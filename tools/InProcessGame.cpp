#include "tools/InProcessGame.h"

#include "data/publicMethods.h"
#include "game/MainPage.h"
#include "host/GameStateReader.h"
#include "scene/ProcessState.h"

using data::publicMethods;

namespace orbtangle {
namespace {

// A fresh process's class-wide state first: one game after another in a process must not find
// the last one's bridge, windows or addresses.
HostOptions headlessOptions(const std::filesystem::path& dataDir, std::uint64_t seed,
                            const HostSettings& settings) {
    scene::resetProcessState();
    HostOptions o;
    o.headless = true;
    o.dataDir = dataDir;
    o.seed = seed;
    o.settings = settings;
    prepareProcess(o);
    return o;
}

} // namespace

InProcessGame::OwnStore::OwnStore(const std::filesystem::path& file) : prefs(file) {
    publicMethods::usePrefs(&prefs);
}

InProcessGame::OwnStore::~OwnStore() {
    publicMethods::usePrefs(nullptr);
}

InProcessGame::InProcessGame(const std::filesystem::path& dataDir, std::uint64_t seed,
                             const HostSettings& settings)
    : store(dataDir / "prefs.json"), runtime(headlessOptions(dataDir, seed, settings), presenter),
      backend(runtime.world(), {}), drive(runtime, backend) {
    engine::AudioOutput::install(&audio);
}

nlohmann::json InProcessGame::send(const nlohmann::json& command) {
    // The command goes through text both ways, as a line of the protocol would.
    return nlohmann::json::parse(drive.answer(command.dump()));
}

void InProcessGame::step(long long frames) {
    send({{"cmd", "step"}, {"frames", frames}});
}

game::MainPage* InProcessGame::page() {
    return GameStateReader(runtime.world()).gamePage();
}

} // namespace orbtangle

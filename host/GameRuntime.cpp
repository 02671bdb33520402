#include "host/GameRuntime.h"

#include "data/Constant.h"
#include "data/GameData.h"
#include "data/publicMethods.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"
#include "examples/drawing/DemoScene.h"
#include "net/PhoneInterface.h"
#include "net/UHttp.h"
#include "scene/GameScene.h"

#include <chrono>
#include <random>
#include <utility>

using data::Constant;
using data::GameData;
using data::publicMethods;
using net::PhoneInterface;
using net::UHttp;

namespace orbtangle {
namespace {

// An installed program keeps its data beside it, <prefix>/bin/orbtangle and
// <prefix>/share/orbtangle, and reads that even when the build folder it came from still exists.
void findInstalledData() {
    std::error_code ec;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", ec);
    const auto installed = program.parent_path().parent_path() / "share" / "orbtangle";
    if (!ec && engine::Files::folderExists(installed)) {
        engine::Paths::overrideDataPath(installed);
    } else if (!engine::Files::folderExists(engine::Paths::dataPath())) {
        engine::Log::write("no game data in " + engine::Paths::dataPath().string() + " or " +
                           installed.string());
    }
}

void useServers(const HostSettings& settings) {
    if (!settings.server.empty()) {
        Constant::setGameServerHost(settings.server);
    }
    if (!settings.files.empty()) {
        Constant::setFileServiceHost(settings.files);
    }
    if (const auto port = settings.serverPort) {
        PhoneInterface::mapPorts([served = *port](int) { return served; });
    }
}

ServerEndpoint gameServer(const HostSettings& settings) {
    return serverEndpointOf(GameData::getInstance().ServerHost,
                            settings.serverPort.value_or(PhoneInterface::ProgressPort))
        .value_or(ServerEndpoint{});
}

DesktopActivity::Config activityConfig(const HostOptions& options) {
    DesktopActivity::Config config;
    config.adverts = options.adverts;
    config.settingsFile = DesktopSettings::defaultFile();
    config.server = [settings = options.settings] { return gameServer(settings); };
    return config;
}

// Long enough for an upload to a server that answers, short enough not to keep a closed
// window hanging when it does not.
constexpr auto QuitGrace = std::chrono::seconds(3);

int pendingExchanges() {
    const auto* bridge = dynamic_cast<const PhoneInterface*>(GameData::getInstance().GameInterface());
    return bridge ? bridge->pendingExchanges() : 0;
}

} // namespace

namespace {

std::uint64_t seedOfRun(const HostOptions& options) {
    if (options.seed) {
        return *options.seed;
    }
    std::random_device entropy;
    return (std::uint64_t{entropy()} << 32) | entropy();
}

} // namespace

void prepareProcess(const HostOptions& options) {
    engine::Log::setVerbose(options.verbose);
    if (options.dataDir) {
        engine::Paths::overrideUserDataDir(*options.dataDir);
    }
    if (engine::Files::createFolder(engine::Paths::userDataDir())) {
        engine::Log::openFile(engine::Paths::logFile().string());
    }
    // Writes killed half-way (a crash, a power cut) leave their temporaries behind.
    engine::Files::removeStaleTemporaries(engine::Paths::userDataDir());
    engine::Files::removeStaleTemporaries(UHttp::GetLocalDataPath());
    findInstalledData();
    useServers(options.settings);
    const std::uint64_t seed = seedOfRun(options);
    engine::Random::shared().reseed(seed);
    // Enough to replay the run: the same seed deals the same boards.
    engine::Log::note(std::string(VersionText) + " starts: seed " + std::to_string(seed) + ", data folder " +
                      engine::Paths::userDataDir().string() + ", assets " +
                      engine::Paths::dataPath().string());
}

GameRuntime::GameRuntime(const HostOptions& options, HostPresenter& presenter, Scene build)
    : store(publicMethods::prefs()), desktop(scene, presenter, activityConfig(options)), demo(options.demo),
      watchAtStart(options.watch) {
    engine::Host::setActivity(&desktop);
    // One write of the store per frame that changed it, however many values the frame set; a
    // kill loses at most the frame it lands in.
    store.coalesceWrites(true);
    scene.atFrameEnd([this] { store.flush(); });
    if (build == Scene::Now) {
        buildScene();
    }
}

void GameRuntime::buildScene() {
    if (built) {
        return;
    }
    built = true;
    if (demo) {
        buildDemoScene(scene);
    } else {
        // The menu's first look finds it and leads straight to the game page.
        GameData::getInstance().nextGame = std::exchange(watchAtStart, std::nullopt);
        scene::buildGameScene(scene);
    }
    store.flush();
}

GameRuntime::~GameRuntime() {
    engine::Host::setActivity(nullptr);
    store.coalesceWrites(false);
}

void GameRuntime::quit(const std::function<void()>& stepFrame) {
    scene.notifyQuit();
    awaitExchanges(stepFrame);
}

void GameRuntime::awaitExchanges(const std::function<void()>& stepFrame) {
    const auto deadline = std::chrono::steady_clock::now() + QuitGrace;
    while (pendingExchanges() > 0 && std::chrono::steady_clock::now() < deadline) {
        stepFrame();
    }
}

} // namespace orbtangle

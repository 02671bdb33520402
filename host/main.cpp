/*
 * Runs the demo scene from the command line, either headless or in a window, for a number of
 * frames and with an optional screenshot. Options are parsed first, then the data folder, log and
 * random seed are set up, and only then is the world built and handed to one of the two runners.
 * The exit status is 2 for bad options and 1 when the backend or the picture fails.
 */
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/audio/SdlAudioOutput.h"
#include "engine/core/World.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"
#include "engine/render/Picture.h"
#include "engine/sdl/WindowBackend.h"
#include "host/DemoScene.h"
#include "host/HostOptions.h"

#include <cstdio>
#include <string_view>
#include <vector>

namespace {

using namespace orbtangle;

// The override has to come first, as the folder and the log path are asked for after it. Without a
// folder the run goes on with no log file opened.
void prepareDataFolder(const HostOptions& options) {
    if (options.dataDir) {
        engine::Paths::overrideUserDataDir(*options.dataDir);
    }
    if (engine::Files::createFolder(engine::Paths::userDataDir())) {
        engine::Log::openFile(engine::Paths::logFile().string());
    }
}

// Headless runs stay silent: no audio output is installed, so sources play nothing.
int runHeadless(engine::World& world, const HostOptions& options) {
    engine::HeadlessBackend backend(world, {480, 800, static_cast<double>(options.fps)});
    if (!backend.ready()) {
        return 1;
    }
    // Needs options.frames to be set. With 60 frames, 59 run here and the 60th below, after the
    // picture has been requested.
    backend.stepFrames(*options.frames - 1);
    if (options.screenshot) {
        backend.requestPicture();
    }
    backend.step();
    return !options.screenshot || backend.writePicture(*options.screenshot) ? 0 : 1;
}

int runWindow(engine::World& world, const HostOptions& options) {
    engine::WindowBackend backend(world, {});
    if (!backend.ready()) {
        return 1;
    }
    engine::SdlAudioOutput audio;
    engine::AudioOutput::install(&audio);
    if (!options.screenshot) {
        backend.run(options.frames);
        return 0;
    }
    // The picture is of the last frame: run one frame short, then the captured one.
    if (!backend.run(*options.frames - 1)) {
        // The run ended before its last frame: no picture is written, yet the status is 0.
        return 0;
    }
    backend.capture();
    backend.run(1);
    const auto& picture = backend.picture();
    return picture && engine::writePng(*picture, *options.screenshot) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    const ParsedOptions parsed = parseOptions(args);
    if (!parsed.options) {
        std::fprintf(stderr, "%s\n", parsed.error.c_str());
        return 2;
    }
    const HostOptions& options = *parsed.options;
    if (options.help) {
        std::fputs(UsageText, stdout);
        return 0;
    }
    prepareDataFolder(options);
    // Seeded before the scene is built, so that draws made while building it follow the seed too.
    if (options.seed) {
        engine::Random::shared().reseed(*options.seed);
    }
    engine::World world;
    buildDemoScene(world);
    return options.headless ? runHeadless(world, options) : runWindow(world, options);
}

/*
 * Runs the game with no window, in one of four ways. runHeadless builds the runtime and then a
 * backend over its world, puts a recorder in place of a sound device, and hands over to the first
 * mode the options ask for: drive, review sheet, autoplay, then a plain count of frames. The last
 * two share finishWithPicture, which steps their final counted frame, and both then quit the
 * runtime with a callback that can step further frames.
 */
#include "tools/HeadlessRuns.h"

#include "engine/Log.h"
#include "engine/audio/RecordingOutput.h"
#include "engine/headless/HeadlessBackend.h"
#include "host/GameRuntime.h"
#include "tools/Bot.h"
#include "tools/DriveSession.h"
#include "tools/ReviewSheet.h"

#include <iostream>

namespace orbtangle {
namespace {

// A bot that keeps passing levels would play for ever; without --frames it stops after an hour
// of game time.
constexpr long long AutoplayHours = 1;

// At 60 frames a second the default comes to 1 * 3600 * 60 = 216000 frames.
long long autoplayFrames(const HostOptions& options) {
    return options.frames.value_or(AutoplayHours * 3600 * options.fps);
}

bool finishWithPicture(engine::HeadlessBackend& backend, const HostOptions& options) {
    if (options.screenshot) {
        // The request comes before the step, so that the picture is of the frame stepped next.
        backend.requestPicture();
    }
    backend.step();
    // A run that asked for no picture counts as a success.
    return !options.screenshot || backend.writePicture(*options.screenshot);
}

int runFrames(GameRuntime& runtime, engine::HeadlessBackend& backend, const HostOptions& options) {
    // Needs options.frames to be set. The last frame is left to finishWithPicture: of 10 frames,
    // nine are stepped here.
    backend.stepFrames(*options.frames - 1);
    const bool written = finishWithPicture(backend, options);
    runtime.quit([&backend] { backend.step(); });
    return written ? 0 : 1;
}

int runAutoplay(GameRuntime& runtime, engine::HeadlessBackend& backend, const HostOptions& options) {
    auto& bot = runtime.world().create("Autoplay").addComponent<AutoplayBot>();
    const long long limit = autoplayFrames(options);
    // Starts at 1 to count the frame finishWithPicture will step: with a limit of 5 the loop steps
    // four and the log says 5.
    long long frames = 1;
    for (; frames < limit && !bot.gameOver(); ++frames) {
        backend.step();
    }
    const bool written = finishWithPicture(backend, options);
    const GameStateReader game(runtime.world());
    const auto state = game.game();
    engine::Log::write(
        "autoplay: " + std::string(bot.gameOver() ? "game over" : "stopped") + " after " +
        std::to_string(frames) + " frames and " + std::to_string(bot.moves()) + " moves" +
        (state ? ", level " + std::to_string(state->level) + ", score " + std::to_string(state->score)
               : std::string()));
    runtime.quit([&backend] { backend.step(); });
    return written ? 0 : 1;
}

} // namespace

int runHeadless(const HostOptions& options) {
    LoggingPresenter presenter;
    GameRuntime runtime(options, presenter);
    engine::HeadlessBackend backend(runtime.world(), {480, 800, static_cast<double>(options.fps)});
    if (!backend.ready()) {
        return 1;
    }
    // Sources play into a recorder: nothing is heard, the latest plays are kept.
    engine::RecordingOutput audio;
    engine::AudioOutput::install(&audio);
    if (options.drive) {
        return runDrive(runtime, backend, std::cin, std::cout);
    }
    if (options.reviewSheet) {
        return writeReviewSheet(runtime, backend, *options.reviewSheet) ? 0 : 1;
    }
    if (options.autoplay) {
        return runAutoplay(runtime, backend, options);
    }
    return runFrames(runtime, backend, options);
}

} // namespace orbtangle

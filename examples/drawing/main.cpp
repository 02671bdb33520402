// The engine's drawing facilities at work, without the framework or the game: in a window, or
// with --headless for a number of frames (--frames, 120 by default) and a PNG of the last one
// (--screenshot FILE).
#include "examples/drawing/DemoScene.h"

#include "engine/core/AppInfo.h"
#include "engine/core/World.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/sdl/WindowBackend.h"

#include <charconv>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Options {
    bool headless = false;
    long long frames = 120;
    std::optional<std::string> screenshot;
};

// Gives nothing at the first argument it cannot use, which main answers with the usage text and
// status 2. Options may come in any order, and a repeated one keeps its last value.
std::optional<Options> parse(const std::vector<std::string_view>& args) {
    Options options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // A value option in last place fails its own test and falls through to the final branch,
        // so a lone "--frames" is refused.
        const bool hasValue = i + 1 < args.size();
        if (args[i] == "--headless") {
            options.headless = true;
        } else if (args[i] == "--screenshot" && hasValue) {
            options.screenshot = std::string(args[++i]);
        } else if (args[i] == "--frames" && hasValue) {
            const std::string_view value = args[++i];
            const auto [end, error] =
                std::from_chars(value.data(), value.data() + value.size(), options.frames);
            // from_chars stops without an error at the first character that is no digit, so "12x"
            // is caught by the end pointer and an overflow by the error code. The lower bound of 1
            // keeps the frames - 1 in main from going negative.
            if (error != std::errc{} || end != value.data() + value.size() || options.frames < 1) {
                return std::nullopt;
            }
        } else {
            return std::nullopt;
        }
    }
    return options;
}

} // namespace

int main(int argc, char** argv) {
    const std::optional<Options> options = parse({argv + 1, argv + argc});
    if (!options) {
        std::fputs("usage: drawing-example [--headless [--frames N] [--screenshot FILE]]\n", stderr);
        return 2;
    }
    engine::AppInfo::use({"drawing-example", "Drawing", {480, 800}, "."});
    engine::World world;
    orbtangle::buildDemoScene(world);
    if (options->headless) {
        engine::HeadlessBackend backend(world);
        // stepAndCapture takes the last step, so the default of 120 is 119 plain frames and one
        // captured.
        backend.stepFrames(options->frames - 1);
        backend.stepAndCapture();
        return !options->screenshot || backend.writePicture(*options->screenshot) ? 0 : 1;
    }
    // The frame count and the screenshot path have no effect in a window.
    engine::WindowBackend window(world, {});
    if (!window.ready()) {
        return 1;
    }
    window.run(std::nullopt);
    return 0;
}

#include "desktop/WindowRun.h"
#include "engine/Heap.h"
#include "host/DesktopApp.h"
#include "host/GameRuntime.h"
#include "host/HostOptions.h"
#include "tools/HeadlessRuns.h"

#include <cstdio>
#include <string_view>
#include <vector>

int main(int argc, char** argv) {
    using namespace orbtangle;
    // Before any thread starts: the program runs for hours, loading pages' art as they come.
    engine::Heap::keepSlackSmall();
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
    if (options.version) {
        std::printf("%s\n", VersionText);
        return 0;
    }
    // The review sheet draws offscreen, window or not.
    const bool windowed = !options.headless && !options.reviewSheet;
    // Before anything is written: a run without a window saves nothing.
    if (windowed && !displayNamed()) {
        std::fprintf(stderr, "%s\n", NoDisplayText);
        return 1;
    }
    engine::AppInfo::use(desktopApp());
    prepareProcess(options);
    return windowed ? runWindow(options) : runHeadless(options);
}

#pragma once
#include "engine/core/Math.h"

#include <filesystem>
#include <string>

namespace engine {

// Who the engine runs for. The host says so once at start-up, before anything asks for a path,
// opens a window or sends a request; until then a neutral placeholder stands in.
struct AppInfo {
    // Names the user data folder and the log file.
    std::string name = "app";
    // The window title and the HTTP user agent.
    std::string title = "App";
    // The design area in pixels: the window's first size and the headless picture's size.
    Vec2 designSize{640, 360};
    // The built-in assets (Paths::dataPath() unless overridden).
    std::filesystem::path assetDir = "assets";

    static const AppInfo& current();
    static void use(AppInfo info);
    // Back to the placeholder (tests).
    static void reset();
};

} // namespace engine

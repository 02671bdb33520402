#pragma once
#include "engine/core/AppInfo.h"

namespace orbtangle {

// Who the engine runs for: this game, its window, and its art and sound where the build (or the
// installation, found at start-up) put them.
engine::AppInfo desktopApp();

} // namespace orbtangle

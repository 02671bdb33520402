#pragma once
#include "host/HostOptions.h"

namespace orbtangle {

// The desktop window on the real clock, with sound, the remembered window size, the keys, the
// hand cursor over buttons and the desktop's dialogs and browser. The exit status of the program.
int runWindow(const HostOptions& options);

// A window needs a display server named by DISPLAY (X) or WAYLAND_DISPLAY; without one SDL would
// fall back to drawing offscreen, a window nobody sees. SDL's dummy driver asked for by name is a
// window nobody sees on purpose: the benchmarks measure the windowed game on it.
bool displayNamed();
constexpr const char* NoDisplayText = "no display: set DISPLAY, or run with --headless";

} // namespace orbtangle

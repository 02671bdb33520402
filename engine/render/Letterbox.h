#pragma once
#include "engine/core/Math.h"

namespace engine {

// Output pixels, origin top left, y down.
struct Viewport {
    int x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(Viewport, Viewport) = default;
};

// The largest rectangle of the design's shape centred in the output; bars fill the rest.
Viewport letterbox(int outputWidth, int outputHeight, int designWidth, int designHeight);

// A point given in window coordinates (origin top left, y down; on HiDPI screens fewer than
// the output pixels) as screen pixels of the world: output pixels from the viewport's bottom
// left, y up. Points over the bars fall outside the screen.
Vec2 windowToScreen(Vec2 windowPoint, Vec2 windowSize, Vec2 outputSize, const Viewport& viewport);

struct WindowSize {
    int width = 0, height = 0;
    friend bool operator==(WindowSize, WindowSize) = default;
};

// The size a window opens at inside the usable area of the display: a remembered size (both
// sides above zero) as it was, else the largest size of the design's shape; either way kept
// inside the area and not below the minimum.
WindowSize openingSize(WindowSize area, WindowSize design, WindowSize remembered, WindowSize minimum);

} // namespace engine

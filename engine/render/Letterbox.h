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

} // namespace engine

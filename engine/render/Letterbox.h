#pragma once
#include "engine/core/Math.h"

#include <optional>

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

// Screen coordinates, origin top left, y down: a display's usable area, or a window's client area.
struct ScreenRect {
    int x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(ScreenRect, ScreenRect) = default;
};

// What a window manager's frame adds around the client area.
struct FrameBorders {
    int top = 0, left = 0, bottom = 0, right = 0;
    friend bool operator==(FrameBorders, FrameBorders) = default;
};

struct ScreenPoint {
    int x = 0, y = 0;
};

struct WindowRequest {
    WindowSize design;
    WindowSize minimum;
    // As openingSize takes it: both sides above zero, or the largest size of the design's shape.
    WindowSize remembered;
    // Where the client area's top left corner stood (before full screen); none centres it.
    std::optional<ScreenPoint> at;
};

// The client area of a window whose frame lies wholly inside the usable area: sized by
// openingSize within the area less the frame, at the requested place moved in only as far as it
// takes, or centred.
ScreenRect placeWindow(ScreenRect usable, FrameBorders frame, const WindowRequest& request);

} // namespace engine

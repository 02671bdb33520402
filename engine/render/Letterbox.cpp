/*
 * Works out where a picture of fixed shape sits in an output, how large and where a window opens,
 * and how a window point maps into that picture. placeWindow takes the frame's borders off the
 * usable area and has openingSize pick a size there, which falls back on letterbox when none is
 * remembered. The functions hold no state.
 */
#include "engine/render/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace engine {

Viewport letterbox(int outputWidth, int outputHeight, int designWidth, int designHeight) {
    if (outputWidth <= 0 || outputHeight <= 0 || designWidth <= 0 || designHeight <= 0) {
        return {};
    }
    // The tighter side decides: an 800 by 600 design in 1920 by 1080 gets min(2.4, 1.8) = 1.8, so
    // 1440 by 1080 with a bar of 240 at each side.
    const double scale = std::min(static_cast<double>(outputWidth) / designWidth,
                                  static_cast<double>(outputHeight) / designHeight);
    const int width = std::min(outputWidth, static_cast<int>(std::lround(designWidth * scale)));
    const int height = std::min(outputHeight, static_cast<int>(std::lround(designHeight * scale)));
    return {(outputWidth - width) / 2, (outputHeight - height) / 2, width, height};
}

WindowSize openingSize(WindowSize area, WindowSize design, WindowSize remembered, WindowSize minimum) {
    WindowSize size = remembered;
    if (size.width <= 0 || size.height <= 0) {
        const Viewport fit = letterbox(area.width, area.height, design.width, design.height);
        size = {fit.width, fit.height};
    }
    // The minimum is applied last, so it wins over a smaller area.
    size.width = std::max(std::min(size.width, area.width), minimum.width);
    size.height = std::max(std::min(size.height, area.height), minimum.height);
    return size;
}

namespace {

// The nearest of [low, high] to value; low when the range is empty (a window larger than the
// area keeps its top left corner in it).
int keptWithin(int value, int low, int high) {
    return std::max(low, std::min(value, high));
}

} // namespace

ScreenRect placeWindow(ScreenRect usable, FrameBorders frame, const WindowRequest& request) {
    const WindowSize area{usable.width - frame.left - frame.right, usable.height - frame.top - frame.bottom};
    const WindowSize size = openingSize(area, request.design, request.remembered, request.minimum);
    const int left = usable.x + frame.left;
    const int top = usable.y + frame.top;
    const int x = request.at ? request.at->x : left + (area.width - size.width) / 2;
    const int y = request.at ? request.at->y : top + (area.height - size.height) / 2;
    // A client width of 1000 in an area of 800 makes the upper bound left - 200, and keptWithin
    // then answers left.
    return {keptWithin(x, left, left + area.width - size.width),
            keptWithin(y, top, top + area.height - size.height), size.width, size.height};
}

Vec2 windowToScreen(Vec2 windowPoint, Vec2 windowSize, Vec2 outputSize, const Viewport& viewport) {
    const float sx = windowSize.x > 0 ? outputSize.x / windowSize.x : 1;
    const float sy = windowSize.y > 0 ? outputSize.y / windowSize.y : 1;
    const float px = windowPoint.x * sx;
    const float py = windowPoint.y * sy;
    // Flips y about the viewport's bottom edge: with y 150 and height 900, output row 100 becomes
    // 950.
    return {px - static_cast<float>(viewport.x), static_cast<float>(viewport.y + viewport.height) - py};
}

} // namespace engine

#pragma once
#include "engine/core/World.h"
#include "engine/render/DrawList.h"
#include "engine/render/LastPainted.h"
#include "engine/render/Letterbox.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GlPainter;
class Texture;

// The browser page: a canvas of its CSS size times the device pixel ratio, with the design area
// letterboxed in it as in the desktop window, drawn on WebGL once per animation frame on the
// real clock, and painted only when its picture differs from the last one painted (a still menu
// or pause window costs the page no painting). Mouse and the first touch become the world's pointer (the page
// neither scrolls nor zooms under a finger); losing focus or being hidden reaches the components as a focus
// change.
class WebBackend : public FrameDrawer {
  public:
    struct Options {
        int designWidth = 480;
        int designHeight = 800;
        // The CSS selector of the canvas.
        std::string canvas = "#canvas";
        Color bars{0, 0, 0, 1};
    };
    WebBackend(World& world, Options options);
    ~WebBackend() override;
    WebBackend(const WebBackend&) = delete;
    WebBackend& operator=(const WebBackend&) = delete;

    // False when the browser gave no WebGL (the reason is in the log).
    bool ready() const { return painter != nullptr; }

    // Has the browser decode these textures' pictures for the canvas's scale now, ahead of their
    // first draw (the first page's, while the scene is built).
    void decodeAhead(std::vector<std::shared_ptr<Texture>> textures);

    // Hands the frames to the browser: before each, everyFrame runs, then the world steps. Returns
    // at once; the page goes on calling. The world's first step waits for the pictures asked
    // for ahead, so the first frame painted is whole.
    void run(std::function<void()> everyFrame);

    // Sees every key pressed (the DOM's key name, such as "Escape" or "m"); true when the game
    // used it, which keeps the browser from acting on it too.
    std::function<bool(std::string_view key)> keyListener;

    // What the page's own figures and tests read.
    struct Figures {
        long long frames = 0;
        // The frames whose picture changed, and so were painted.
        long long painted = 0;
        // The frames not painted because a picture they draw was still being decoded: the canvas
        // kept the last picture painted.
        long long heldForPictures = 0;
        // performance.now() when the first frame was painted.
        double firstFrameAt = -1;
        // Milliseconds spent stepping the world (drawing included) in all frames so far, and
        // the drawing's part of it: a span's mean is its difference over its frames.
        double workMs = 0;
        double drawMs = 0;
        int drawCalls = 0;
        int outputWidth = 0, outputHeight = 0;
        double pixelRatio = 1;
        bool focused = true;
    };
    const Figures& figures() const { return stats; }
    // A point of the design area (origin top left, y down) in the canvas's CSS pixels.
    Vec2 designToPage(Vec2 design) const;

    void drawFrame(World& world) override;

    // Input arrives through the browser's callbacks; these are their entry points.
    void pointer(PointerAction action, double clientX, double clientY);
    void touch(PointerAction action, long identifier, double clientX, double clientY);
    bool key(std::string_view name);
    void attention(bool visible, std::optional<bool> focused);

  private:
    void frame();
    bool aheadDecoded();
    void fitCanvas();
    float outputScale() const;

    World& scene;
    Options config;
    std::unique_ptr<GlPainter> painter;
    DrawList list;
    LastPainted lastPainted;
    Viewport viewport;
    double cssWidth = 0, cssHeight = 0;
    std::optional<long> finger;
    bool mouseHeld = false;
    bool visible = true, windowFocused = true;
    std::function<void()> beforeFrame;
    std::vector<std::shared_ptr<Texture>> ahead;
    Figures stats;
};

} // namespace engine

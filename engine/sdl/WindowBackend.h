#pragma once
#include "engine/core/AppInfo.h"
#include "engine/core/World.h"
#include "engine/io/Image.h"
#include "engine/render/DrawList.h"
#include "engine/render/Letterbox.h"

#include <SDL.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine {

class SdlPainter;

// The desktop window: the design area scaled to fit a resizable window with bars around it,
// sharp on HiDPI screens, drawn every frame on the GPU with vsync (SDL's software renderer
// when there is no GPU), on the real clock. Mouse and touch both become the world's pointer;
// focus and quit reach the world's components. The world's screen is the design area in
// output pixels, so the camera's conversions agree with what is drawn.
// Audio is not the window's business: the audio output opens SDL's audio subsystem itself.
class WindowBackend : public FrameDrawer {
  public:
    struct Options {
        std::string title = AppInfo::current().title;
        int designWidth = static_cast<int>(AppInfo::current().designSize.x);
        int designHeight = static_cast<int>(AppInfo::current().designSize.y);
        // The window's size at opening, in window coordinates; 0 opens it at the design size.
        int windowWidth = 0;
        int windowHeight = 0;
    };
    WindowBackend(World& world, Options options);
    ~WindowBackend() override;
    WindowBackend(const WindowBackend&) = delete;
    WindowBackend& operator=(const WindowBackend&) = delete;

    // False when no window could be opened (the reason is in the log).
    bool ready() const { return painter != nullptr; }

    // Runs frames until the window is closed or, when given, the frame limit is reached;
    // false once the window has been closed.
    bool run(std::optional<long long> frameLimit);
    // Keeps the picture of the next drawn frame for picture().
    void capture() { captureWanted = true; }
    const std::optional<Image>& picture() const { return captured; }

    // Sees every event before the backend handles it (the host's keys, for one).
    std::function<void(const SDL_Event&)> eventListener;
    // The open window, for the host's dialogs and its remembered size; null when none opened.
    SDL_Window* sdlWindow() const { return window; }

    void drawFrame(World& world) override;

  private:
    // Hands the pending events to the world; false once the window is to close.
    bool pumpEvents();
    void handleWindowEvent(const SDL_WindowEvent& event);
    enum class PointerAction { Press, Move, Release };
    void pointer(PointerAction action, Vec2 windowPoint);
    Vec2 outputSize() const;
    Vec2 windowSize() const;
    void updateScreen();

    World& scene;
    Options config;
    bool videoStarted = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    bool vsync = false;
    std::unique_ptr<SdlPainter> painter;
    DrawList list;
    Viewport viewport;
    std::optional<SDL_FingerID> finger;
    bool captureWanted = false;
    std::optional<Image> captured;
};

} // namespace engine

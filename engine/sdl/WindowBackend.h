#pragma once
#include "engine/core/AppInfo.h"
#include "engine/core/World.h"
#include "engine/io/Image.h"
#include "engine/render/DrawList.h"
#include "engine/render/Letterbox.h"

#include <SDL.h>

#include <filesystem>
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
        // A remembered size, in window coordinates; 0 opens the window at the largest size of
        // the design's shape that fits the display's usable area. Either way it fits the area.
        int windowWidth = 0;
        int windowHeight = 0;
        int minimumWidth = 240;
        int minimumHeight = 400;
        // PNG pictures for the bars beside the design area; empty leaves the bars black. The
        // leading picture fills the bar above the area, or, turned a quarter to the left, the
        // bar left of it, its lower edge against the area; the trailing one the bar below or
        // right of it, its upper edge against the area.
        std::filesystem::path leadingBarArt;
        std::filesystem::path trailingBarArt;
        // A PNG for the window's icon, set once the first frame is shown; empty keeps the system's.
        std::filesystem::path icon;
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
    // Output pixels per design pixel in the viewport now.
    float outputScale() const;

    void drawFrame(World& world) override;
    // Desktop full screen and back.
    void toggleFullScreen();
    bool fullScreen() const;

  private:
    // Hands the pending events to the world; false once the window is to close.
    bool pumpEvents();
    void handleWindowEvent(const SDL_WindowEvent& event);
    void pointer(PointerAction action, Vec2 windowPoint);
    Vec2 outputSize() const;
    Vec2 windowSize() const;
    void updateScreen();
    ScreenRect placement(int display, FrameBorders frame, WindowSize size,
                         std::optional<ScreenPoint> at) const;
    void moveTo(const ScreenRect& place);
    int display() const;
    void fitFrame();
    void enterFullScreen();
    void leaveFullScreen();
    void restoreWindowed();
    void setIcon();
    void drawBars();
    void releaseUnusedMemoryNowAndThen(Uint32 now);
    SDL_Texture* loadBar(const std::filesystem::path& art) const;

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
    bool framed = false;
    // Where the client area stood before full screen.
    std::optional<ScreenRect> windowed;
    SDL_Texture* leadingBar = nullptr;
    SDL_Texture* trailingBar = nullptr;
    bool barsLoaded = false;
    bool iconSet = false;
    bool firstFrameShown = false;
    Uint32 unusedMemoryReleasedAt = 0;
    bool captureWanted = false;
    std::optional<Image> captured;
};

} // namespace engine

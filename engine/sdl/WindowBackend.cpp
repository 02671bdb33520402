#include "engine/sdl/WindowBackend.h"

#include "engine/CodePages.h"
#include "engine/Heap.h"
#include "engine/Log.h"
#include "engine/core/Camera.h"
#include "engine/io/Files.h"
#include "engine/io/Png.h"
#include "engine/render/FrameCollector.h"
#include "engine/sdl/SdlPainter.h"

#include <algorithm>
#include <string>

namespace engine {
namespace {

// Without vsync (the software fallback) frames are paced to this rate instead.
constexpr Uint32 FallbackFrameMs = 16;
// How long code and read-only data not touched since, and free heap pages, may stay resident:
// start-up's and a finished transfer's pages go within it, the frame's own come straight back (a
// few dozen faults, as each brings its neighbours). A second keeps the frame's resident code near
// what one frame touches, where five seconds let it gather every rarer path's too.
constexpr Uint32 UnusedMemoryKeptMs = 1000;

SDL_Renderer* createRenderer(SDL_Window* window, bool& vsync) {
    if (SDL_Renderer* gpu =
            SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)) {
        // Asking for vsync does not guarantee it, so the renderer is asked what it got. If the
        // query fails, the zeroed info reads as no vsync and run() paces the frames itself.
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(gpu, &info);
        vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        return gpu;
    }
    Log::write(std::string("no GPU renderer, drawing in software: ") + SDL_GetError());
    vsync = false;
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

// Until the window manager has framed the window, room is kept above it for a title bar.
constexpr FrameBorders AssumedFrame{40, 0, 0, 0};

std::optional<FrameBorders> frameOf(SDL_Window* window) {
    FrameBorders frame;
    if (SDL_GetWindowBordersSize(window, &frame.top, &frame.left, &frame.bottom, &frame.right) != 0) {
        return std::nullopt;
    }
    return frame;
}

// Panels and docks left out; the whole display when the system names no usable part.
std::optional<ScreenRect> usableArea(int display) {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0 && SDL_GetDisplayBounds(display, &usable) != 0) {
        return std::nullopt;
    }
    return ScreenRect{usable.x, usable.y, usable.w, usable.h};
}

// An empty path, an unreadable file and a failed decode all end as no picture, so callers have one
// case to handle.
std::optional<Image> readPicture(const std::filesystem::path& file) {
    if (file.empty()) {
        return std::nullopt;
    }
    const auto bytes = Files::readBytes(file);
    return bytes ? Png::decode(*bytes) : std::nullopt;
}

// The surface borrows the image's pixels instead of copying them, so the image must outlive it.
// Rows are tightly packed, four bytes to a pixel.
SDL_Surface* surfaceOf(Image& image) {
    return SDL_CreateRGBSurfaceWithFormatFrom(image.rgba.data(), image.width, image.height, 32,
                                              image.width * 4, SDL_PIXELFORMAT_RGBA32);
}

} // namespace

WindowBackend::WindowBackend(World& world, Options options) : scene(world), config(std::move(options)) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::write(std::string("no video: ") + SDL_GetError());
        return;
    }
    videoStarted = true;
    const ScreenRect place =
        placement(0, AssumedFrame, {config.windowWidth, config.windowHeight}, std::nullopt);
    window = SDL_CreateWindow(config.title.c_str(), place.x, place.y, place.width, place.height,
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window) {
        SDL_SetWindowMinimumSize(window, config.minimumWidth, config.minimumHeight);
    }
    renderer = window ? createRenderer(window, vsync) : nullptr;
    if (!renderer) {
        Log::write(std::string("no window: ") + SDL_GetError());
        return;
    }
    painter = std::make_unique<SdlPainter>(renderer);
    scene.clock().useReal();
    scene.setDrawEveryFrame(true);
    scene.setDrawer(this);
    updateScreen();
}

// The client area that puts the whole window, frame included, inside the display's usable area.
ScreenRect WindowBackend::placement(int display, FrameBorders frame, WindowSize size,
                                    std::optional<ScreenPoint> at) const {
    const ScreenRect usable = usableArea(display).value_or(
        ScreenRect{0, 0, config.designWidth, config.designHeight + AssumedFrame.top});
    return placeWindow(
        usable, frame,
        {{config.designWidth, config.designHeight}, {config.minimumWidth, config.minimumHeight}, size, at});
}

void WindowBackend::moveTo(const ScreenRect& place) {
    SDL_SetWindowSize(window, place.width, place.height);
    SDL_SetWindowPosition(window, place.x, place.y);
}

int WindowBackend::display() const {
    return std::max(0, SDL_GetWindowDisplayIndex(window));
}

// The window manager frames the window a little after it is shown; until then the borders read
// as none. Once they are known, a frame other than the assumed one places the window again.
void WindowBackend::fitFrame() {
    const std::optional<FrameBorders> frame = frameOf(window);
    if (!frame || *frame == FrameBorders{}) {
        return;
    }
    framed = true;
    if (*frame != AssumedFrame) {
        moveTo(placement(display(), *frame, {config.windowWidth, config.windowHeight}, std::nullopt));
    }
}

void WindowBackend::setIcon() {
    std::optional<Image> icon = readPicture(config.icon);
    if (!icon) {
        return;
    }
    if (SDL_Surface* surface = surfaceOf(*icon)) {
        // SDL makes its own copy of the icon, so the surface and the pixels under it can go right
        // after.
        SDL_SetWindowIcon(window, surface);
        SDL_FreeSurface(surface);
    }
}

void WindowBackend::toggleFullScreen() {
    if (!window) {
        return;
    }
    fullScreen() ? leaveFullScreen() : enterFullScreen();
    updateScreen();
}

void WindowBackend::enterFullScreen() {
    ScreenRect place;
    SDL_GetWindowPosition(window, &place.x, &place.y);
    SDL_GetWindowSize(window, &place.width, &place.height);
    windowed = place;
    SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void WindowBackend::leaveFullScreen() {
    SDL_SetWindowFullscreen(window, 0);
    restoreWindowed();
}

// Window managers put a window back where they like, some after the window has asked for its
// place; so it asks again once its windowed size is back. It goes back where it was, kept inside
// the display's usable area.
void WindowBackend::restoreWindowed() {
    if (windowed && !fullScreen()) {
        moveTo(placement(display(), frameOf(window).value_or(AssumedFrame),
                         {windowed->width, windowed->height}, ScreenPoint{windowed->x, windowed->y}));
    }
}

bool WindowBackend::fullScreen() const {
    // The desktop flag includes the bit of ordinary full screen, so all its bits are compared; a
    // test for nonzero would accept either mode.
    return window &&
           (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

// A failure at any stage passes null on to the next, and SDL_FreeSurface accepts null. The caller
// owns the returned texture.
SDL_Texture* WindowBackend::loadBar(const std::filesystem::path& art) const {
    std::optional<Image> picture = readPicture(art);
    SDL_Surface* surface = picture ? surfaceOf(*picture) : nullptr;
    SDL_Texture* texture = surface ? SDL_CreateTextureFromSurface(renderer, surface) : nullptr;
    SDL_FreeSurface(surface);
    return texture;
}

// Over the black the painter leaves around the design area; the art is read when a bar first
// shows.
void WindowBackend::drawBars() {
    if (viewport.x <= 0 && viewport.y <= 0) {
        return;
    }
    if (!barsLoaded) {
        // Set before loading, so a missing or broken picture is tried once and not again on every
        // frame.
        barsLoaded = true;
        leadingBar = loadBar(config.leadingBarArt);
        trailingBar = loadBar(config.trailingBarArt);
    }
    const Vec2 output = outputSize();
    const int width = static_cast<int>(output.x), height = static_cast<int>(output.y);
    const auto fill = [this](SDL_Texture* art, SDL_Rect bar, bool sideways) {
        if (!art || bar.w <= 0 || bar.h <= 0) {
            return;
        }
        if (!sideways) {
            SDL_RenderCopy(renderer, art, nullptr, &bar);
            return;
        }
        // Drawn at the bar's size turned back, then turned a quarter to the left about the centre.
        const SDL_Rect upright{bar.x + (bar.w - bar.h) / 2, bar.y + (bar.h - bar.w) / 2, bar.h, bar.w};
        // SDL turns clockwise for positive angles, hence -90. A 100 by 600 bar at the origin gives
        // an upright rectangle of 600 by 100 at (-250, 250); both are centred on (50, 300), so the
        // turned picture covers the bar exactly.
        SDL_RenderCopyEx(renderer, art, nullptr, &upright, -90, nullptr, SDL_FLIP_NONE);
    };
    // The bars are given in coordinates of the whole output, while SDL counts from the current
    // viewport, so that is reset first.
    SDL_RenderSetViewport(renderer, nullptr);
    if (viewport.x > 0) {
        fill(leadingBar, {0, 0, viewport.x, height}, true);
        // The trailing bar takes all that is left, so an odd remainder leaves no gap: an output
        // 1001 wide with the viewport at 250 and 500 wide gives a bar of 251.
        fill(trailingBar, {viewport.x + viewport.width, 0, width - viewport.x - viewport.width, height},
             true);
    }
    if (viewport.y > 0) {
        fill(leadingBar, {0, 0, width, viewport.y}, false);
        fill(trailingBar, {0, viewport.y + viewport.height, width, height - viewport.y - viewport.height},
             false);
    }
}

// The order matters: the world must stop drawing through this object first, the painter and bar
// textures must go while their renderer exists, and the renderer goes before its window.
WindowBackend::~WindowBackend() {
    scene.setDrawer(nullptr);
    painter.reset();
    for (SDL_Texture* bar : {leadingBar, trailingBar}) {
        if (bar) {
            SDL_DestroyTexture(bar);
        }
    }
    if (renderer) {
        SDL_DestroyRenderer(renderer);
    }
    if (window) {
        SDL_DestroyWindow(window);
    }
    if (videoStarted) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

bool WindowBackend::run(std::optional<long long> frameLimit) {
    if (!ready()) {
        return false;
    }
    for (long long frame = 0; !frameLimit || frame < *frameLimit; ++frame) {
        const Uint32 started = SDL_GetTicks();
        if (!pumpEvents()) {
            return false;
        }
        if (!framed) {
            fitFrame();
        }
        scene.step();
        releaseUnusedMemoryNowAndThen(started);
        const Uint32 spent = SDL_GetTicks() - started;
        if (!vsync && spent < FallbackFrameMs) {
            SDL_Delay(FallbackFrameMs - spent);
        }
    }
    return true;
}

// Start-up's pages go as soon as the first frame is on the screen, the rest now and then.
void WindowBackend::releaseUnusedMemoryNowAndThen(Uint32 now) {
    if (!firstFrameShown || now - unusedMemoryReleasedAt >= UnusedMemoryKeptMs) {
        firstFrameShown = true;
        unusedMemoryReleasedAt = now;
        CodePages::release();
        Heap::returnFree();
    }
}

float WindowBackend::outputScale() const {
    return static_cast<float>(viewport.width) / static_cast<float>(config.designWidth);
}

Vec2 WindowBackend::outputSize() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

// In window coordinates, the units of SDL's mouse events; on HiDPI screens outputSize() can be
// larger.
Vec2 WindowBackend::windowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

void WindowBackend::updateScreen() {
    const Vec2 output = outputSize();
    viewport = letterbox(static_cast<int>(output.x), static_cast<int>(output.y), config.designWidth,
                         config.designHeight);
    scene.setScreenSize({static_cast<float>(viewport.width), static_cast<float>(viewport.height)});
    // There is no painter when toggleFullScreen() is called on a window whose renderer could not
    // be made.
    if (painter) {
        painter->setOutputScale(outputScale());
    }
}

void WindowBackend::pointer(PointerAction action, Vec2 windowPoint) {
    // Events come in window coordinates but the viewport is in output pixels, so the conversion
    // needs both sizes.
    scene.pointerInput(action, windowToScreen(windowPoint, windowSize(), outputSize(), viewport));
}

bool WindowBackend::pumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (eventListener) {
            eventListener(event);
        }
        switch (event.type) {
        case SDL_QUIT:
            // The world hears of the quit before the loop ends; events still queued behind it are
            // not handled.
            scene.notifyQuit();
            return false;
        case SDL_WINDOWEVENT:
            handleWindowEvent(event.window);
            break;
        // Touch arrives twice, as fingers and as a synthetic mouse; the fingers are used.
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
                pointer(event.type == SDL_MOUSEBUTTONDOWN ? PointerAction::Press : PointerAction::Release,
                        {static_cast<float>(event.button.x), static_cast<float>(event.button.y)});
            }
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID) {
                pointer(PointerAction::Move,
                        {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)});
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Only the first finger down is the pointer; further fingers are ignored until it lifts.
            const SDL_TouchFingerEvent& f = event.tfinger;
            // An empty finger equals no id, so motion and lifts are dropped until a press claims
            // the pointer. With finger 7 down, a press by finger 9 fails the first test and leaves
            // through the second.
            if (event.type == SDL_FINGERDOWN && !finger) {
                finger = f.fingerId;
            } else if (finger != f.fingerId) {
                break;
            }
            const Vec2 size = windowSize();
            // SDL gives finger positions as fractions of the window, so they are scaled to the
            // window coordinates pointer() expects.
            const Vec2 at{f.x * size.x, f.y * size.y};
            if (event.type == SDL_FINGERDOWN) {
                pointer(PointerAction::Press, at);
            } else if (event.type == SDL_FINGERMOTION) {
                pointer(PointerAction::Move, at);
            } else {
                pointer(PointerAction::Release, at);
                finger.reset();
            }
            break;
        }
        default:
            break;
        }
    }
    return true;
}

void WindowBackend::handleWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        updateScreen();
        if (!fullScreen()) {
            restoreWindowed();
            windowed.reset();
        }
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        scene.notifyFocus(true);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        scene.notifyFocus(false);
        break;
    default:
        break;
    }
}

void WindowBackend::drawFrame(World& drawn) {
    // Repeated for each frame so that the list, the viewport and the bars agree on one size.
    updateScreen();
    collectFrame(drawn, list, {static_cast<float>(viewport.width), static_cast<float>(viewport.height)});
    const Camera* camera = drawn.mainCamera();
    painter->paint(list, SDL_Rect{viewport.x, viewport.y, viewport.width, viewport.height},
                   camera ? camera->background : Color{0, 0, 0, 1});
    drawBars();
    // Read after the bars, so they are in the picture, and before presenting, after which the back
    // buffer's contents are no longer defined.
    if (captureWanted) {
        captureWanted = false;
        captured = painter->readPixels();
    }
    SDL_RenderPresent(renderer);
    // Only once the first frame is on the screen: the icon is not what the player waits for.
    if (!iconSet) {
        iconSet = true;
        setIcon();
    }
}

} // namespace engine

/*
 * Joins a World to a browser page. The constructor opens WebGL, makes this object the world's
 * drawer and registers the input callbacks. After run(), the browser calls frame(), which steps
 * the world, and drawFrame() fits the canvas, collects the draw list and paints it if needed.
 * Input goes the other way: the free callbacks translate browser events and pass them to
 * pointer(), touch(), key() and attention(). Both directions share the canvas size and viewport
 * that fitCanvas() last measured.
 */
#include "engine/web/WebBackend.h"

#include "engine/Log.h"
#include "engine/core/Camera.h"
#include "engine/render/FrameCollector.h"
#include "engine/render/Texture.h"
#include "engine/web/GlPainter.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

// clang-format off
EM_JS(void, engine_canvas_origin, (const char* selector, double* out), {
    var canvas = document.querySelector(UTF8ToString(selector));
    var box = canvas ? canvas.getBoundingClientRect() : { left: 0, top: 0 };
    HEAPF64[out >> 3] = box.left;
    HEAPF64[(out >> 3) + 1] = box.top;
});
// clang-format on

namespace engine {
namespace {

// Asks for WebGL 2, then for WebGL 1 with the same attributes. Only a result above 0 is a context;
// the caller logs any other value as the error.
EMSCRIPTEN_WEBGL_CONTEXT_HANDLE openWebGl(const char* canvas) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_FALSE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;
    // The painter needs no extension, and looking up every one the browser has costs a start-up.
    attributes.enableExtensionsByDefault = EM_FALSE;
    attributes.majorVersion = 2;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(canvas, &attributes);
    if (context <= 0) {
        attributes.majorVersion = 1;
        context = emscripten_webgl_create_context(canvas, &attributes);
    }
    return context;
}

bool endsPress(PointerAction action) {
    return action == PointerAction::Release || action == PointerAction::Cancel;
}

WebBackend& backendOf(void* user) {
    return *static_cast<WebBackend*>(user);
}

// Other buttons are dropped for presses and releases, but moves pass whatever their button field
// says. Only a press is consumed, so the rest of the page still gets moves and releases.
EM_BOOL onMouse(int type, const EmscriptenMouseEvent* event, void* user) {
    if (event->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) {
        return EM_FALSE;
    }
    const auto action = type == EMSCRIPTEN_EVENT_MOUSEDOWN ? PointerAction::Press
                        : type == EMSCRIPTEN_EVENT_MOUSEUP ? PointerAction::Release
                                                           : PointerAction::Move;
    backendOf(user).pointer(action, static_cast<double>(event->clientX), static_cast<double>(event->clientY));
    return type == EMSCRIPTEN_EVENT_MOUSEDOWN ? EM_TRUE : EM_FALSE;
}

// Consumed, so the page neither scrolls nor zooms and the browser sends no mouse events after.
EM_BOOL onTouch(int type, const EmscriptenTouchEvent* event, void* user) {
    const auto action = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? PointerAction::Press
                        : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? PointerAction::Move
                        : type == EMSCRIPTEN_EVENT_TOUCHEND  ? PointerAction::Release
                                                             : PointerAction::Cancel;
    // The event lists every finger on the screen, not just those it is about. Without the
    // isChanged test, lifting a second finger would release the first one as well.
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& point = event->touches[i];
        if (point.isChanged) {
            backendOf(user).touch(action, point.identifier, static_cast<double>(point.clientX),
                                  static_cast<double>(point.clientY));
        }
    }
    return EM_TRUE;
}

// Repeats of a held key never reach the listener and are left to the browser.
EM_BOOL onKey(int, const EmscriptenKeyboardEvent* event, void* user) {
    return !event->repeat && backendOf(user).key(event->key) ? EM_TRUE : EM_FALSE;
}

// Says nothing about focus, so attention() keeps the last focus it was told.
EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* user) {
    backendOf(user).attention(!event->hidden, std::nullopt);
    return EM_FALSE;
}

// A window gaining focus is taken as visible. A blur also passes true, which does no harm: without
// focus the result is away either way.
EM_BOOL onFocus(int type, const EmscriptenFocusEvent*, void* user) {
    backendOf(user).attention(true, type == EMSCRIPTEN_EVENT_FOCUS);
    return EM_FALSE;
}

} // namespace

// Both early returns leave painter empty, so ready() is false, no callback is registered, and
// run() and decodeAhead() do nothing. The callbacks are given this object's address, so it must
// stay where it is until the destructor removes them.
WebBackend::WebBackend(World& world, Options options) : scene(world), config(std::move(options)) {
    const char* canvas = config.canvas.c_str();
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = openWebGl(canvas);
    if (context <= 0) {
        Log::write("no WebGL in this browser (" + std::to_string(context) + ")");
        return;
    }
    // Must come before the painter is made, since its GL calls go to the current context.
    emscripten_webgl_make_context_current(context);
    auto made = std::make_unique<GlPainter>();
    if (!made->ready()) {
        return;
    }
    painter = std::move(made);
    scene.clock().useReal();
    scene.setDrawEveryFrame(true);
    scene.setDrawer(this);

    emscripten_set_mousedown_callback(canvas, this, EM_TRUE, onMouse);
    // Moves and the release are followed outside the canvas too, so a drag that leaves it ends.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onMouse);
    emscripten_set_touchstart_callback(canvas, this, EM_TRUE, onTouch);
    emscripten_set_touchmove_callback(canvas, this, EM_TRUE, onTouch);
    emscripten_set_touchend_callback(canvas, this, EM_TRUE, onTouch);
    emscripten_set_touchcancel_callback(canvas, this, EM_TRUE, onTouch);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onKey);
    emscripten_set_visibilitychange_callback(this, EM_TRUE, onVisibility);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onFocus);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onFocus);
    // Measured now so that decodeAhead() and early input have a size before the first frame.
    fitCanvas();
}

// The listeners, the main loop and the world each hold a pointer to this object, so all three are
// let go here. The first call removes every listener registered through Emscripten's HTML5
// interface, not only this object's.
WebBackend::~WebBackend() {
    emscripten_html5_remove_all_event_listeners();
    emscripten_cancel_main_loop();
    scene.setDrawer(nullptr);
}

void WebBackend::run(std::function<void()> everyFrame) {
    if (!ready()) {
        return;
    }
    beforeFrame = std::move(everyFrame);
    // A rate of 0 means the browser's animation frames, and EM_FALSE makes the call return instead
    // of unwinding the stack. The backend must therefore live on after run() returns.
    emscripten_set_main_loop_arg([](void* self) { static_cast<WebBackend*>(self)->frame(); }, this, 0,
                                 EM_FALSE);
}

void WebBackend::decodeAhead(std::vector<std::shared_ptr<Texture>> textures) {
    if (!ready()) {
        return;
    }
    // Set first, because the scale decides which of the art's sets is uploaded.
    painter->setOutputScale(outputScale());
    ahead = std::move(textures);
    // Called to start the uploads; the answer is not needed here, as frame() asks again.
    aheadDecoded();
}

bool WebBackend::aheadDecoded() {
    bool decoded = true;
    for (const std::shared_ptr<Texture>& texture : ahead) {
        // pictureReady() stands left of && so that it runs for every texture, even after one was
        // not ready. The other way round, pictures would be decoded one after another. A null
        // texture counts as decoded.
        decoded = (!texture || painter->pictureReady(*texture)) && decoded;
    }
    if (decoded) {
        // Lets go of the textures, and the empty list makes later calls return true at once.
        ahead.clear();
    }
    return decoded;
}

void WebBackend::frame() {
    // Holds back everyFrame as well as the step, and the frame is not counted.
    if (!aheadDecoded()) {
        return;
    }
    if (beforeFrame) {
        beforeFrame();
    }
    const double started = emscripten_get_now();
    scene.step();
    stats.workMs += emscripten_get_now() - started;
    ++stats.frames;
}

// Runs at every drawn frame, so a resized page or a changed zoom is picked up without a resize
// callback. A canvas of 360 by 640 CSS pixels at a ratio of 2.5 gets 900 by 1600 output pixels.
// The minimum of 1 covers a canvas with no layout size.
void WebBackend::fitCanvas() {
    emscripten_get_element_css_size(config.canvas.c_str(), &cssWidth, &cssHeight);
    const double ratio = emscripten_get_device_pixel_ratio();
    const int width = std::max(1, static_cast<int>(std::lround(cssWidth * ratio)));
    const int height = std::max(1, static_cast<int>(std::lround(cssHeight * ratio)));
    // Setting a canvas's size clears it, even to the same size, so it is set only on a change.
    if (width != stats.outputWidth || height != stats.outputHeight) {
        emscripten_set_canvas_element_size(config.canvas.c_str(), width, height);
        stats.outputWidth = width;
        stats.outputHeight = height;
    }
    stats.pixelRatio = ratio;
    viewport = letterbox(width, height, config.designWidth, config.designHeight);
    // The world's screen is the viewport without the bars, in output pixels.
    scene.setScreenSize({static_cast<float>(viewport.width), static_cast<float>(viewport.height)});
}

void WebBackend::drawFrame(World& drawn) {
    const double started = emscripten_get_now();
    fitCanvas();
    collectFrame(drawn, list, {static_cast<float>(viewport.width), static_cast<float>(viewport.height)});
    const Camera* camera = drawn.mainCamera();
    const Color background = camera ? camera->background : Color{0, 0, 0, 1};
    // What the picture depends on besides the list: a new background or canvas size must repaint
    // even when the items are the same.
    const LastPainted::Surround surround{stats.outputWidth,
                                         stats.outputHeight,
                                         {viewport.x, viewport.y, viewport.width, viewport.height},
                                         background,
                                         config.bars};
    painter->setOutputScale(outputScale());
    // Unpainted, the canvas keeps showing the last picture. A frame held for a picture is not
    // taken as the last painted, so the first frame with every picture in is painted.
    if (!painter->picturesReady(list, viewport)) {
        ++stats.heldForPictures;
    } else if (!lastPainted.repeats(list, surround)) {
        painter->paint(list, viewport, stats.outputWidth, stats.outputHeight, background, config.bars);
        stats.drawCalls = painter->drawCalls();
        ++stats.painted;
        if (stats.firstFrameAt < 0) {
            stats.firstFrameAt = emscripten_get_now();
        }
    }
    stats.drawMs += emscripten_get_now() - started;
}

// Output pixels per design pixel.
float WebBackend::outputScale() const {
    return static_cast<float>(viewport.width) / static_cast<float>(config.designWidth);
}

// Goes from design to output to CSS pixels. With a 480-wide design and viewport, the viewport at x
// 120 and 720 output pixels over 360 CSS pixels, design x 100 becomes (120 + 100) * 0.5 = 110. The
// width's factors serve both axes.
Vec2 WebBackend::designToPage(Vec2 design) const {
    const float toCss = static_cast<float>(cssWidth) / static_cast<float>(std::max(1, stats.outputWidth));
    const float toOutput = static_cast<float>(viewport.width) / static_cast<float>(config.designWidth);
    return {(static_cast<float>(viewport.x) + design.x * toOutput) * toCss,
            (static_cast<float>(viewport.y) + design.y * toOutput) * toCss};
}

// Mouse and touch both end here, so mouseHeld is also set by a finger.
void WebBackend::pointer(PointerAction action, double clientX, double clientY) {
    if (action == PointerAction::Press) {
        mouseHeld = true;
    } else if (!mouseHeld) {
        // Moves without a held button only keep the pointer's place (nothing is dragged).
        if (endsPress(action)) {
            // Releases are heard on the whole window, so one may belong to a press made outside
            // the canvas; the world never saw that press and must not get its release.
            return;
        }
    } else if (endsPress(action)) {
        mouseHeld = false;
    }
    // Asked at every event, because scrolling or a new layout moves the canvas within the window.
    std::array<double, 2> origin{};
    engine_canvas_origin(config.canvas.c_str(), origin.data());
    const Vec2 window{static_cast<float>(clientX - origin[0]), static_cast<float>(clientY - origin[1])};
    scene.pointerInput(
        action,
        windowToScreen(window, {static_cast<float>(cssWidth), static_cast<float>(cssHeight)},
                       {static_cast<float>(stats.outputWidth), static_cast<float>(stats.outputHeight)},
                       viewport));
}

// Only the first finger down is the pointer; further fingers are ignored until it lifts.
void WebBackend::touch(PointerAction action, long identifier, double clientX, double clientY) {
    // With no finger held, only a press gets past this test. If finger 0 is down and finger 1
    // joins, finger 1 stays ignored even after 0 lifts, until it is pressed again.
    if (action == PointerAction::Press && !finger) {
        finger = identifier;
    } else if (finger != identifier) {
        return;
    }
    pointer(action, clientX, clientY);
    // Cleared only after pointer() has passed the release on.
    if (endsPress(action)) {
        finger.reset();
    }
}

bool WebBackend::key(std::string_view name) {
    return keyListener && keyListener(name);
}

// A hidden tab and a window without focus are both away; the game hears one change each way.
void WebBackend::attention(bool isVisible, std::optional<bool> focused) {
    // Compares the combined state before and after. Switching tabs can bring both a blur and a
    // visibility change: the first turns true to false and is reported, the second finds false
    // already and is not.
    const bool before = visible && windowFocused;
    visible = isVisible;
    if (focused) {
        windowFocused = *focused;
    }
    const bool now = visible && windowFocused;
    stats.focused = now;
    if (now != before) {
        scene.notifyFocus(now);
    }
}

} // namespace engine

/*
 * Steps a World under a virtual clock and paints a frame into an SDL surface when one is asked
 * for. Each step first hands over the pointer events scheduled for the coming frame, then advances
 * the world, which calls back into drawFrame when a draw is due; picture() reads the pixels back
 * through the same painter. The world is held by reference and must outlive this object, whose
 * destructor still calls it.
 */
#include "engine/headless/HeadlessBackend.h"

#include "engine/Log.h"
#include "engine/core/Camera.h"
#include "engine/render/FrameCollector.h"
#include "engine/render/Picture.h"
#include "engine/sdl/SdlPainter.h"

#include <string>

namespace engine {

HeadlessBackend::HeadlessBackend(World& world, Options options) : scene(world), config(options) {
    scene.clock().useVirtual(1.0 / (config.framesPerSecond > 0 ? config.framesPerSecond : 60.0));
    scene.setScreenSize({static_cast<float>(config.width), static_cast<float>(config.height)});
    scene.setDrawEveryFrame(false);
    scene.setDrawer(this);
    // The software renderer draws into a plain surface: no video subsystem, no display needed.
    surface = SDL_CreateRGBSurfaceWithFormat(0, config.width, config.height, 32, SdlPainter::PixelFormat);
    renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!renderer) {
        Log::write(std::string("offscreen picture not available: ") + SDL_GetError());
        return;
    }
    painter = std::make_unique<SdlPainter>(renderer);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
}

HeadlessBackend::~HeadlessBackend() {
    // Teardown goes from user to used: the world lets go of its drawer, then the painter goes
    // before the renderer it was built on, and the renderer before its surface. Left to member
    // destruction, the painter would outlive the renderer.
    scene.setDrawer(nullptr);
    painter.reset();
    if (renderer) {
        SDL_DestroyRenderer(renderer);
    }
    if (surface) {
        SDL_FreeSurface(surface);
    }
}

void HeadlessBackend::step() {
    // frameCount() is the number of frames already run, so the first step, at 0, delivers the
    // events of frame 1.
    deliverScript(scene.frameCount() + 1);
    scene.step();
}

void HeadlessBackend::stepFrames(long long count) {
    for (long long i = 0; i < count; ++i) {
        step();
    }
}

std::optional<Image> HeadlessBackend::stepAndCapture() {
    requestPicture();
    step();
    return picture();
}

std::optional<Image> HeadlessBackend::picture() const {
    return painter ? painter->readPixels() : std::nullopt;
}

bool HeadlessBackend::writePicture(const std::filesystem::path& file) const {
    auto image = picture();
    return image && writePng(*image, file);
}

void HeadlessBackend::schedulePointer(long long frame, PointerAction action, Vec2 screenPoint) {
    script.emplace(frame, ScriptedPointer{action, screenPoint});
}

void HeadlessBackend::deliverScript(long long frame) {
    // Equal keys keep their insertion order in a multimap, so events of one frame arrive in the
    // order they were scheduled.
    auto [first, last] = script.equal_range(frame);
    for (auto it = first; it != last; ++it) {
        scene.pointerInput(it->second.action, it->second.point);
    }
    script.erase(first, last);
}

void HeadlessBackend::drawFrame(World& drawn) {
    if (!painter) {
        return;
    }
    const Vec2 size{static_cast<float>(config.width), static_cast<float>(config.height)};
    collectFrame(drawn, list, size);
    const Camera* camera = drawn.mainCamera();
    painter->paint(list, SDL_Rect{0, 0, config.width, config.height},
                   camera ? camera->background : Color{0, 0, 0, 1});
    // SDL may hold draw calls back in a batch; the flush carries them out on the surface now.
    SDL_RenderFlush(renderer);
}

} // namespace engine

#pragma once
#include "engine/core/AppInfo.h"
#include "engine/core/World.h"
#include "engine/io/Image.h"
#include "engine/render/DrawList.h"

#include <SDL.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace engine {

class SdlPainter;

// Runs a world without a window: virtual clock, an offscreen RGBA picture drawn by SDL's
// software renderer, pointer input from a script, PNG screenshots. Frames that nobody asks a
// picture of are not drawn, so runs go much faster than real time.
class HeadlessBackend : public FrameDrawer {
  public:
    struct Options {
        int width = static_cast<int>(AppInfo::current().designSize.x);
        int height = static_cast<int>(AppInfo::current().designSize.y);
        // Of the virtual clock; anything not above zero counts as 60.
        double framesPerSecond = 60;
    };
    HeadlessBackend(World& world, Options options);
    explicit HeadlessBackend(World& world) : HeadlessBackend(world, Options{}) {}
    ~HeadlessBackend() override;
    HeadlessBackend(const HeadlessBackend&) = delete;
    HeadlessBackend& operator=(const HeadlessBackend&) = delete;

    // False when the offscreen picture could not be made; the world still runs.
    bool ready() const { return painter != nullptr; }

    // One frame, with the scripted input due in it.
    void step();
    void stepFrames(long long count);
    // The next frame is drawn.
    void requestPicture() { scene.requestDraw(); }
    // Steps one frame, drawn, and returns its picture.
    std::optional<Image> stepAndCapture();
    // The picture of the last drawn frame; black before any was drawn.
    std::optional<Image> picture() const;
    bool writePicture(const std::filesystem::path& file) const;

    // Pointer input in screen pixels (origin bottom left, y up), delivered in the given frame
    // (frames count from 1, as World::frameCount does after the frame has run).
    void schedulePointer(long long frame, PointerAction action, Vec2 screenPoint);

    void drawFrame(World& world) override;

  private:
    struct ScriptedPointer {
        PointerAction action;
        Vec2 point;
    };
    void deliverScript(long long frame);

    World& scene;
    Options config;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlPainter> painter;
    DrawList list;
    std::multimap<long long, ScriptedPointer> script;
};

} // namespace engine

#include "RenderTestSupport.h"

#include "engine/render/FrameCollector.h"
#include "engine/render/SpriteMask.h"
#include "engine/sdl/SdlPainter.h"

using namespace engine;
using namespace engine::testing;

namespace {

// The window's case: a 60 × 40 output with the 40 × 40 view centred between two bars.
class LetterboxedPainting : public ::testing::Test {
  protected:
    LetterboxedPainting() {
        SceneObject& o = world.create("Camera");
        o.setLocalPosition({0, 0, -10});
        auto& camera = o.addComponent<Camera>();
        camera.orthographicSize = 2;
        camera.aspect = 1;
        camera.background = {0, 0, 1, 1};
        world.setScreenSize({40, 40});
    }
    ~LetterboxedPainting() override {
        painter.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }

    Image paint() {
        collectFrame(world, list, {40, 40});
        painter->paint(list, {10, 0, 40, 40}, world.mainCamera()->background);
        return *painter->readPixels();
    }
    static Pixel at(const Image& image, int x, int y) {
        const std::size_t i = (static_cast<std::size_t>(y) * image.width + x) * 4;
        return {image.rgba[i], image.rgba[i + 1], image.rgba[i + 2], image.rgba[i + 3]};
    }

    World world;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 60, 40, 32, SdlPainter::PixelFormat);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    std::unique_ptr<SdlPainter> painter = std::make_unique<SdlPainter>(renderer);
    DrawList list;
};

TEST_F(LetterboxedPainting, BarsStayBlackAndTheViewIsShifted) {
    SceneObject& o = world.create("sprite");
    auto& r = o.addComponent<SpriteRenderer>();
    r.size = Vec2{10, 10}; // far larger than the view
    r.mainMaterial().mainColor = toColor(Red);
    const Image image = paint();
    EXPECT_EQ(at(image, 5, 20), Black) << "left bar";
    EXPECT_EQ(at(image, 55, 20), Black) << "right bar";
    EXPECT_EQ(at(image, 10, 20), Red);
    EXPECT_EQ(at(image, 49, 20), Red);
}

TEST_F(LetterboxedPainting, MaskClipsInViewPixelsAndInvertedMaskStaysOffTheBars) {
    SceneObject& holder = world.create("holder");
    holder.addComponent<SpriteMask>().inverted = true;
    SceneObject& o = world.create("sprite", &holder);
    auto& r = o.addComponent<SpriteRenderer>();
    r.size = Vec2{10, 10};
    r.mainMaterial().mainColor = toColor(Red);
    r.maskInteraction = MaskInteraction::VisibleInsideMask;
    const Image image = paint();
    EXPECT_EQ(at(image, 30, 20), Blue) << "the mask's hole, in the middle of the view";
    EXPECT_EQ(at(image, 12, 20), Red);
    EXPECT_EQ(at(image, 30, 2), Red);
    EXPECT_EQ(at(image, 5, 20), Black) << "left bar";
    EXPECT_EQ(at(image, 55, 20), Black) << "right bar";
}

} // namespace

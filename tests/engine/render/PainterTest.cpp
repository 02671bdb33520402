#include "RenderTestSupport.h"

#include "engine/MemoryTally.h"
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
        // The blue background tells an empty part of the view from the black bars.
        squareCamera(world, {0, 0, 1, 1});
        world.setScreenSize({40, 40});
    }
    ~LetterboxedPainting() override {
        // The painter works on the renderer, and the renderer on the surface. Left to its own
        // destructor, the painter would outlive both, as members go after this body.
        painter.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }

    Image paint() {
        collectFrame(world, list, {40, 40});
        // The bars are (60 - 40) / 2 = 10 pixels wide, so the view starts at x 10.
        painter->paint(list, {10, 0, 40, 40}, world.mainCamera()->background);
        return *painter->readPixels();
    }
    static Pixel at(const Image& image, int x, int y) {
        const std::size_t i = (static_cast<std::size_t>(y) * image.width + x) * 4;
        return {image.rgba[i], image.rgba[i + 1], image.rgba[i + 2], image.rgba[i + 3]};
    }

    World world;
    // Members are built in the order declared, and each of these three needs the one before it.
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
    // The sprite is 100 pixels wide around output x 30, so unclipped it would cover both bars.
    EXPECT_EQ(at(image, 5, 20), Black) << "left bar";
    EXPECT_EQ(at(image, 55, 20), Black) << "right bar";
    EXPECT_EQ(at(image, 10, 20), Red);
    EXPECT_EQ(at(image, 49, 20), Red);
}

TEST_F(LetterboxedPainting, MaskClipsInViewPixelsAndInvertedMaskStaysOffTheBars) {
    SceneObject& holder = world.create("holder");
    // The mask covers view pixels 15 to 24, output columns 25 to 34. Inverted, the visible area is
    // the rest of the view and has to end at the view's edges, or red would spill onto the bars.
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

// In software, a region copied at another size than its own is drawn stretched, and from a copy
// resized once when that size holds: every drawing must show what SDL's own stretched copy of the
// region shows, whatever sizes the sprite took before, and a zoom must hold no copies.
class ResizedCopies : public ::testing::Test {
  protected:
    static constexpr int Size = 40;

    ResizedCopies() {
        squareCamera(world, {0, 0, 0, 1});
        world.setScreenSize({Size, Size});
        // A gradient with its own alpha, so that both the stretch and the blend show.
        texture = paintedTexture(16, 12, [](int x, int y) {
            // Alpha runs from 60 to 240. The product for blue reaches 15 × 11 × 7 = 1155, hence
            // the remainder, which keeps it within a byte.
            return Pixel{x * 16, 255 - y * 20, (x * y * 7) % 256, 60 + x * 12};
        });
        // paintedTexture() turns smoothing off, while the plain copy stretches linearly.
        texture->smooth = true;
        sprite = &world.create("sprite").addComponent<SpriteRenderer>();
        sprite->setTexture(texture);
        // 0.8 × 255 = 204, the alpha that plainCopy() sets; the two have to change together.
        sprite->mainMaterial().mainColor = {1, 1, 1, 0.8f};
    }
    ~ResizedCopies() override {
        painter.reset();
        for (SDL_Renderer* r : {renderer, plainRenderer}) {
            SDL_DestroyRenderer(r);
        }
        for (SDL_Surface* s : {surface, plainSurface}) {
            SDL_FreeSurface(s);
        }
    }

    Image paintAt(Vec2 size) {
        sprite->size = size;
        collectFrame(world, list, {Size, Size});
        painter->paint(list, {0, 0, Size, Size}, world.mainCamera()->background);
        return *painter->readPixels();
    }

    // Plain SDL: the whole texture copied with its stretch and blend onto that rectangle.
    Image plainCopy(const SDL_FRect& target) {
        const Image& pixels = texture->image();
        SDL_Texture* t = SDL_CreateTexture(plainRenderer, SdlPainter::PixelFormat, SDL_TEXTUREACCESS_STATIC,
                                           pixels.width, pixels.height);
        // Same size and pitch as the source, because both formats take 4 bytes per pixel.
        std::vector<std::uint8_t> native(pixels.rgba.size());
        SDL_ConvertPixels(pixels.width, pixels.height, SDL_PIXELFORMAT_RGBA32, pixels.rgba.data(),
                          pixels.width * 4, SdlPainter::PixelFormat, native.data(), pixels.width * 4);
        SDL_UpdateTexture(t, nullptr, native.data(), pixels.width * 4);
        // Blend, filter, alpha and black ground repeat by hand what the scene asks of the painter;
        // a difference in one of them would show as a mismatch.
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        SDL_SetTextureAlphaMod(t, 204);
        SDL_SetRenderDrawColor(plainRenderer, 0, 0, 0, 255);
        SDL_RenderClear(plainRenderer);
        SDL_RenderCopyF(plainRenderer, t, nullptr, &target);
        Image image{Size, Size, std::vector<std::uint8_t>(static_cast<std::size_t>(Size) * Size * 4)};
        // RGBA32 names a byte order, red first on any machine, so the bytes compare directly with
        // the painter's picture.
        SDL_RenderReadPixels(plainRenderer, nullptr, SDL_PIXELFORMAT_RGBA32, image.rgba.data(), Size * 4);
        SDL_DestroyTexture(t);
        return image;
    }

    World world;
    std::shared_ptr<Texture> texture;
    SpriteRenderer* sprite = nullptr;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, Size, Size, 32, SdlPainter::PixelFormat);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    std::unique_ptr<SdlPainter> painter = std::make_unique<SdlPainter>(renderer);
    // A separate surface and renderer, so that the plain copy neither draws over the painter's
    // picture nor changes its renderer's state.
    SDL_Surface* plainSurface = SDL_CreateRGBSurfaceWithFormat(0, Size, Size, 32, SdlPainter::PixelFormat);
    SDL_Renderer* plainRenderer = SDL_CreateSoftwareRenderer(plainSurface);
    DrawList list;
};

TEST_F(ResizedCopies, EachSizeShowsWhatSdlsOwnStretchedCopyShows) {
    struct Case {
        Vec2 size; // world units, 10 pixels each, centred on the view
        SDL_FRect target;
    };
    const Case cases[] = {
        {{1.0f, 0.8f}, {15, 16, 10, 8}},  // smaller
        {{1.4f, 1.2f}, {13, 14, 14, 12}}, // narrower only
        {{1.0f, 0.8f}, {15, 16, 10, 8}},  // back to a size drawn before
        {{2.0f, 1.6f}, {10, 12, 20, 16}}, // larger
        {{1.6f, 1.2f}, {12, 14, 16, 12}}, // its own size: no copy
    };
    for (const Case& c : cases) {
        const Image plain = plainCopy(c.target);
        // The first frames at a size stretch as they draw, the next draw from the copy.
        for (const char* frame : {"first frame", "second frame", "held"}) {
            EXPECT_EQ(paintAt(c.size).rgba, plain.rgba) << c.size.x << " x " << c.size.y << ", " << frame;
        }
    }
}

TEST_F(ResizedCopies, AZoomHoldsNoCopyAndAHeldSizeOne) {
    paintAt({1.6f, 1.2f});
    const std::size_t own = MemoryTally::now(MemoryUse::DrawnTextures);
    for (int step = 0; step < 12; ++step) {
        paintAt({1.0f + 0.1f * static_cast<float>(step), 0.8f + 0.1f * static_cast<float>(step)});
        EXPECT_EQ(MemoryTally::now(MemoryUse::DrawnTextures), own) << "zoom step " << step;
    }
    paintAt({2.0f, 1.6f});
    paintAt({2.0f, 1.6f});
    EXPECT_EQ(MemoryTally::now(MemoryUse::DrawnTextures), own) << "two frames at the turn of a zoom";
    paintAt({2.0f, 1.6f});
    EXPECT_EQ(MemoryTally::now(MemoryUse::DrawnTextures), own + 20 * 16 * 4) << "the held size's copy";
    // Back at its own size: the copy goes within the painter's second of frames.
    for (int frame = 0; frame < 60; ++frame) {
        paintAt({1.6f, 1.2f});
    }
    EXPECT_EQ(MemoryTally::now(MemoryUse::DrawnTextures), own) << "a copy no longer drawn goes";
}

} // namespace

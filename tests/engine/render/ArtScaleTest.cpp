#include "RenderTestSupport.h"

#include "engine/io/Files.h"
#include "engine/io/Png.h"
#include "engine/render/ArtScale.h"
#include "engine/render/FrameCollector.h"
#include "engine/sdl/SdlPainter.h"
#include "tests/support/ScratchFolder.h"

#include <array>
#include <vector>

using namespace engine;
using namespace engine::testing;

namespace {

struct ScaleCase {
    float outputScale;
    std::vector<int> available;
    int chosen;
};

void PrintTo(const ScaleCase& c, std::ostream* out) {
    *out << "output scale " << c.outputScale << ", sets " << ::testing::PrintToString(c.available);
}

class NearestArtScale : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(NearestArtScale, IsTheNearestByRatioAndTheSharperOnAnEvenSplit) {
    EXPECT_EQ(nearestArtScale(GetParam().outputScale, GetParam().available), GetParam().chosen);
}

INSTANTIATE_TEST_SUITE_P(
    Scales, NearestArtScale,
    ::testing::Values(ScaleCase{1, {1, 2}, 1}, ScaleCase{2, {1, 2}, 2}, ScaleCase{2, {2, 1}, 2},
                      ScaleCase{1.25f, {1, 2}, 1}, ScaleCase{1.4f, {1, 2}, 1}, ScaleCase{1.5f, {1, 2}, 2},
                      // The geometric middle of 1 and 2: as far from both, so the sharper.
                      ScaleCase{1.41421356f, {2, 1}, 2}, ScaleCase{0.5f, {1, 2}, 1}, ScaleCase{3, {1, 2}, 2},
                      ScaleCase{2.9f, {1, 2, 3}, 3}, ScaleCase{1, {2}, 2}, ScaleCase{1, {}, 0},
                      // A nonsense output scale counts as 1.
                      ScaleCase{0, {1, 2}, 1}, ScaleCase{-2, {1, 2}, 1}));

// A texture drawn in two sets of different colours, so a picture tells which set was drawn:
// 4 × 4 red at scale 1 and 8 × 8 blue at scale 2.
class ScaledSets : public ::testing::Test {
  protected:
    ScaledSets() {
        EXPECT_TRUE(Files::writeBytes(folder / "one.png", *Png::encode(solidTexture(Red, 4)->image())));
        EXPECT_TRUE(Files::writeBytes(folder / "two.png", *Png::encode(solidTexture(Blue, 8)->image())));
        squareCamera(world, {0, 0, 0, 1}); // 40 design pixels at 10 per unit
        auto& sprite = world.create("sprite").addComponent<SpriteRenderer>();
        sprite.setTexture(texture);
        sprite.pixelsPerUnit = 10; // the 4-pixel texture is 0.4 units: 4 design pixels
    }
    ~ScaledSets() override {
        painter.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }

    // One frame of the 40 × 40 design area at `scale` output pixels per design pixel.
    void paint(float scale) {
        const int side = static_cast<int>(40 * scale);
        collectFrame(world, list, {static_cast<float>(side), static_cast<float>(side)});
        painter->setOutputScale(scale);
        painter->paint(list, {0, 0, side, side}, {0, 0, 0, 1});
        picture = *painter->readPixels();
    }
    Pixel at(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * picture.width + x) * 4;
        return {picture.rgba[i], picture.rgba[i + 1], picture.rgba[i + 2], picture.rgba[i + 3]};
    }
    // The row through the sprite's middle, as the colours from `from` to `to`.
    std::vector<Pixel> row(int y, int from, int to) const {
        std::vector<Pixel> pixels;
        for (int x = from; x <= to; ++x) {
            pixels.push_back(at(x, y));
        }
        return pixels;
    }

    testsupport::ScratchFolder folder;
    std::shared_ptr<Texture> texture =
        Texture::fromFiles({{1, folder / "one.png", 4, 4}, {2, folder / "two.png", 8, 8}});
    World world;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 80, 80, 32, SdlPainter::PixelFormat);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    std::unique_ptr<SdlPainter> painter = std::make_unique<SdlPainter>(renderer);
    DrawList list;
    Image picture;
};

TEST_F(ScaledSets, TheSizeIsTheFirstSetsAndOnlyTheNearestSetIsDecoded) {
    EXPECT_EQ(texture->width(), 4);
    EXPECT_EQ(texture->sizeScale(), 1);
    EXPECT_EQ(texture->imageNear(2).width, 8);
    EXPECT_EQ(texture->imageNear(2).rgba[2], 255) << "blue";
    EXPECT_EQ(texture->scaleNear(1.2f), 1);
    EXPECT_EQ(texture->imageNear(1.2f).width, 4);
    EXPECT_EQ(texture->imageNear(1.2f).rgba[0], 255) << "red";
}

// What a backend that has files decoded elsewhere reads: the nearest set's file until its pixels
// are in memory, and never a file that failed or pixels made in code.
TEST_F(ScaledSets, TheFileToReadIsTheNearestSetsWhilePixelsAreStillToBeRead) {
    const ScaledFile* atTwo = texture->fileToRead(2);
    ASSERT_NE(atTwo, nullptr);
    EXPECT_EQ(atTwo->file, folder / "two.png");
    EXPECT_EQ(atTwo->width, 8);
    EXPECT_EQ(texture->fileToRead(1.2f)->file, folder / "one.png");
    texture->imageNear(2);
    EXPECT_EQ(texture->fileToRead(2), nullptr) << "in memory";
    EXPECT_EQ(texture->fileToRead(1)->file, folder / "one.png") << "another set is in memory";
    texture->releasePixels();
    EXPECT_EQ(texture->fileToRead(2)->file, folder / "two.png") << "let go";

    auto missing = Texture::fromFiles({{1, folder / "missing.png", 4, 4}});
    EXPECT_NE(missing->fileToRead(1), nullptr);
    missing->image();
    EXPECT_EQ(missing->fileToRead(1), nullptr) << "found unreadable";
    EXPECT_EQ(solidTexture(Green, 4)->fileToRead(1), nullptr) << "made in code";
}

struct DrawnCase {
    float scale;
    Pixel colour;
    int first, last; // the sprite's pixels along its middle row
};

void PrintTo(const DrawnCase& c, std::ostream* out) {
    *out << "scale " << c.scale;
}

class ScaledSetsDrawn : public ScaledSets, public ::testing::WithParamInterface<DrawnCase> {};

// The sprite spans -2 .. 2 design pixels around the centre, so scale × 18 .. scale × 22.
TEST_P(ScaledSetsDrawn, InTheNearestSetAtTheOutputsSize) {
    const DrawnCase c = GetParam();
    paint(c.scale);
    const int middle = static_cast<int>(20 * c.scale);
    std::vector<Pixel> expected(static_cast<std::size_t>(c.last - c.first + 3), Black);
    std::fill(expected.begin() + 1, expected.end() - 1, c.colour);
    EXPECT_EQ(row(middle, c.first - 1, c.last + 1), expected);
}

INSTANTIATE_TEST_SUITE_P(OutputScales, ScaledSetsDrawn,
                         ::testing::Values(DrawnCase{1, Red, 18, 21}, DrawnCase{2, Blue, 36, 43},
                                           // resized from the nearest set: 6 and 5 pixels wide
                                           DrawnCase{1.5f, Blue, 27, 32}, DrawnCase{1.25f, Red, 23, 27}));

// The files are repainted green behind the texture's back: a frame that uploads again shows it.
TEST_F(ScaledSets, FramesAtOneScaleReuseTheUploadAndANewScaleRebuildsItOnce) {
    const auto repaint = [this](const char* name, int size) {
        ASSERT_TRUE(Files::writeBytes(folder / name, *Png::encode(solidTexture(Green, size)->image())));
    };
    paint(1);
    EXPECT_FALSE(texture->pixelsInMemory()) << "the renderer holds the pixels";
    repaint("one.png", 4);
    paint(1);
    EXPECT_EQ(at(20, 20), Red) << "a second frame at the same scale uploads nothing";
    paint(2);
    EXPECT_EQ(at(40, 40), Blue);
    repaint("two.png", 8);
    paint(2);
    EXPECT_EQ(at(40, 40), Blue);
    paint(1);
    EXPECT_EQ(at(20, 20), Green) << "back at scale 1, the upload is made again";
}

TEST_F(ScaledSets, PixelsMadeInCodeAreUploadedOnceWhateverTheScale) {
    auto& other = world.create("made").addComponent<SpriteRenderer>();
    auto made = solidTexture(Green, 4);
    other.setTexture(made);
    other.pixelsPerUnit = 10;
    other.sceneObject().setLocalPosition({1, 1, 0});
    paint(1);
    const TextureUpload* first = made->uploadSlot().upload.get();
    paint(1.5f);
    EXPECT_FALSE(made->followsOutputScale());
    EXPECT_EQ(made->uploadSlot().upload.get(), first);
}

struct PrefetchCase {
    float prefetchedAt;
    float drawnAt;
    Pixel colour;
};

class PrefetchedSets : public ScaledSets, public ::testing::WithParamInterface<PrefetchCase> {};

// Both files are repainted green once the prefetch is done: a frame that shows the old colour
// drew the prefetched pixels, one that shows green decoded its set when it was drawn.
TEST_P(PrefetchedSets, AFrameUsesThePrefetchedSetOnlyWhenItIsTheOneItDraws) {
    const PrefetchCase c = GetParam();
    { const TexturePrefetch prefetch({texture}, c.prefetchedAt); }
    ASSERT_TRUE(Files::writeBytes(folder / "one.png", *Png::encode(solidTexture(Green, 4)->image())));
    ASSERT_TRUE(Files::writeBytes(folder / "two.png", *Png::encode(solidTexture(Green, 8)->image())));
    paint(c.drawnAt);
    EXPECT_EQ(at(static_cast<int>(20 * c.drawnAt), static_cast<int>(20 * c.drawnAt)), c.colour);
}

INSTANTIATE_TEST_SUITE_P(Scales, PrefetchedSets,
                         ::testing::Values(PrefetchCase{1, 1, Red}, PrefetchCase{2, 2, Blue},
                                           PrefetchCase{1.25f, 1, Red}, PrefetchCase{2, 1, Green},
                                           PrefetchCase{1, 2, Green}));

// Asked for its pixels directly, a prefetched texture gives the prefetched decode too.
TEST_F(ScaledSets, PixelsAskedForAfterAPrefetchAreThePrefetchedOnes) {
    const TexturePrefetch prefetch({texture}, 1);
    EXPECT_EQ(texture->imageNear(1).rgba[0], 255) << "red";
    EXPECT_EQ(texture->imageNear(1).width, 4);
}

// Art laid against the top of the view reaches into it by rounding at most; only art that shows
// is decoded.
TEST_F(ScaledSets, ASliverInsideTheViewIsNotDecodedButAnyRealPartIs) {
    struct Case {
        float insidePixels;
        bool decoded;
    };
    for (const Case c : {Case{0.0001f, false}, Case{0.1f, true}}) {
        texture->releasePixels();
        texture->uploadSlot().upload.reset();
        // The 4-pixel sprite's lower edge that far below the view's top (2 units, 10 pixels each).
        world.find("sprite")->setLocalPosition({0, 2.2f - c.insidePixels / 10, 0});
        paint(1);
        EXPECT_EQ(texture->uploadSlot().upload != nullptr, c.decoded) << c.insidePixels;
    }
}

} // namespace

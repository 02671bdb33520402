/*
 * Checks the art catalog, which reads a folder's manifest and hands out image entries, font
 * entries and textures by name, and the helpers that put an image on a sprite. Several tests share
 * one catalog over the images folder of the data path. Those that watch the log or need an unusual
 * manifest build their own, writing its files to a scratch folder first where they need special
 * ones. The frame tests use no catalog and work from column and row counts alone.
 */
#include "scene/Art.h"
#include "core/fonts/Glyphs.h"
#include "engine/Log.h"
#include "engine/core/World.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"
#include "engine/io/Png.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

// Built on the first call and kept until the program ends, so the tests that call it work on the
// same catalog.
scene::Art& art() {
    static scene::Art catalog(engine::Paths::dataPath() / "images");
    return catalog;
}

TEST(Art, ReadsTheManifestAndBothFonts) {
    ASSERT_TRUE(art().loaded());
    const scene::ImageInfo* wide = art().image("btn_wide");
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->cols, 3);
    EXPECT_EQ(wide->frameDesignSize(), (engine::Vec2{200, 64}));
    EXPECT_FLOAT_EQ(wide->pixelsPerUnit(), 200);
    for (const char* face : {"font1", "font2"}) {
        const scene::FontInfo* font = art().font(face);
        ASSERT_NE(font, nullptr) << face;
        // The manifest must list exactly as many widths as splitGlyphs finds glyphs in the face's
        // fontMode.
        EXPECT_EQ(font->widths.size(), Corvel::Core::Fonts::splitGlyphs(font->fontMode).size()) << face;
    }
}

TEST(Art, UnknownNamesAndAMissingFolderGiveNothing) {
    EXPECT_EQ(art().image("no_such_image"), nullptr);
    EXPECT_EQ(art().font("font3"), nullptr);
    EXPECT_EQ(art().texture("no_such_image"), nullptr);
    // A missing folder must not throw: the catalog is still built, and only loaded() tells that it
    // has nothing.
    scene::Art empty(engine::Paths::dataPath() / "no-such-folder");
    EXPECT_FALSE(empty.loaded());
}

TEST(Art, AnUnknownImageIsLoggedOnceHoweverOftenItIsAskedFor) {
    scene::Art catalog(engine::Paths::dataPath() / "images");
    engine::World world;
    engine::LogCapture log;
    // Each pass asks twice, through showImage and through texture, so six requests must leave a
    // single line in the log.
    for (int i = 0; i < 3; ++i) {
        auto& renderer = world.create("sprite").addComponent<engine::SpriteRenderer>();
        EXPECT_FALSE(scene::showImage(renderer, "no_such_face", 1, catalog));
        EXPECT_EQ(catalog.texture("no_such_face"), nullptr);
    }
    EXPECT_EQ(std::count(log.lines().begin(), log.lines().end(), "art: no image named no_such_face"), 1);
}

TEST(Art, TexturesAreLoadedOnceAtTheirSize) {
    auto first = art().texture("btn_wide");
    ASSERT_NE(first, nullptr);
    // Compares the pointers, not the pictures: the second request must give the very same texture.
    EXPECT_EQ(first, art().texture("btn_wide"));
    EXPECT_EQ(first->width(), art().image("btn_wide")->width);
}

TEST(Art, TexturesDrawTheSetNearestTheOutputScale) {
    auto wide = art().texture("btn_wide");
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->imageNear(1).width, 600) << "three 200-pixel frames drawn at scale 1";
    // Scale 2 picks the larger drawing: three frames of 200 design pixels at two pixels each make
    // 1200.
    EXPECT_EQ(wide->imageNear(2).width, 1200);
    // The texture comes from the shared catalog, so dropping this handle need not free it; its
    // pixels are released explicitly.
    wide->releasePixels();
}

// A manifest written before images came in sets still gives its one file.
TEST(Art, AnEntryWithoutSetsIsDrawnFromItsOwnFile) {
    testsupport::ScratchFolder folder;
    ASSERT_TRUE(engine::Files::writeText(folder / "manifest.json",
                                         R"({"dot": {"file": "dot.png", "w": 2, "h": 2, "scale": 2}})"));
    // Two by two pixels of four bytes each make the 16 bytes, all 255 for opaque white.
    engine::Image pixels{2, 2, std::vector<std::uint8_t>(16, 255)};
    ASSERT_TRUE(engine::Files::writeBytes(folder / "dot.png", *engine::Png::encode(pixels)));
    scene::Art catalog(folder.path());
    auto dot = catalog.texture("dot");
    ASSERT_NE(dot, nullptr);
    // With one file there is nothing nearer to scale 1, so the entry's own scale of 2 is the
    // answer.
    EXPECT_EQ(dot->scaleNear(1), 2);
    EXPECT_EQ(dot->imageNear(1).width, 2);
}

// The page of a small screen has the 1x drawings alone: the 2x set is left out, without a word,
// and the sprite keeps its design size.
TEST(Art, ASetWithoutItsFileIsLeftOutQuietly) {
    testsupport::ScratchFolder folder;
    ASSERT_TRUE(
        engine::Files::writeText(folder / "manifest.json", R"({"dot": {"file": "dot.png", "w": 4, "h": 4,
        "scale": 2, "sets": [{"scale": 2, "file": "dot.png", "w": 4, "h": 4},
                             {"scale": 1, "file": "1x/dot.png", "w": 2, "h": 2}]}})"));
    std::filesystem::create_directories(folder / "1x");
    engine::Image pixels{2, 2, std::vector<std::uint8_t>(16, 255)};
    // Only the 1x file is written; the 2x file that the manifest also names stays absent.
    ASSERT_TRUE(engine::Files::writeBytes(folder / "1x" / "dot.png", *engine::Png::encode(pixels)));
    scene::Art catalog(folder.path());
    engine::LogCapture log;
    engine::World world;
    auto& renderer = world.create("sprite").addComponent<engine::SpriteRenderer>();
    ASSERT_TRUE(scene::showImage(renderer, "dot", 1, catalog));
    auto dot = catalog.texture("dot");
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(dot->scaleNear(2), 1);
    EXPECT_EQ(dot->imageNear(2).width, 2);
    // The entry is 4 pixels at scale 2, so 2 design pixels, and 100 of those make a world unit:
    // 0.02. Measuring the 2-pixel file as if it were the 2x set would give 0.01.
    EXPECT_EQ(renderer.drawnSize(), (engine::Vec2{0.02f, 0.02f}));
    // The message is evaluated only when the check fails, and then there is at least one line for
    // front() to return.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
}

// Frames are numbered from 1, and the offset is the frame's top left corner as a fraction of the
// sheet.
struct FrameCase {
    int cols, rows, frame;
    engine::Vec2 offset;
};

// GoogleTest finds this by its name and argument type; without it a failing case would be shown as
// raw bytes.
void PrintTo(const FrameCase& c, std::ostream* out) {
    *out << "frame " << c.frame << " of " << c.cols << " x " << c.rows;
}

class FrameRegions : public ::testing::TestWithParam<FrameCase> {};

TEST_P(FrameRegions, CountFromTheTopLeftAlongTheRows) {
    scene::ImageInfo sheet;
    sheet.cols = GetParam().cols;
    sheet.rows = GetParam().rows;
    // Frame 6 of a 5 x 2 sheet has five frames before it, a full row, so it starts the second row
    // at (0, 1/2). Frame 5 is still in the first row, with four columns before it: 4/5 = 0.8.
    const scene::FrameRegion region = scene::frameRegion(sheet, GetParam().frame);
    EXPECT_FLOAT_EQ(region.offset.x, GetParam().offset.x);
    EXPECT_FLOAT_EQ(region.offset.y, GetParam().offset.y);
    EXPECT_FLOAT_EQ(region.scale.x, 1.0f / static_cast<float>(GetParam().cols));
    EXPECT_FLOAT_EQ(region.scale.y, 1.0f / static_cast<float>(GetParam().rows));
}

// In the last two cases frame 11 of ten gives the place of frame 10, and frame 0 that of frame 1.
INSTANTIATE_TEST_SUITE_P(Sheets, FrameRegions,
                         ::testing::Values(FrameCase{1, 1, 1, {0, 0}}, FrameCase{3, 1, 2, {1.0f / 3, 0}},
                                           FrameCase{5, 2, 5, {0.8f, 0}}, FrameCase{5, 2, 6, {0, 0.5f}},
                                           FrameCase{5, 2, 10, {0.8f, 0.5f}},
                                           // Out of range frames stay on the sheet.
                                           FrameCase{5, 2, 11, {0.8f, 0.5f}}, FrameCase{5, 2, 0, {0, 0}}));

TEST(Art, SpritesShowTheirImageAtDesignSizeAroundItsPivot) {
    engine::World world;
    auto& pin = scene::makeSprite(world, "pin", "you_are_here", nullptr,
                                  {.sortingLayer = "Default", .sortingOrder = 4});
    auto* renderer = pin.getComponent<engine::SpriteRenderer>();
    ASSERT_NE(renderer, nullptr);
    const engine::Vec2 design = art().image("you_are_here")->frameDesignSize();
    EXPECT_FLOAT_EQ(renderer->drawnSize().x, design.x / 100);
    EXPECT_FLOAT_EQ(renderer->drawnSize().y, design.y / 100);
    // The pin's tip is at the bottom of its picture: the renderer counts y upwards.
    EXPECT_FLOAT_EQ(renderer->pivot.y, 0.0f);
    EXPECT_EQ(renderer->sortingOrder, 4);

    auto& digit = scene::makeSprite(world, "digit", "HighNum", nullptr, {.frame = 4});
    // Three frames come before frame 4, so 0.3 means that each takes a tenth of the sheet's width.
    EXPECT_FLOAT_EQ(digit.getComponent<engine::SpriteRenderer>()->mainMaterial().textureOffset.x, 0.3f);
}

} // namespace

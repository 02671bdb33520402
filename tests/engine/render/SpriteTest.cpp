/*
 * Draws sprites into a test image and reads pixels back at world positions, to check which part of
 * a texture shows, how large it is, where it lies and in what colour. A test sets up the renderer
 * and its main material, calls draw and then samples; it draws again after each later change.
 * Samples sit a little inside or outside an expected edge, such as 0.45 and 0.55 for an edge at
 * 0.5, so that rounding at the edge cannot decide a result. World y points up, while texture rows
 * and texture offsets count down from the top.
 */
#include "RenderTestSupport.h"

using namespace engine;
using namespace engine::testing;

namespace {

// A 20 × 20 sheet of four 10 × 10 frames: red, green (top row), blue, white (bottom row).
std::shared_ptr<Texture> fourFrameSheet() {
    return paintedTexture(20, 20, [](int x, int y) {
        if (y < 10) {
            return x < 10 ? Red : Green;
        }
        return x < 10 ? Blue : White;
    });
}

struct FrameCase {
    Vec2 offset;
    Pixel expected;
};

// Googletest finds this by the argument's type and uses it to name the failing case instead of
// dumping its bytes.
void PrintTo(const FrameCase& c, std::ostream* out) {
    *out << "offset " << c.offset.x << ", " << c.offset.y;
}

class SpriteSheet : public RenderTest, public ::testing::WithParamInterface<FrameCase> {
  protected:
    // Scale 0.5 shows half the sheet each way: 20 × 0.5 = 10 texture pixels, which at 10 per unit
    // is one world unit. The offset is left for the test to set.
    SpriteRenderer& sheetSprite() {
        SceneObject& o = world.create("sheet");
        auto& r = o.addComponent<SpriteRenderer>();
        r.setTexture(fourFrameSheet());
        r.pixelsPerUnit = 10;
        r.mainMaterial().textureScale = {0.5f, 0.5f};
        return r;
    }
};

TEST_P(SpriteSheet, OffsetPicksTheFrameAndScaleItsSize) {
    sheetSprite().mainMaterial().textureOffset = GetParam().offset;
    draw();
    // One frame of 10 texture pixels at 10 per unit: a unit square round the origin.
    EXPECT_EQ(atWorld({0.05f, 0.05f}), GetParam().expected);
    EXPECT_EQ(atWorld({-0.45f, 0.45f}), GetParam().expected);
    EXPECT_EQ(atWorld({0.45f, -0.45f}), GetParam().expected);
    EXPECT_EQ(atWorld({0.55f, 0.05f}), Black);
    EXPECT_EQ(atWorld({0.05f, -0.55f}), Black);
}

INSTANTIATE_TEST_SUITE_P(Frames, SpriteSheet,
                         ::testing::Values(FrameCase{{0, 0}, Red}, FrameCase{{0.5f, 0}, Green},
                                           FrameCase{{0, 0.5f}, Blue}, FrameCase{{0.5f, 0.5f}, White}));

// Both samples lie less than 0.5 from the centre, so they stay inside the unit square whatever the
// angle.
TEST_F(SpriteSheet, RotatedFrameStillShowsOnlyItsCell) {
    SpriteRenderer& r = sheetSprite();
    r.mainMaterial().textureOffset = {0.5f, 0};
    r.sceneObject().setLocalRotation(30);
    draw();
    EXPECT_EQ(atWorld({0.05f, 0.05f}), Green);
    EXPECT_EQ(atWorld({-0.25f, -0.25f}), Green);
}

TEST_F(SpriteSheet, FramesThatAreNotWholePixelsAreStillPicked) {
    // Thirds of a 20-pixel sheet do not fall on whole pixels.
    SpriteRenderer& r = sheetSprite();
    // A cell is 6.67 texture pixels wide and starts at 13.33, so it lies wholly in the white
    // quarter, which starts at 10.
    r.mainMaterial().textureScale = {1.0f / 3, 1.0f / 3};
    r.mainMaterial().textureOffset = {2.0f / 3, 2.0f / 3};
    draw();
    EXPECT_EQ(atWorld({0.05f, 0.05f}), White);
}

TEST_F(RenderTest, SizeComesFromPixelsPerUnitUnlessGiven) {
    SceneObject& o = world.create("sprite");
    auto& r = o.addComponent<SpriteRenderer>();
    r.setTexture(solidTexture(Red, 64));
    // 64 pixels drawn as 0.64 units means a default of 100 pixels per unit.
    EXPECT_FLOAT_EQ(r.drawnSize().x, 0.64f);
    // 64 / 32 = 2 units, which puts the edges at 1.
    r.pixelsPerUnit = 32;
    draw();
    EXPECT_EQ(atWorld({0.95f, 0.95f}), Red);
    EXPECT_EQ(atWorld({1.05f, 0.05f}), Black);

    // A given size wins over the texture's: the edges move to 0.5 and 0.25, so y = 0.35 turns
    // black although the larger square covered it.
    r.size = Vec2{1, 0.5f};
    draw();
    EXPECT_EQ(atWorld({0.45f, 0.2f}), Red);
    EXPECT_EQ(atWorld({0.05f, 0.35f}), Black);
}

TEST_F(RenderTest, PivotPlacesTheRectangle) {
    SpriteRenderer& r = square("sprite", Red, {0, 0, 0}, 1);
    // The pivot is a fraction of the rectangle counted from its bottom left, so this square spans
    // x from 0 to 1 and y from -1 to 0.
    r.pivot = {0, 1};
    draw();
    EXPECT_EQ(atWorld({0.05f, -0.95f}), Red) << "the origin is the top left corner";
    EXPECT_EQ(atWorld({-0.05f, -0.5f}), Black);
    EXPECT_EQ(atWorld({0.5f, 0.05f}), Black);
}

struct FlipCase {
    bool flipX, flipY;
    float mirrorScaleX;
    Pixel topLeft, bottomRight;
};

std::ostream& operator<<(std::ostream& out, const FlipCase& c) {
    return out << "flipX " << c.flipX << ", flipY " << c.flipY << ", scale x " << c.mirrorScaleX;
}

class SpriteFlip : public RenderTest, public ::testing::WithParamInterface<FlipCase> {};

TEST_P(SpriteFlip, MirrorsThePicture) {
    const FlipCase& c = GetParam();
    SceneObject& o = world.create("sheet");
    // The sheet is 20 / 20 = 1 unit wide and is scaled to 2, so each quarter covers one unit and
    // is sampled near its middle. A negative x scale mirrors too: together with flipX it cancels
    // out and red is back at the top left.
    o.setLocalScale({2 * c.mirrorScaleX, 2, 1});
    auto& r = o.addComponent<SpriteRenderer>();
    r.setTexture(fourFrameSheet());
    r.pixelsPerUnit = 20;
    r.flipX = c.flipX;
    r.flipY = c.flipY;
    draw();
    EXPECT_EQ(atWorld({-0.55f, 0.55f}), c.topLeft);
    EXPECT_EQ(atWorld({0.55f, -0.55f}), c.bottomRight);
}

INSTANTIATE_TEST_SUITE_P(
    Flips, SpriteFlip,
    ::testing::Values(FlipCase{false, false, 1, Red, White}, FlipCase{true, false, 1, Green, Blue},
                      FlipCase{false, true, 1, Blue, Green}, FlipCase{true, true, 1, White, Red},
                      FlipCase{false, false, -1, Green, Blue}, FlipCase{true, false, -1, Red, White}));

struct TintCase {
    const char* description;
    Color main;
    std::vector<std::pair<const char*, Color>> named;
    float rotation;
    Pixel expected;
};

std::ostream& operator<<(std::ostream& out, const TintCase& c) {
    return out << c.description;
}

class SpriteTint : public RenderTest, public ::testing::WithParamInterface<TintCase> {};

// The main colour and the named colours multiply channel by channel: {1, 1, 0} × {0, 1, 1} leaves
// only green. Alpha then blends the product over the black background.
TEST_P(SpriteTint, ColoursTheWhiteTextureOverBlack) {
    const TintCase& c = GetParam();
    SpriteRenderer& r = square("sprite", White, {0, 0, 0}, 2);
    r.sceneObject().setLocalRotation(c.rotation);
    r.mainMaterial().mainColor = c.main;
    for (auto& [name, colour] : c.named) {
        r.mainMaterial().setColor(name, colour);
    }
    draw();
    const Pixel seen = atWorld({0.05f, 0.05f});
    // Half of 255 is not a whole number, so an exact comparison would depend on rounding.
    EXPECT_TRUE(near(seen, c.expected)) << seen << " instead of " << c.expected;
}

INSTANTIATE_TEST_SUITE_P(
    Tints, SpriteTint,
    ::testing::Values(
        TintCase{"untinted", {1, 1, 1, 1}, {}, 0, White}, TintCase{"main colour", {1, 0, 0, 1}, {}, 0, Red},
        TintCase{"named colour times main colour", {1, 1, 0, 1}, {{"_TintColor", {0, 1, 1, 1}}}, 0, Green},
        TintCase{"both named colours",
                 {1, 1, 1, 1},
                 {{"_TintColor", {1, 0, 1, 1}}, {"_Color", {0, 0, 1, 1}}},
                 0,
                 Blue},
        TintCase{"half alpha over black", {1, 1, 1, 0.5f}, {}, 0, {128, 128, 128, 255}},
        TintCase{"rotated, same tint", {1, 0, 0, 1}, {}, 20, Red},
        TintCase{"rotated, half alpha", {0, 0, 1, 0.5f}, {}, 20, {0, 0, 128, 255}},
        TintCase{"fully transparent", {1, 1, 1, 0}, {}, 0, Black}));

TEST_F(RenderTest, UntexturedSpriteIsARectangleOfItsTint) {
    SceneObject& o = world.create("plain");
    auto& r = o.addComponent<SpriteRenderer>();
    // With no texture there is no pixel count to derive a size from, so it is given.
    r.size = Vec2{1, 1};
    r.mainMaterial().mainColor = toColor(Green);
    draw();
    EXPECT_EQ(atWorld({0.45f, 0.45f}), Green);
    EXPECT_EQ(atWorld({0.55f, 0.05f}), Black);
}

TEST_F(RenderTest, ChangedTexturePixelsAreUploadedAgain) {
    SpriteRenderer& r = square("sprite", Red, {0, 0, 0}, 1);
    // The old pixels must have been drawn once, or the second draw would prove only a first
    // upload.
    draw();
    ASSERT_EQ(atWorld({0.05f, 0.05f}), Red);
    Texture& texture = *r.materials().front().mainTexture;
    // The texture object stays the same and only its image changes; the renderer is not told.
    texture.setImage(solidTexture(Blue)->image());
    draw();
    EXPECT_EQ(atWorld({0.05f, 0.05f}), Blue);
}

} // namespace

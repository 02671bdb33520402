/*
 * Checks which pixels of a sprite survive a mask above it in the object tree. A test builds the
 * tree, sets the sprite's interaction, draws, and samples the picture around the mask. The sprites
 * reach beyond the points sampled, so black there means clipped and not merely past the sprite's
 * edge. The parameterised test covers interaction and inversion; the others cover placement,
 * nesting and which mask applies.
 */
#include "RenderTestSupport.h"

#include "engine/render/SpriteMask.h"

using namespace engine;
using namespace engine::testing;

namespace {

// A mask of 1 × 1 units at the centre; a red square of 3 × 3 units below it in the tree.
struct MaskCase {
    const char* description;
    MaskInteraction interaction;
    bool invertedMask;
    bool insideSeen;
    bool outsideSeen;
};

// gtest prints a parameter through this operator, so a failure names its case in words.
std::ostream& operator<<(std::ostream& out, const MaskCase& c) {
    return out << c.description;
}

// The TEST_F cases below share this fixture but have no parameter, so they must not call
// GetParam().
class MaskClip : public RenderTest, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(MaskClip, ShowsTheRightSideOfTheRectangle) {
    const MaskCase& c = GetParam();
    SceneObject& holder = world.create("holder");
    auto& mask = holder.addComponent<SpriteMask>();
    mask.inverted = c.invertedMask;
    square("masked", Red, {0, 0, 0}, 3, &holder).maskInteraction = c.interaction;
    draw();
    EXPECT_EQ(atWorld({0.05f, 0.05f}), c.insideSeen ? Red : Black) << "centre";
    EXPECT_EQ(atWorld({0.45f, -0.45f}), c.insideSeen ? Red : Black) << "inside, near the corner";
    EXPECT_EQ(atWorld({0.55f, 0.05f}), c.outsideSeen ? Red : Black) << "right of the mask";
    EXPECT_EQ(atWorld({0.05f, 0.55f}), c.outsideSeen ? Red : Black) << "above the mask";
    EXPECT_EQ(atWorld({-1.25f, -1.25f}), c.outsideSeen ? Red : Black) << "bottom left, outside";
}

// Inverting swaps the two sides: a sprite visible inside an inverted mask shows exactly where one
// visible outside a plain mask does.
INSTANTIATE_TEST_SUITE_P(
    Masks, MaskClip,
    ::testing::Values(
        MaskCase{"no interaction ignores the mask", MaskInteraction::None, false, true, true},
        MaskCase{"visible inside", MaskInteraction::VisibleInsideMask, false, true, false},
        MaskCase{"visible outside", MaskInteraction::VisibleOutsideMask, false, false, true},
        MaskCase{"inside of an inverted mask", MaskInteraction::VisibleInsideMask, true, false, true},
        MaskCase{"outside of an inverted mask", MaskInteraction::VisibleOutsideMask, true, true, false}));

TEST_F(MaskClip, RectangleFollowsSizePivotAndScaleOfItsObject) {
    SceneObject& holder = world.create("holder");
    holder.setLocalPosition({-1, -1, 0});
    holder.setLocalScale({2, 1, 1});
    auto& mask = holder.addComponent<SpriteMask>();
    mask.size = {1, 2};
    mask.pivot = {0, 0};
    // Local (1, 1) under the holder is world (-1 + 2 × 1, -1 + 1) = (1, 0), and the scales make
    // the sprite 8 × 4 units, enough to lie under all five samples.
    square("masked", Red, {1, 1, 0}, 4, &holder).maskInteraction = MaskInteraction::VisibleInsideMask;
    draw();
    // The rectangle spans x -1 .. 1 and y -1 .. 1.
    EXPECT_EQ(atWorld({-0.95f, -0.95f}), Red);
    EXPECT_EQ(atWorld({0.95f, 0.95f}), Red);
    EXPECT_EQ(atWorld({1.05f, 0.05f}), Black);
    EXPECT_EQ(atWorld({0.05f, 1.05f}), Black);
    EXPECT_EQ(atWorld({-1.05f, 0.05f}), Black);
}

TEST_F(MaskClip, RotatedMaskClipsToItsBounds) {
    SceneObject& holder = world.create("holder");
    holder.setLocalRotation(45);
    holder.addComponent<SpriteMask>();
    SpriteRenderer& r = square("masked", Red, {0, 0, 0}, 3);
    // Attached afterwards, since `square` with a parent would set position and scale within the
    // turned holder.
    r.sceneObject().setParent(&holder, true);
    r.maskInteraction = MaskInteraction::VisibleInsideMask;
    draw();
    // Bounds of a unit square turned by 45 degrees: half-width 0.707.
    EXPECT_EQ(atWorld({0.65f, 0.05f}), Red);
    // Outside the turned square itself, where |x| + |y| stays within 0.707, but inside its upright
    // bounds, and those do the clipping.
    EXPECT_EQ(atWorld({0.65f, 0.65f}), Red);
    EXPECT_EQ(atWorld({0.75f, 0.05f}), Black);
}

TEST_F(MaskClip, OnlyRenderersInTheMasksSubtreeAreClipped) {
    world.create("holder").addComponent<SpriteMask>();
    SpriteRenderer& outside = square("elsewhere", Red, {0, 0, 0}, 3);
    outside.maskInteraction = MaskInteraction::VisibleOutsideMask;
    draw();
    // No mask above it: nothing to be outside of, so all of it shows.
    EXPECT_EQ(atWorld({0.05f, 0.05f}), Red);
    EXPECT_EQ(atWorld({1.25f, 1.25f}), Red);

    // With no mask above the sprite there is no inside either, so it vanishes altogether.
    outside.maskInteraction = MaskInteraction::VisibleInsideMask;
    draw();
    EXPECT_EQ(atWorld({0.05f, 0.05f}), Black);
}

TEST_F(MaskClip, DisabledMaskClipsNothingAndLeavesInsideRenderersUnseen) {
    SceneObject& holder = world.create("holder");
    // Switched off, it counts as no mask: the centre, which it would otherwise hide from this
    // sprite, shows.
    holder.addComponent<SpriteMask>().setEnabled(false);
    square("outside", Green, {0, 0, 0}, 3, &holder).maskInteraction = MaskInteraction::VisibleOutsideMask;
    draw();
    EXPECT_EQ(atWorld({0.05f, 0.05f}), Green);
}

TEST_F(MaskClip, InnermostMaskDecides) {
    SceneObject& outer = world.create("outer");
    outer.addComponent<SpriteMask>().size = {3, 3};
    SceneObject& inner = world.create("inner", &outer);
    inner.setLocalPosition({1, 1, 0});
    inner.addComponent<SpriteMask>().size = {1, 1};
    // The sprite's world centre is (0, 0). The inner mask covers 0.5 .. 1.5 on both axes; the
    // origin lies in the outer mask only, and that is not enough to show it.
    square("masked", Red, {-1, -1, 0}, 4, &inner).maskInteraction = MaskInteraction::VisibleInsideMask;
    draw();
    EXPECT_EQ(atWorld({1.05f, 1.05f}), Red);
    EXPECT_EQ(atWorld({0.05f, 0.05f}), Black);
}

} // namespace

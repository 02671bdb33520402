/*
 * Checks which sprite covers which where squares overlap, by reading single pixels of the drawn
 * frame. The sorting layer decides first, then the order within it, then depth with the smaller z
 * in front, and last the place in the tree, where later covers earlier. The parameterised cases
 * set these keys on two root squares; the other tests cover children and hidden renderers.
 */
#include "RenderTestSupport.h"

using namespace engine;
using namespace engine::testing;

namespace {

// Two overlapping squares, "first" created before "second"; which one is seen where they overlap.
struct OrderCase {
    const char* description;
    const char* firstLayer;
    int firstOrder;
    float firstZ;
    const char* secondLayer;
    int secondOrder;
    float secondZ;
    bool firstOnTop;
};

std::ostream& operator<<(std::ostream& out, const OrderCase& c) {
    return out << c.description;
}

// The plain TEST_F tests on this fixture have no parameter and must not call GetParam().
class DrawOrder : public RenderTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(DrawOrder, DecidesWhichSquareCoversTheOverlap) {
    const OrderCase& c = GetParam();
    world.setSortingLayers({"GroundLayer", "win"});
    SpriteRenderer& first = square("first", Red, {-0.3f, 0, c.firstZ});
    first.sortingLayerName = c.firstLayer;
    first.sortingOrder = c.firstOrder;
    SpriteRenderer& second = square("second", Blue, {0.3f, 0, c.secondZ});
    second.sortingLayerName = c.secondLayer;
    second.sortingOrder = c.secondOrder;
    draw();
    // Only this point lies in the overlap; the two below show that both squares were drawn,
    // whichever one wins.
    EXPECT_EQ(atWorld({0.05f, 0.05f}), c.firstOnTop ? Red : Blue);
    EXPECT_EQ(atWorld({-0.65f, 0.05f}), Red);
    EXPECT_EQ(atWorld({0.65f, 0.05f}), Blue);
}

INSTANTIATE_TEST_SUITE_P(
    Sorting, DrawOrder,
    ::testing::Values(
        OrderCase{"all equal: the later in the tree", "Default", 0, 0, "Default", 0, 0, false},
        OrderCase{"higher order wins over tree order", "Default", 1, 0, "Default", 0, 0, true},
        OrderCase{"higher layer wins over order", "win", 0, 0, "GroundLayer", 9, 0, true},
        OrderCase{"layers follow their list, not names", "GroundLayer", 0, 0, "win", 0, 0, false},
        OrderCase{"nearer wins over tree order", "Default", 0, -1, "Default", 0, 0, true},
        OrderCase{"farther loses even when later", "Default", 0, 0, "Default", 0, 2, true},
        OrderCase{"order wins over depth", "Default", 1, 5, "Default", 0, -5, true},
        OrderCase{"layer wins over depth", "win", 0, 5, "Default", 0, -5, true},
        OrderCase{"an unknown layer counts as Default", "Nowhere", 0, 0, "Default", 0, 0, false}));

// From left to right the sampled points lie on the parent alone, on parent and child, and on all
// three.
TEST_F(DrawOrder, ChildrenComeAfterTheirParentAndBeforeLaterSiblings) {
    SpriteRenderer& parent = square("parent", Red, {0, 0, 0}, 2);
    square("child", Green, {0.1f, 0, 0}, 0.5f, &parent.sceneObject());
    square("sibling", Blue, {0.5f, 0, 0}, 1);
    draw();
    EXPECT_EQ(atWorld({-0.9f, 0.05f}), Red);
    EXPECT_EQ(atWorld({-0.05f, 0.05f}), Green);
    EXPECT_EQ(atWorld({0.25f, 0.05f}), Blue) << "the later root covers the child";
}

TEST_F(DrawOrder, ChildDepthAddsToItsParents) {
    // The child sits at parent z 3 + 1 = 4, behind the other square at 3.5.
    SpriteRenderer& parent = square("parent", Red, {-1.5f, 1.5f, 3}, 0.2f);
    // The parent's size 0.2 shrinks the offset 7.5 to 1.5, which puts the child at the origin. If
    // its own z of 1 counted alone, it would be nearer than 3.5 and show green.
    square("child", Green, {7.5f, -7.5f, 1}, 1, &parent.sceneObject());
    square("other", Blue, {0.3f, 0, 3.5f}, 1);
    draw();
    EXPECT_EQ(atWorld({0.05f, 0.05f}), Blue);
}

TEST_F(DrawOrder, InactiveAndDisabledRenderersAreNotDrawn) {
    square("hidden", Red, {0, 0, 0}, 1).sceneObject().setActive(false);
    square("disabled", Green, {0, 0, 0}, 1).setEnabled(false);
    SpriteRenderer& parent = square("parent", Blue, {1.5f, 1.5f, 0}, 0.5f);
    parent.sceneObject().setActive(false);
    // Half of -3 added to 1.5 puts this child at the origin, where it would show white if its
    // inactive parent did not hide it.
    square("underHidden", White, {-3, -3, 0}, 2, &parent.sceneObject());
    draw();
    EXPECT_EQ(atWorld({0.05f, 0.05f}), Black);
    EXPECT_EQ(atWorld({1.55f, 1.55f}), Black);
}

} // namespace

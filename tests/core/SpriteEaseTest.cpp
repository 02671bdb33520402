/*
 * Checks the easing curves of Sprite against fixed values. Each case sets an ease type, then asks
 * ApplyEasing for the value between start and end at time t. The result is start + (end - start) *
 * curve(t).
 */
#include "FrameworkTestSupport.h"
#include "core/display/Sprite.h"

#include <gtest/gtest.h>

namespace {

using namespace framework_test;
using Corvel::Core::Display::Sprite;
using Ease = Sprite::EaseType;

struct EaseCase {
    Ease type;
    float start, end, t, expected;
};

// Prints the type as a number, which also works for a value outside the enum such as 42.
void PrintTo(const EaseCase& c, std::ostream* out) {
    *out << "ease type " << static_cast<int>(c.type) << " from " << c.start << " to " << c.end << " at "
         << c.t;
}

class SpriteEaseTest : public FrameworkTest, public ::testing::WithParamInterface<EaseCase> {};

TEST_P(SpriteEaseTest, CurveOfTheTypeGivesTheExpectedValue) {
    const EaseCase& c = GetParam();
    Sprite& sprite = make<Sprite>("sprite");
    sprite.setEasetype(c.type);
    EXPECT_NEAR(sprite.ApplyEasing(c.start, c.end, c.t), c.expected, 1e-5f);
}

// Linear limits t to 0..1, so 1.5 gives the end value, and an unknown type eases linearly.
// Quadratic ease-in from 2 to 6 at 0.5 gives 2 + 4 * 0.25 = 3. The back curves leave the range on
// purpose, below 0 or above 1. Ease-in bounce mirrors ease-out: 1 - 0.765625 = 0.234375 at 0.5, or
// 2.9375 between 2 and 6.
INSTANTIATE_TEST_SUITE_P(
    Curves, SpriteEaseTest,
    ::testing::Values(
        EaseCase{Ease::none, 0, 1, 0.5f, 0.5f}, EaseCase{Ease::linear, 0, 1, 1.5f, 1},
        EaseCase{Ease::linear, 2, 6, -0.5f, 2}, EaseCase{Ease::linear, 2, 6, 0.25f, 3},
        EaseCase{static_cast<Ease>(42), 0, 1, 0.5f, 0.5f}, EaseCase{Ease::easeInQuad, 0, 1, 0, 0},
        EaseCase{Ease::easeInQuad, 2, 6, 0.5f, 3}, EaseCase{Ease::easeInQuad, 0, 1, 1, 1},
        EaseCase{Ease::easeOutQuad, 0, 1, 0, 0}, EaseCase{Ease::easeOutQuad, 2, 6, 0.5f, 5},
        EaseCase{Ease::easeOutQuad, 0, 1, 1, 1}, EaseCase{Ease::easeInBack, 0, 1, 0, 0},
        EaseCase{Ease::easeInBack, 0, 1, 0.5f, -0.0876975f}, EaseCase{Ease::easeInBack, 2, 6, 1, 6},
        EaseCase{Ease::easeOutBack, 0, 1, 0, 0}, EaseCase{Ease::easeOutBack, 0, 1, 0.5f, 1.0876975f},
        EaseCase{Ease::easeOutBack, 2, 6, 1, 6}, EaseCase{Ease::easeOutBounce, 0, 1, 0, 0},
        EaseCase{Ease::easeOutBounce, 0, 1, 0.2f, 0.3025f},
        EaseCase{Ease::easeOutBounce, 0, 1, 0.5f, 0.765625f},
        EaseCase{Ease::easeOutBounce, 0, 1, 0.8f, 0.94f},
        EaseCase{Ease::easeOutBounce, 0, 1, 0.95f, 0.984531f},
        EaseCase{Ease::easeOutBounce, 0, 1, 0.9f, 0.988125f}, EaseCase{Ease::easeOutBounce, 0, 1, 1, 1},
        EaseCase{Ease::easeInBounce, 0, 1, 0, 0}, EaseCase{Ease::easeInBounce, 0, 1, 0.5f, 0.234375f},
        EaseCase{Ease::easeInBounce, 2, 6, 0.5f, 2.9375f}, EaseCase{Ease::easeInBounce, 0, 1, 1, 1}));

// Uses a world of its own and never calls setEasetype, so it covers the default type: 10 + 10 *
// 0.3 = 13.
TEST(SpriteEaseDefault, UnsetTypeEasesLinearly) {
    engine::World world;
    Sprite& sprite = world.create("sprite").addComponent<Sprite>();
    EXPECT_EQ(sprite.easetype(), Ease::none);
    EXPECT_FLOAT_EQ(sprite.ApplyEasing(10, 20, 0.3f), 13);
}

} // namespace

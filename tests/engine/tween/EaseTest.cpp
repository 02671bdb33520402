/*
 * Checks the easing curves as plain functions from time to progress, both through the full list of
 * curves and through lookup by name. Expected values come from the formulas, not from the code
 * under test. Ends are compared exactly, because an animation must land on its target, and points
 * in between with a small tolerance. Lookup has two forms: find answers null for an unknown name,
 * while byName logs it and falls back to the default.
 */
#include "engine/tween/Ease.h"

#include "engine/Log.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

using namespace engine;

namespace {

// Each curve's value half-way, worked out by hand from its formula.
const std::map<std::string, float, std::less<>> HalfWay{
    {"linear", 0.5f},
    {"none", 0.5f},
    {"easeInQuad", 0.25f},
    {"easeOutQuad", 0.75f},
    {"easeInOutQuad", 0.5f},
    {"easeInCubic", 0.125f},
    {"easeOutCubic", 0.875f},
    {"easeInOutCubic", 0.5f},
    {"easeInQuart", 0.0625f},
    {"easeOutQuart", 0.9375f},
    {"easeInOutQuart", 0.5f},
    {"easeInQuint", 0.03125f},
    {"easeOutQuint", 0.96875f},
    {"easeInOutQuint", 0.5f},
    {"easeInSine", 0.2928932f},
    {"easeOutSine", 0.7071068f},
    {"easeInOutSine", 0.5f},
    {"easeInExpo", 0.03125f},
    {"easeOutExpo", 0.96875f},
    {"easeInOutExpo", 0.5f},
    {"easeInCirc", 0.1339746f},
    {"easeOutCirc", 0.8660254f},
    {"easeInOutCirc", 0.5f},
    {"easeInBack", -0.0876975f},
    {"easeOutBack", 1.0876975f},
    {"easeInOutBack", 0.5f},
    {"easeInBounce", 0.234375f},
    {"easeOutBounce", 0.765625f},
    {"easeInOutBounce", 0.5f},
    {"easeInElastic", -0.015625f},
    {"easeOutElastic", 1.015625f},
    {"easeInOutElastic", 0.5f},
};

TEST(Ease, EveryCurveStartsAtZeroEndsAtOneAndPassesItsHalfWayValue) {
    // Equal sizes, together with the lookup of each name below, show a curve missing from the
    // table as well as a stale table entry.
    ASSERT_EQ(ease::all().size(), HalfWay.size());
    for (const ease::Named& curve : ease::all()) {
        SCOPED_TRACE(std::string(curve.name));
        auto expected = HalfWay.find(curve.name);
        // Stops here on a missing name, since expected is dereferenced below.
        ASSERT_NE(expected, HalfWay.end());
        // Exact on purpose: a plain 2^(10(t - 1)) for easeInExpo would leave about 0.001 at time
        // 0.
        EXPECT_EQ(curve.function(0), 0.0f);
        EXPECT_EQ(curve.function(1), 1.0f);
        EXPECT_NEAR(curve.function(0.5f), expected->second, 1e-5f);
    }
}

// At a quarter an in-out curve is half-way through its in part, at half height: easeInQuad gives
// 0.25 there, so 0.125 is expected. The second half mirrors the first. Back is the exception to
// the halving, as its in-out form overshoots further than half of -0.0877.
TEST(Ease, InOutCurvesRunTheInHalfFirst) {
    const std::vector<std::pair<const char*, float>> quarterWay{
        {"easeInOutQuad", 0.125f},      {"easeInOutCubic", 0.0625f},     {"easeInOutExpo", 0.015625f},
        {"easeInOutBack", -0.0996818f}, {"easeInOutBounce", 0.1171875f},
    };
    for (const auto& [name, expected] : quarterWay) {
        SCOPED_TRACE(name);
        EXPECT_NEAR(ease::find(name)(0.25f), expected, 1e-5f);
        EXPECT_NEAR(ease::find(name)(0.75f), 1 - expected, 1e-5f);
    }
}

// The back curve shows this well: unclamped it would give about -0.76 and 5.29 here. Only time is
// clamped, as results may leave 0 to 1 in between.
TEST(Ease, TimeOutsideTheRangeIsClamped) {
    const ease::Function back = ease::find("easeInBack");
    EXPECT_EQ(back(-0.5f), 0.0f);
    EXPECT_EQ(back(1.5f), 1.0f);
}

TEST(Ease, BounceKeepsItsFourHops) {
    // Just below and above the first breakpoint the bounce turns from rising to a new hop.
    const ease::Function bounce = ease::find("easeOutBounce");
    // The three samples fall in the first, third and fourth hop; each hop is the same parabola,
    // shifted in time and raised.
    EXPECT_NEAR(bounce(0.36f), 7.5625f * 0.36f * 0.36f, 1e-6f);
    EXPECT_NEAR(bounce(0.9f), 7.5625f * (0.9f - 0.8181818f) * (0.9f - 0.8181818f) + 0.9375f, 1e-6f);
    EXPECT_NEAR(bounce(0.95f), 7.5625f * (0.95f - 0.95454544f) * (0.95f - 0.95454544f) + 0.984375f, 1e-6f);
}

TEST(Ease, NamesMatchInAnyCase) {
    EXPECT_EQ(ease::find("EASEOUTBACK"), ease::find("easeOutBack"));
    // Two failed lookups would also compare equal, so null is ruled out separately.
    EXPECT_NE(ease::find("easeOutBack"), nullptr);
}

TEST(Ease, UnknownNameGivesTheDefaultWithALogLine) {
    LogCapture log;
    EXPECT_EQ(ease::find("wobbly"), nullptr);
    EXPECT_EQ(ease::byName("wobbly"), ease::defaultFunction());
    EXPECT_TRUE(log.contains("wobbly"));
    EXPECT_EQ(ease::defaultFunction(), ease::find(ease::DefaultName));
}

TEST(Ease, KnownNameLogsNothing) {
    LogCapture log;
    ease::byName("easeInQuad");
    EXPECT_TRUE(log.lines().empty());
}

} // namespace

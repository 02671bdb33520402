/*
 * Checks conversion between stage pixels (origin top left, y down) and centred engine coordinates
 * (y up), along with point arithmetic, an ordered key and value store, and a parameter table. The
 * conversions rely on static clip sizes and shared settings, which the landscape test changes and
 * puts back. The remaining tests need no world or fixture.
 */
#include "FrameworkTestSupport.h"

#include "core/utils/CoordinateSystem.h"
#include "core/utils/DynamicObject.h"
#include "core/utils/ParamTable.h"
#include "core/utils/Point.h"

#include <gmock/gmock.h>

namespace framework_test {
namespace {

using Corvel::Core::Utils::CoordinateSystem;
using Corvel::Core::Utils::DynamicObject;
using Corvel::Core::Utils::Point;

class CoordinateSystemTest : public FrameworkTest {};

TEST_F(CoordinateSystemTest, PortraitDesignCornersAndCentre) {
    EXPECT_FLOAT_EQ(CoordinateSystem::FlashXToEngineX(0), -240);
    EXPECT_FLOAT_EQ(CoordinateSystem::FlashYToEngineY(0), 400);
    EXPECT_FLOAT_EQ(CoordinateSystem::EngineXToFlashX(0.0f), 240);
    EXPECT_FLOAT_EQ(CoordinateSystem::EngineYToFlashY(0.0f), 400);
    // The vector overloads take world units of 100 pixels: -2.4 * 100 + 240 = 0 for x, and 400 - 4
    // * 100 = 0 for y.
    EXPECT_NEAR(CoordinateSystem::EngineXToFlashX(engine::Vec3{-2.4f, 4, 0}), 0, 1e-3);
    EXPECT_NEAR(CoordinateSystem::EngineYToFlashY(engine::Vec3{-2.4f, 4, 0}), 0, 1e-3);
}

TEST_F(CoordinateSystemTest, OnlyChildrenOfTheStageConvert) {
    DisplayObjectContainer& other = make();

    // Only the stage has its origin at a corner, so under it y becomes 400 - 50 = 350. Under
    // another container just the sign flips, and x passes through unchanged without a parent.
    EXPECT_FLOAT_EQ(CoordinateSystem::FlashYToEngineY(&other, 50), -50);
    EXPECT_FLOAT_EQ(CoordinateSystem::FlashYToEngineY(stage, 50), 350);
    EXPECT_FLOAT_EQ(CoordinateSystem::FlashXToEngineX(nullptr, 50), 50);
    EXPECT_FLOAT_EQ(CoordinateSystem::EngineXToFlashX(stage, -40), 200);
    EXPECT_FLOAT_EQ(CoordinateSystem::EngineYToFlashY(&other, 30), -30);
}

TEST_F(CoordinateSystemTest, LandscapeUsesTheClipSize) {
    settings.portraitMode = false;
    CoordinateSystem::Reinit(640, 480);

    // Results are stored first so that the static sizes and the portrait setting are restored
    // before anything is checked, and later tests see the usual state. The half width is 640 / 2 =
    // 320, and 480 pixels are 4.8 units.
    const float x = CoordinateSystem::FlashXToEngineX(0);
    const float clipHeight = CoordinateSystem::Engine_Clip_Height;
    CoordinateSystem::Reinit(0, 0);
    settings.portraitMode = true;

    EXPECT_FLOAT_EQ(x, -320);
    EXPECT_FLOAT_EQ(clipHeight, 4.8f);
}

TEST(PointTest, PolarTakesDegrees) {
    const Point p = Point::polar(2, 90);
    EXPECT_NEAR(p.x(), 0, 1e-5);
    EXPECT_NEAR(p.y(), 2, 1e-5);
}

TEST(PointTest, InterpolateGoesFromTheSecondPointTowardTheFirst) {
    const Point a(0, 0);
    const Point b(100, 40);

    // The factor is the weight of the first point: 100 + (0 - 100) * 0.25 = 75 and 40 + (0 - 40) *
    // 0.25 = 30. A factor of 1 therefore gives the first point.
    const Point quarter = Point::interpolate(a, b, 0.25f);

    EXPECT_FLOAT_EQ(quarter.x(), 75);
    EXPECT_FLOAT_EQ(quarter.y(), 30);
    EXPECT_TRUE(Point::interpolate(a, b, 1).equals(a));
}

TEST(PointTest, NormalizeReturnsTheFormerLengthAndLeavesAZeroPointAlone) {
    Point p(3, 4);
    EXPECT_FLOAT_EQ(p.normalize(), 5);
    EXPECT_FLOAT_EQ(p.length(), 1);

    Point zero;
    // A zero point has no direction to scale, and dividing by its length would produce NaN.
    zero.normalize(10);
    EXPECT_TRUE(zero.equals(Point(0, 0)));
}

TEST(PointTest, ComparesByYThenX) {
    // The smaller y decides even though x is larger; x counts only when both y values are equal.
    EXPECT_EQ(Point::cmpPoints(Point(5, 1), Point(0, 2)), -1);
    EXPECT_EQ(Point::cmpPoints(Point(1, 2), Point(0, 2)), 1);
    EXPECT_EQ(Point::cmpPoints(Point(1, 2), Point(1, 2)), 0);
    EXPECT_FLOAT_EQ(Point::distance(Point(0, 0), Point(3, 4)), 5);
}

TEST(DynamicObjectTest, AddingAnExistingKeyMovesThePairToTheEndWithTheNewValue) {
    DynamicObject bag;
    bag.Add("k", 1);
    bag.Add("other", 5);
    bag.Add("k", 2);

    EXPECT_EQ(bag.Count(), 2);
    // ContainsKey returns a position, not a truth value: a key in first place gives 0 and a
    // missing one -1, so callers must compare with -1.
    EXPECT_EQ(bag.ContainsKey("k"), 1);
    EXPECT_EQ(bag[1], engine::Value(2));
    EXPECT_TRUE(bag[2].isEmpty());
}

TEST(DynamicObjectTest, IntegerKeysAreFoundByNumber) {
    DynamicObject frames;
    frames.Add("name", 0);
    frames.Add(3, "script");

    // The integer 3 is matched as a key, and the result 1 is its position behind "name".
    EXPECT_EQ(frames.ContainsKey(3), 1);
    EXPECT_EQ(frames.ContainsKey(4), -1);
    EXPECT_EQ(frames.get(3), engine::Value("script"));
    frames.RemoveByKey(3);
    EXPECT_EQ(frames.Count(), 1);
    frames.Clear();
    EXPECT_EQ(frames.Count(), 0);
}

TEST(ParamTableTest, SetParamCreatesTheTableAndHasParamSeesEmptyValues) {
    Corvel::Core::Utils::ParamTable para;
    EXPECT_FALSE(Corvel::Core::Utils::hasParam(para, "delay"));

    Corvel::Core::Utils::setParam(para, "delay", 0.3f);
    // The empty value is stored under its key, so presence is judged by the key and not by what it
    // holds.
    Corvel::Core::Utils::setParam(para, "completePara", {});

    EXPECT_FLOAT_EQ(para["delay"].asFloat(), 0.3f);
    EXPECT_TRUE(Corvel::Core::Utils::hasParam(para, "completePara"));
}

} // namespace
} // namespace framework_test

/*
 * Checks the pulse, bob and spin animations by stepping a headless world and reading the object's
 * transform. anim() places an object in a known rest pose and adds one animation to it; the test
 * then passes settings through Init() or starts it on its defaults with RunAnim(). Motion is
 * judged by the extremes over a number of frames or by the state after a stretch of time.
 */
#include "core/HeadlessTestSupport.h"
#include "core/display/anim/AnimRotation.h"
#include "core/display/anim/AnimScale.h"
#include "core/display/anim/AnimUpDown.h"

namespace headless_test {
namespace {

using namespace Corvel::Core::Display::Anim;
using Corvel::Core::Utils::paramTable;

class AnimTest : public HeadlessTest {
  protected:
    // The pose is set before the animation is added, so it is the rest pose. The x of 0.5 lets a
    // test see that a vertical bob leaves x alone.
    template <class A> A& anim(engine::Vec3 restScale = {1, 1, 1}, float restY = 0) {
        auto& object = world.create("animated");
        object.setLocalScale(restScale);
        object.setLocalPosition({0.5f, restY, 0});
        return object.addComponent<A>();
    }
    // Lowest and highest value of `read` over `frames` frames.
    template <class F> std::pair<float, float> range(int frames, F read) {
        // Read before the first step, so the starting value counts towards the range too.
        float low = read(), high = read();
        for (int i = 0; i < frames; ++i) {
            world.step();
            low = std::min(low, read());
            high = std::max(high, read());
        }
        return {low, high};
    }
};

TEST_F(AnimTest, RunAnimBeforeInitReadsTheDefaultsAndStarts) {
    auto& a = anim<AnimScale>();
    a.RunAnim(false);
    EXPECT_TRUE(a.isInit());
    EXPECT_TRUE(a.isRunAnim());
    EXPECT_FLOAT_EQ(a.ScaleBig, 0.05f);
    auto [low, high] = range(60, [&] { return a.sceneObject().localScale().x; });
    // The peak is the rest scale 1 plus the default ScaleBig of 0.05.
    EXPECT_NEAR(high, 1.05f, 0.01f);
    EXPECT_NEAR(low, 0.78f, 0.01f);
}

TEST_F(AnimTest, SecondInitIsIgnored) {
    auto& a = anim<AnimScale>();
    a.Init(paramTable({{"ScaleBig", 0.08f}}));
    a.Init(paramTable({{"ScaleBig", 0.5f}}));
    EXPECT_FLOAT_EQ(a.ScaleBig, 0.08f);
}

TEST_F(AnimTest, PulseWithoutLoopStopsAfterOneCycleOfAboutOnePointFourSecondsAtRest) {
    auto& a = anim<AnimScale>({2, 2, 1});
    a.Init(paramTable({{"autoStart", true}}));
    // Still running at 1.2 seconds and finished at 1.6, which brackets the cycle of about 1.4.
    seconds(1.2);
    EXPECT_TRUE(a.isRunAnim());
    seconds(0.4);
    EXPECT_FALSE(a.isRunAnim());
    EXPECT_FLOAT_EQ(a.sceneObject().localScale().x, 2);
}

TEST_F(AnimTest, RestartReturnsToTheRestPoseAndPhaseZero) {
    auto& a = anim<AnimUpDown>({1, 1, 1}, 0.3f);
    a.Init(paramTable({{"isLoop", true}, {"autoStart", true}}));
    seconds(1.0);
    // The bob must have left phase 0 by now, or the next checks could not tell RunAnim(false),
    // which lets it run on, from RunAnim(true), which restarts it.
    ASSERT_EQ(a.AnimDirect, 1);
    a.RunAnim(false);
    EXPECT_EQ(a.AnimDirect, 1);
    a.RunAnim(true);
    EXPECT_EQ(a.AnimDirect, 0);
    EXPECT_FLOAT_EQ(a.sceneObject().localPosition().y, 0.3f);
    EXPECT_FLOAT_EQ(a.sceneObject().localPosition().x, 0.5f);
}

TEST_F(AnimTest, DelayKeepsTheObjectAtRestForJustOverItsLength) {
    auto& a = anim<AnimUpDown>();
    a.Init(paramTable({{"AnimDelay", 1.0f}, {"autoStart", true}}));
    auto [low, high] = range(60, [&] { return a.sceneObject().localPosition().y; });
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 0);
    seconds(0.2);
    EXPECT_GT(a.sceneObject().localPosition().y, 0);
}

TEST_F(AnimTest, RandomBobDistancesStayWithinHalfOfTheBase) {
    auto& a = anim<AnimUpDown>();
    a.Init(paramTable(
        {{"isLoop", true}, {"RanPos", 1}, {"UpTime", 0.05f}, {"DownTime", 0.05f}, {"autoStart", true}}));
    for (int cycle = 0; cycle < 40; ++cycle) {
        seconds(0.25);
        // The base distance is 0.08, and half of it either way gives 0.04 to 0.12. The 1e-6 allows
        // for float rounding.
        EXPECT_GE(a.UpDis, 0.04f - 1e-6f);
        EXPECT_LE(a.UpDis, 0.12f + 1e-6f);
    }
}

TEST_F(AnimTest, SpinWithoutLoopStopsAtAFullTurnAndRestores) {
    auto& a = anim<AnimRotation>();
    a.sceneObject().setLocalRotation(0);
    a.Init(paramTable({{"Add_Rotation_z", 90}, {"autoStart", true}}));
    auto [low, high] = range(10, [&] { return a.sceneObject().localRotation(); });
    // The angle reads 90, 180 and 270; the step to 360 ends the turn and puts back 0, so 360 is
    // never seen.
    EXPECT_EQ(high, 270) << "360 ends the turn at once";
    EXPECT_FALSE(a.isRunAnim());
    EXPECT_FLOAT_EQ(a.sceneObject().localRotation(), 0);
}

TEST_F(AnimTest, SpinWhoseStepMissesThreeSixtyRunsOn) {
    auto& a = anim<AnimRotation>();
    // Steps of 7 go from 357 to 364 and miss 360. The 60 frames add up to 420 degrees, more than a
    // full turn, and the spin is still running.
    a.Init(paramTable({{"Add_Rotation_z", 7}, {"autoStart", true}}));
    steps(60);
    EXPECT_TRUE(a.isRunAnim());
}

} // namespace
} // namespace headless_test

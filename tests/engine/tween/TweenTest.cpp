/*
 * Runs tweens on objects in a small world and checks positions, scales, alphas and callbacks frame
 * by frame. A test starts a tween with a set of named parameters and then steps the world; at 60
 * frames a second, 30 frames are 0.5 s. Many tests stop one frame short of the end to show that
 * nothing finishes early, then take the last frame and compare the end value exactly. Receiver
 * components record the callbacks, and a captured log shows which problems are reported and which
 * pass silently.
 */
#include "engine/tween/Tween.h"

#include "engine/Log.h"
#include "engine/core/Renderer.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// Answers "Done" and "Began" and keeps every call with its argument.
class Receiver : public Component {
  public:
    // Owns its method name, because the string_view handed to call need not outlive that call.
    struct Received {
        std::string method;
        Value arg;
    };
    std::vector<Received> calls;
    // Runs inside the callback, so a test can stop or start tweens while the tween system is still
    // in the middle of its step. Left empty, it does nothing.
    std::function<void()> onCall;

    // Returning true means the call was answered. Other names go to the base class, which lets a
    // test provoke an unanswered callback.
    bool call(std::string_view method, const Value& arg) override {
        if (method != "Done" && method != "Began") {
            return Component::call(method, arg);
        }
        // Recorded before the hook runs, so the call counts whatever the hook does.
        calls.push_back({std::string(method), arg});
        if (onCall) {
            onCall();
        }
        return true;
    }
    int count(std::string_view method) const {
        int n = 0;
        for (auto& c : calls) {
            n += c.method == method ? 1 : 0;
        }
        return n;
    }
};

// Draws nothing; it exists to give fade tests a renderer with a material.
class PlainRenderer : public Renderer {
  public:
    void collect(DrawList&) const override {}
};

Value vec(float x, float y, float z = 0) {
    return Value(List{x, y, z});
}

struct TweenFixture : ::testing::Test {
    World world; // 60 virtual frames a second
    // Must stay below world, since members are initialised in order and this one is created from
    // it.
    SceneObject& object = world.create("Tweened");

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            world.step();
        }
    }
};

// For points in mid-tween, where rounding is expected. End values are compared with == instead.
void expectVec(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A second Receiver sits on the tweened object itself, to show that a named target replaces the
// default one rather than adding to it.
TEST_F(TweenFixture, MoveToLandsExactlyAfterItsTimeAndCallsTheNamedTargetOnce) {
    auto& other = world.create("Listener");
    auto& listener = other.addComponent<Receiver>();
    auto& self = object.addComponent<Receiver>();
    Tween::moveTo(object, params({{"position", vec(2, 4)},
                                  {"time", 1.0f},
                                  {"oncomplete", "Done"},
                                  {"oncompletetarget", &other},
                                  {"oncompleteparams", "payload"}}));
    frames(30);
    // Half-way through with the default out-exponential ease.
    expectVec(object.worldPosition(), {2 * 0.96875f, 4 * 0.96875f, 0});
    // Frame 59 of 60: close to the target, but neither there nor reported.
    frames(29);
    EXPECT_NE(object.worldPosition(), (Vec3{2, 4, 0}));
    EXPECT_TRUE(listener.calls.empty());
    frames(1);
    EXPECT_EQ(object.worldPosition(), (Vec3{2, 4, 0}));
    ASSERT_EQ(listener.calls.size(), 1u);
    EXPECT_EQ(listener.calls[0].arg.asString(), "payload");
    // Further frames must not repeat the callback, and the finished tween must be gone from the
    // count.
    frames(30);
    EXPECT_EQ(listener.calls.size(), 1u);
    EXPECT_TRUE(self.calls.empty());
    EXPECT_EQ(Tween::count(object), 0);
}

TEST_F(TweenFixture, CompletionGoesToTheTweenedObjectByDefault) {
    auto& self = object.addComponent<Receiver>();
    Tween::moveTo(object,
                  params({{"x", 1.0f}, {"time", 0.5f}, {"oncomplete", "Done"}, {"oncompleteparams", 7}}));
    // 0.5 s is 30 frames. The integer argument must arrive as a number, just as the text did in
    // the test before.
    frames(30);
    ASSERT_EQ(self.calls.size(), 1u);
    EXPECT_EQ(self.calls[0].arg.asInt(), 7);
}

// The target is passed as a plain Object pointer, so the tween has to cope with a component as
// well as a scene object.
TEST_F(TweenFixture, CallbackTargetMayBeGivenAsAComponent) {
    auto& other = world.create("Listener");
    auto& listener = other.addComponent<Receiver>();
    Tween::moveTo(object, params({{"x", 1.0f},
                                  {"time", 0.5f},
                                  {"oncomplete", "Done"},
                                  {"oncompletetarget", static_cast<Object*>(&listener)}}));
    frames(30);
    EXPECT_EQ(listener.calls.size(), 1u);
}

TEST_F(TweenFixture, DelayHoldsTheTweenAndStartValuesAreTakenWhenItStarts) {
    auto& self = object.addComponent<Receiver>();
    Tween::moveTo(object, params({{"x", 10.0f},
                                  {"time", 0.5f},
                                  {"delay", 0.5f},
                                  {"easetype", "linear"},
                                  {"onstart", "Began"},
                                  {"onstartparams", "go"}}));
    frames(15);
    object.setLocalPosition({4, 0, 0}); // moved by someone else during the delay
    // 29 frames in all, one short of the delay: the object must still stand where it was put and
    // no start call may have come.
    frames(14);
    EXPECT_EQ(object.worldPosition().x, 4);
    EXPECT_EQ(self.count("Began"), 0);
    frames(1); // 0.5 s: starts now
    EXPECT_EQ(self.count("Began"), 1);
    EXPECT_EQ(self.calls[0].arg.asString(), "go");
    frames(15); // 0.75 s: half-way from where it stood at the start
    // 4 + (10 - 4) / 2 = 7. Had the start been taken when the tween was created, this would be 5.
    EXPECT_NEAR(object.worldPosition().x, 7, 1e-4f);
    frames(15);
    EXPECT_EQ(object.worldPosition().x, 10);
    EXPECT_EQ(self.count("Began"), 1);
}

TEST_F(TweenFixture, MoveFromJumpsToThePointAtOnceAndReturnsToWhereItWas) {
    object.setLocalPosition({1, 1, 0});
    // The position is given here by named axes instead of a list, and both forms are accepted.
    Tween::moveFrom(object, params({{"position", params({{"x", 5.0f}, {"y", -3.0f}})}, {"time", 0.5f}}));
    // Checked before any frame has run: the jump happens in the call itself, so the object is
    // never drawn at its old place first.
    EXPECT_EQ(object.worldPosition(), (Vec3{5, -3, 0}));
    frames(30);
    EXPECT_EQ(object.worldPosition(), (Vec3{1, 1, 0}));
}

TEST_F(TweenFixture, MoveByAddsTheAmount) {
    object.setLocalPosition({1, 1, 0});
    // The amount is relative: (1, 1) plus (2, -1) is (3, 0).
    Tween::moveBy(object, params({{"amount", vec(2, -1)}, {"time", 0.5f}}));
    frames(30);
    EXPECT_EQ(object.worldPosition(), (Vec3{3, 0, 0}));
}

// The parent stands at x = 10. A target of 1 means world x = 1 by default, but world x = 11 when
// it is taken as local to the parent.
TEST_F(TweenFixture, WorldAndLocalPositions) {
    struct Case {
        bool local;
        Vec3 world;
    };
    for (const Case& c : {Case{false, {1, 0, 0}}, Case{true, {11, 0, 0}}}) {
        SCOPED_TRACE(c.local);
        auto& parent = world.create("Parent");
        parent.setLocalPosition({10, 0, 0});
        auto& child = world.create("Child", &parent);
        Tween::moveTo(child, params({{"x", 1.0f}, {"islocal", c.local}, {"time", 0.5f}}));
        frames(30);
        EXPECT_EQ(child.worldPosition(), c.world);
        parent.destroy();
        frames(1);
    }
}

// The accessor pair replaces the usual reading and writing of positions. Local y = -1 reads as 100
// pixels, and the target of 110 pixels is written back as -1.1. The reader reports z as 0, so the
// writer keeps the object's own z, which would otherwise be lost.
TEST_F(TweenFixture, CustomPositionAccessDrivesItsOwnSpace) {
    // A space of pixels with y pointing down, as the display framework keeps positions.
    PositionAccess pixels{[](const SceneObject& o) {
                              return Vec3{o.localPosition().x * 100, -o.localPosition().y * 100, 0};
                          },
                          [](SceneObject& o, Vec3 p) {
                              o.setLocalPosition({p.x / 100, -p.y / 100, o.localPosition().z});
                          }};
    object.setLocalPosition({0, -1, 2});
    Tween::moveTo(object, params({{"y", 110.0f}, {"time", 0.2f}}), pixels);
    frames(12);
    EXPECT_NEAR(object.localPosition().y, -1.1f, 1e-6f);
    EXPECT_EQ(object.localPosition().z, 2);
}

// Each tween may write only the axis it was given. If the y tween also wrote x, it would disturb
// the x tween, which ends half a second earlier.
TEST_F(TweenFixture, TweensOfSeparateAxesRunSideBySide) {
    Tween::moveTo(object, params({{"x", 3.0f}, {"time", 0.5f}}));
    Tween::moveTo(object, params({{"y", 5.0f}, {"time", 1.0f}}));
    frames(60);
    EXPECT_EQ(object.worldPosition(), (Vec3{3, 5, 0}));
}

// The first tween names its completion "Began" merely to tell the two apart. 75 frames run in all,
// enough for it to have finished at frame 60 had it not been replaced, and a replaced tween must
// not report completion.
TEST_F(TweenFixture, ANewerTweenOfTheSameAxesReplacesTheRunningOne) {
    auto& self = object.addComponent<Receiver>();
    Tween::moveTo(object, params({{"x", 10.0f}, {"time", 1.0f}, {"oncomplete", "Began"}}));
    frames(15);
    Tween::moveTo(object, params({{"x", 0.0f}, {"time", 0.5f}, {"oncomplete", "Done"}}));
    frames(60);
    EXPECT_EQ(object.worldPosition().x, 0);
    EXPECT_EQ(self.count("Began"), 0);
    EXPECT_EQ(self.count("Done"), 1);
}

TEST_F(TweenFixture, SpeedSetsTheTimeFromTheDistance) {
    auto& self = object.addComponent<Receiver>();
    Tween::moveTo(object, params({{"position", vec(3, 4)}, {"speed", 2.5f}, {"oncomplete", "Done"}}));
    // The distance from the origin to (3, 4) is 5, so the tween takes 2 s or 120 frames; this
    // stops one short.
    frames(119);
    EXPECT_EQ(self.count("Done"), 0);
    frames(1); // 5 units at 2.5 per second
    EXPECT_EQ(self.count("Done"), 1);
}

// The object's own position becomes the first point of the path. Time is shared out by length:
// with equal time for both legs the corner would come at 1.75 s, not at 1.5 s.
TEST_F(TweenFixture, PathIsWalkedAtAnEvenSpeedFromWhereTheObjectStands) {
    auto& self = object.addComponent<Receiver>();
    // 3 units along x, then 4 along y: 7 units at 2 per second take 3.5 s.
    Tween::moveAlongPath(object, params({{"path", Value(List{vec(3, 0), vec(3, 4)})},
                                         {"speed", 2.0f},
                                         {"easetype", "linear"},
                                         {"oncomplete", "Done"}}));
    frames(90); // 1.5 s: 3 units, the corner
    expectVec(object.worldPosition(), {3, 0, 0});
    frames(60); // 2.5 s: 5 units
    expectVec(object.worldPosition(), {3, 2, 0});
    frames(59);
    EXPECT_EQ(self.count("Done"), 0);
    frames(1);
    EXPECT_EQ(object.worldPosition(), (Vec3{3, 4, 0}));
    EXPECT_EQ(self.count("Done"), 1);
}

// The first path point equals the position, a leg of zero length. It must take up no time, or the
// object would lag behind (1, 2) at half time.
TEST_F(TweenFixture, PathStartingAtTheObjectAddsNoStep) {
    object.setLocalPosition({1, 1, 0});
    Tween::moveAlongPath(
        object,
        params({{"path", Value(List{vec(1, 1), vec(1, 3)})}, {"time", 1.0f}, {"easetype", "linear"}}));
    frames(30);
    expectVec(object.worldPosition(), {1, 2, 0});
}

TEST_F(TweenFixture, ScaleFromStartsAtTheGivenScaleAndEndsAtTheObjectsOwn) {
    object.setLocalScale({2, 2, 1});
    // The key is spelt easeType here and easetype elsewhere, so keys must match in any case. The
    // overshoot below proves it was read, since the default ease never passes its target.
    Tween::scaleFrom(object, params({{"scale", vec(0, 0, 0)}, {"time", 0.4f}, {"easeType", "easeOutBack"}}));
    // As with moveFrom, the start value is applied at once, before any frame.
    EXPECT_EQ(object.localScale(), (Vec3{0, 0, 0}));
    frames(12);
    // Half-way the ease gives about 1.0877, so the scale is near 2.175.
    EXPECT_GT(object.localScale().x, 2); // the back ease overshoots before it settles
    frames(12);
    EXPECT_EQ(object.localScale(), (Vec3{2, 2, 1}));
}

// A single number stands for all three axes, and 0.4 s is 24 frames.
TEST_F(TweenFixture, ScaleToWithOneNumberScalesEveryAxis) {
    Tween::scaleTo(object, params({{"scale", 0}, {"time", 0.4f}}));
    frames(24);
    EXPECT_EQ(object.localScale(), (Vec3{0, 0, 0}));
}

// Both renderers go to alpha 0, each from its own start: at half time 1 has become 0.5 and 0.5 has
// become 0.25. A shared start value would make the child jump.
TEST_F(TweenFixture, FadeToFadesEveryRendererOfTheSubtreeFromItsOwnAlpha) {
    auto& top = object.addComponent<PlainRenderer>();
    auto& child = world.create("Child", &object);
    auto& below = child.addComponent<PlainRenderer>();
    below.mainMaterial().mainColor.a = 0.5f;
    Tween::fadeTo(object, params({{"alpha", 0.0f}, {"time", 1.0f}, {"easetype", "linear"}}));
    frames(30);
    EXPECT_NEAR(top.mainMaterial().mainColor.a, 0.5f, 1e-4f);
    EXPECT_NEAR(below.mainMaterial().mainColor.a, 0.25f, 1e-4f);
    EXPECT_EQ(below.mainMaterial().mainColor.r, 1); // only the alpha changes
    frames(30);
    EXPECT_EQ(top.mainMaterial().mainColor.a, 0);
    EXPECT_EQ(below.mainMaterial().mainColor.a, 0);
}

TEST_F(TweenFixture, ShakePositionWandersOnlyOnItsAxesAndEndsWhereItStarted) {
    auto& self = object.addComponent<Receiver>();
    object.setLocalPosition({1, 2, 3});
    Tween::shakePosition(object,
                         params({{"amount", vec(0, 0.08f, 0)}, {"time", 0.3f}, {"oncomplete", "Done"}}));
    bool moved = false;
    // 0.3 s is 18 frames; these are the 17 before the end. The axes with amount 0 must not move at
    // all, so they are compared exactly.
    for (int i = 0; i < 17; ++i) {
        frames(1);
        const Vec3 p = object.worldPosition();
        EXPECT_EQ(p.x, 1);
        EXPECT_EQ(p.z, 3);
        // The amount bounds the distance from the start on either side; the small extra allows for
        // float rounding around 2.
        EXPECT_LE(std::fabs(p.y - 2), 0.08f + 1e-6f);
        moved = moved || p.y != 2;
    }
    // One frame may by chance land on the start, so some movement over the whole run is enough.
    EXPECT_TRUE(moved);
    frames(1);
    EXPECT_EQ(object.worldPosition(), (Vec3{1, 2, 3}));
    EXPECT_EQ(self.count("Done"), 1);
}

// Frame 6 of 12 must differ from the start scale and frame 12 must restore it exactly.
TEST_F(TweenFixture, ShakeScaleEndsAtTheStartScale) {
    object.setLocalScale({1.5f, 1.5f, 1});
    Tween::shakeScale(object, params({{"amount", vec(0.25f, 0.25f, 0)}, {"time", 0.2f}}));
    frames(6);
    EXPECT_NE(object.localScale(), (Vec3{1.5f, 1.5f, 1}));
    frames(6);
    EXPECT_EQ(object.localScale(), (Vec3{1.5f, 1.5f, 1}));
}

TEST_F(TweenFixture, ValueToFeedsTheSetterAndEndsExactlyOnTheTarget) {
    std::vector<float> seen;
    // The setter holds a reference to seen, which therefore has to outlive the tween.
    Tween::valueTo(object, 10, 20, params({{"time", 0.5f}, {"easetype", "linear"}}),
                   [&](float v) { seen.push_back(v); });
    frames(15);
    ASSERT_FALSE(seen.empty());
    EXPECT_NEAR(seen.back(), 15, 1e-4f);
    frames(15);
    EXPECT_EQ(seen.back(), 20);
    const std::size_t calls = seen.size();
    // Once the target has been delivered the setter must stay quiet.
    frames(5);
    EXPECT_EQ(seen.size(), calls);
}

TEST_F(TweenFixture, StopCancelsTheCompletionAndLeavesTheObjectWhereItIs) {
    auto& self = object.addComponent<Receiver>();
    Tween::moveTo(object, params({{"x", 10.0f}, {"time", 1.0f}, {"oncomplete", "Done"}}));
    frames(10);
    Tween::stop(object);
    const Vec3 stoppedAt = object.worldPosition();
    // The count drops at once, without waiting for a frame.
    EXPECT_EQ(Tween::count(object), 0);
    // More than the 50 frames that were left, so a tween that was merely paused or hidden would
    // show.
    frames(90);
    EXPECT_EQ(object.worldPosition(), stoppedAt);
    EXPECT_TRUE(self.calls.empty());
}

// Stopping the parent alone must leave the child's tween running. Each round uses a fresh child,
// so no tween carries over.
TEST_F(TweenFixture, StopReachesChildrenOnlyWhenAsked) {
    for (bool includeChildren : {false, true}) {
        SCOPED_TRACE(includeChildren);
        auto& child = world.create("Child", &object);
        Tween::moveTo(child, params({{"x", 1.0f}, {"time", 1.0f}}));
        Tween::stop(object, includeChildren);
        EXPECT_EQ(Tween::count(child), includeChildren ? 0 : 1);
        child.destroy();
        frames(1);
    }
}

TEST_F(TweenFixture, StoppingFromTheStartCallCancelsTheRest) {
    auto& self = object.addComponent<Receiver>();
    // Set before the tween is created, so it is in place whenever the start call comes.
    self.onCall = [&] { Tween::stop(object); };
    Tween::moveTo(object,
                  params({{"x", 10.0f}, {"time", 0.5f}, {"onstart", "Began"}, {"oncomplete", "Done"}}));
    frames(60);
    EXPECT_EQ(self.count("Began"), 1);
    EXPECT_EQ(self.count("Done"), 0);
    // The tween must notice the stop on return from the callback and not apply even its first
    // step.
    EXPECT_EQ(object.worldPosition().x, 0);
}

// The callback target is still alive here, so its silence shows that the tween ended with its own
// object. 80 frames run, past the 60 it needed.
TEST_F(TweenFixture, DestroyingTheTweenedObjectMidwayEndsSilently) {
    auto& other = world.create("Listener");
    auto& listener = other.addComponent<Receiver>();
    Tween::moveTo(
        object, params({{"x", 10.0f}, {"time", 1.0f}, {"oncomplete", "Done"}, {"oncompletetarget", &other}}));
    frames(20);
    object.destroy();
    frames(60);
    EXPECT_TRUE(listener.calls.empty());
}

TEST_F(TweenFixture, DestroyedCallbackTargetIsDroppedWithoutALogLine) {
    auto& other = world.create("Listener");
    other.addComponent<Receiver>();
    Tween::moveTo(
        object, params({{"x", 10.0f}, {"time", 1.0f}, {"oncomplete", "Done"}, {"oncompletetarget", &other}}));
    frames(20);
    other.destroy();
    // Capture starts after the destruction, so it covers just the frames in which the completion
    // finds its target gone. The movement itself must still finish.
    LogCapture log;
    frames(60);
    EXPECT_EQ(object.worldPosition().x, 10);
    EXPECT_TRUE(log.lines().empty());
}

// Unlike a destroyed target, a living object that does not know the method points to a misspelt
// name, so it is logged. The move is not affected.
TEST_F(TweenFixture, CallbackThatNobodyAnswersIsLogged) {
    object.addComponent<Receiver>();
    LogCapture log;
    Tween::moveTo(object, params({{"x", 1.0f}, {"time", 0.5f}, {"oncomplete", "WindowsIn"}}));
    frames(30);
    EXPECT_EQ(object.worldPosition().x, 1);
    EXPECT_TRUE(log.contains("WindowsIn"));
}

TEST_F(TweenFixture, UnknownEaseNameIsLoggedAndTheDefaultUsed) {
    LogCapture log;
    Tween::moveTo(object, params({{"x", 1.0f}, {"time", 1.0f}, {"easetype", "wobbly"}}));
    // Logged when the tween is created, before any frame has run.
    EXPECT_TRUE(log.contains("wobbly"));
    frames(30);
    EXPECT_NEAR(object.worldPosition().x, 0.96875f, 1e-4f);
}

// The new tween starts inside the completion of the old one, on the same axis. The old end value 2
// must stand for that frame, and the new tween then takes its full 30 frames. It has no completion
// of its own, so the hook does not run again.
TEST_F(TweenFixture, CompletionMayChainANewTweenOnTheSameObject) {
    auto& self = object.addComponent<Receiver>();
    self.onCall = [&] { Tween::moveTo(object, params({{"x", 0.0f}, {"time", 0.5f}})); };
    Tween::moveTo(object, params({{"x", 2.0f}, {"time", 0.5f}, {"oncomplete", "Done"}}));
    frames(30);
    EXPECT_EQ(object.worldPosition().x, 2);
    frames(30);
    EXPECT_EQ(object.worldPosition().x, 0);
    EXPECT_EQ(self.count("Done"), 1);
}

} // namespace

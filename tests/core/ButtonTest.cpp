/*
 * Drives buttons with simulated presses, frame steps and releases, and checks the face frame,
 * dimming, input lock, event count and movement that result. The fixture places a started button
 * at a fixed stage point, gives it a clip as its face if asked, and counts its mouse-up events.
 * Presses and releases take effect as the world steps, so the tests step before reading an
 * outcome. A release normally locks the button for some frames, and tests that need a further tap
 * to count must first step past that lock or switch waiting off.
 */
#include "FrameworkTestSupport.h"
#include "core/display/MovieClip.h"
#include "core/display/SimpleButton.h"
#include "core/display/TweenButton.h"
#include "core/events/MouseEvent.h"
#include "engine/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace framework_test;
using Corvel::Core::Display::MovieClip;
using Corvel::Core::Display::Rectangle;
using Corvel::Core::Display::SimpleButton;
using Corvel::Core::Display::TweenButton;
using Corvel::Core::Events::EventHandlerFunction;
using Corvel::Core::Events::MouseEvent;
using TweenType = TweenButton::TweenButtonType;
using ::testing::ElementsAre;

// The centre of the portrait stage, in pixels from its top left corner.
constexpr float ButtonX = 240;
constexpr float ButtonY = 400;

class ButtonTest : public FrameworkTest {
  protected:
    // A button of 100 x 100 pixels centred on (ButtonX, ButtonY), started; with a face clip
    // of `faceFrames` columns unless that is 0.
    template <class Button = SimpleButton> Button& makeButton(int faceFrames, float downAlpha = 0.95f) {
        Button& button = make<Button>("button");
        stage->addChild(&button, true);
        button.SetFlashPostion(ButtonX, ButtonY);
        button.setInteractiveRect(Rectangle{0, 0, 1, 1});
        button._button_downalpha = downAlpha;
        if (faceFrames > 0) {
            // The face's scene object hangs under the button's, so it goes when the button is
            // destroyed.
            auto& face = world.create("face", &button.sceneObject()).template addComponent<MovieClip>();
            face.sceneObject().template addComponent<engine::SpriteRenderer>();
            button._button_display = &face;
            button._button_movie_col = faceFrames;
        }
        button.addEventListener(MouseEvent::MOUSE_UP, EventHandlerFunction::bind(&ups, &Counter::count));
        // This step starts the button. The rectangle, alpha and face are set before it so that
        // start-up finds them in place.
        world.step();
        return button;
    }

    // Valid only for a button built with at least one face column; without a face there is no clip
    // to dereference.
    MovieClip& face(SimpleButton& button) { return *dynamic_cast<MovieClip*>(button._button_display.get()); }

    // The step after the press lets the button take it before the release arrives, so the two are
    // handled in separate frames.
    void tap() {
        press(ButtonX, ButtonY);
        world.step();
        release(ButtonX, ButtonY);
        world.step();
    }

    struct Counter {
        int n = 0;
        void count() { ++n; }
    } ups;
};

struct FaceCase {
    int columns;
    int whilePressed, whileDragged, afterRelease;
};

void PrintTo(const FaceCase& c, std::ostream* out) {
    *out << "columns " << c.columns;
}

class ButtonFaceTest : public ButtonTest, public ::testing::WithParamInterface<FaceCase> {};

// Frame 0 is "nothing shown yet": a face is never asked for a frame it does not have.
TEST_P(ButtonFaceTest, PressStatesShowOnlyFramesTheFaceHas) {
    const FaceCase& c = GetParam();
    SimpleButton& button = makeButton(c.columns);
    EXPECT_EQ(button.buttontype(), SimpleButton::ButtonType::simple);
    EXPECT_EQ(face(button).totalFrames(), c.columns);
    // Capturing starts before the press, so a request for a frame beyond the clip's total at any
    // point of the tap would be found in the log.
    engine::LogCapture log;
    press(ButtonX, ButtonY);
    world.step();
    EXPECT_EQ(face(button).currentFrame(), c.whilePressed);
    world.step();
    EXPECT_EQ(face(button).currentFrame(), c.whileDragged);
    release(ButtonX, ButtonY);
    world.step();
    EXPECT_EQ(face(button).currentFrame(), c.afterRelease);
    EXPECT_FALSE(log.contains("Error===frame>totalFrames"));
}

// One column has no pressed frame, so the face stays at 0 until the release shows frame 1. Two
// columns hold frame 2 throughout the press. Three columns show frame 2 first, then frame 3 one
// step later while still held.
INSTANTIATE_TEST_SUITE_P(Faces, ButtonFaceTest,
                         ::testing::Values(FaceCase{1, 0, 0, 1}, FaceCase{2, 2, 2, 1}, FaceCase{3, 2, 3, 1}));

struct HoverCase {
    int columns;
    int whileHovered, afterLeaving;
};

void PrintTo(const HoverCase& c, std::ostream* out) {
    *out << "columns " << c.columns;
}

class ButtonHoverTest : public ButtonTest, public ::testing::WithParamInterface<HoverCase> {};

// A desktop pointer resting on the button: the over frame where the face has one, and nothing
// pressed.
TEST_P(ButtonHoverTest, TheOverFrameShowsUnderARestingPointer) {
    const HoverCase& c = GetParam();
    SimpleButton& button = makeButton(c.columns);
    // Hovering is set directly, without a press, so the mouse-up count must still be zero at the
    // end.
    button.setHovered(true);
    EXPECT_EQ(face(button).currentFrame(), c.whileHovered);
    button.setHovered(false);
    EXPECT_EQ(face(button).currentFrame(), c.afterLeaving);
    EXPECT_EQ(ups.n, 0);
}

// Only a face of three columns has an over frame, which is frame 3. Smaller faces stay at 0 while
// hovered, and all three cases go to frame 1 when the pointer leaves.
INSTANTIATE_TEST_SUITE_P(Faces, ButtonHoverTest,
                         ::testing::Values(HoverCase{1, 0, 1}, HoverCase{2, 0, 1}, HoverCase{3, 3, 1}));

TEST_F(ButtonTest, ButtonWithoutFaceStillDimsLocksAndDispatches) {
    SimpleButton& button = makeButton(0);
    // The missing face changes the button type only; dimming to 0.95, the lock after the release
    // and the event all still happen.
    EXPECT_EQ(button.buttontype(), SimpleButton::ButtonType::none);
    press(ButtonX, ButtonY);
    world.step();
    EXPECT_FLOAT_EQ(button.alpha(), 0.95f);
    release(ButtonX, ButtonY);
    world.step();
    EXPECT_FLOAT_EQ(button.alpha(), 1);
    EXPECT_FALSE(button.mouseEnabled());
    EXPECT_EQ(ups.n, 1);
}

TEST_F(ButtonTest, DownAlphaOfOneLeavesTheColourAlone) {
    SimpleButton& button = makeButton(2, 1);
    auto& renderer = button.sceneObject().addComponent<engine::SpriteRenderer>();
    // The red must survive both press and release. A release that restored plain white instead of
    // leaving the tint alone would fail here.
    button.setColor({1, 0, 0, 1});
    press(ButtonX, ButtonY);
    world.step();
    release(ButtonX, ButtonY);
    world.step();
    EXPECT_EQ(renderer.mainMaterial().tint(), (engine::Color{1, 0, 0, 1}));
}

TEST_F(ButtonTest, SecondTapWithinTheLockReachesNothing) {
    makeButton(2);
    tap();
    tap();
    EXPECT_EQ(ups.n, 1);
    // Forty steps outlast the default lock, so the third tap counts while the second did not.
    steps(40);
    tap();
    EXPECT_EQ(ups.n, 2);
}

TEST_F(ButtonTest, PageHandlerRunsWithTheButtonAlreadyLocked) {
    SimpleButton& button = makeButton(2);
    // Starts as true so that the test also fails if the handler never runs. The state is sampled
    // inside the handler because a check after the tap could not tell whether the lock came before
    // or after it.
    bool enabledInHandler = true;
    Scripted page{[&] { enabledInHandler = button.mouseEnabled(); }, {}};
    button.addEventListener(MouseEvent::MOUSE_UP, EventHandlerFunction::bind(&page, &Scripted::run));
    tap();
    EXPECT_FALSE(enabledInHandler);
}

struct LockCase {
    float waitTime;
    int ticks;
};

void PrintTo(const LockCase& c, std::ostream* out) {
    *out << "wait " << c.waitTime << " s";
}

class ButtonLockTest : public ButtonTest, public ::testing::WithParamInterface<LockCase> {};

// One frame event per engine frame here, so the lock counts engine frames.
TEST_P(ButtonLockTest, InputReturnsOnTheLastTickOfTheLock) {
    // Built by hand rather than with makeButton, because the wait time and frame speed have to be
    // set before the step that starts the button.
    SimpleButton& button = make<SimpleButton>("button");
    button._button_waittime = GetParam().waitTime;
    button.setFramespeed(1.0f / 60.0f);
    stage->addChild(&button, true);
    button.SetFlashPostion(ButtonX, ButtonY);
    button.setInteractiveRect(Rectangle{0, 0, 1, 1});
    world.step();
    tap();
    // The tap's last step has already begun the lock. Stepping one short of its length must leave
    // the button locked, and the single step after that must free it; for a length of 1 no steps
    // are taken here.
    steps(GetParam().ticks - 1);
    EXPECT_FALSE(button.mouseEnabled());
    EXPECT_FALSE(button.colliderEnable());
    world.step();
    EXPECT_TRUE(button.mouseEnabled());
    // Frame events stop with the lock, so an idle button does no work per frame.
    EXPECT_FALSE(button.isFrameRunning());
}

// The lengths work out at 50 ticks per second of waiting: 0.3 s gives 15 and 0.1 s gives 5. A wait
// of zero still locks for one tick.
INSTANTIATE_TEST_SUITE_P(Lengths, ButtonLockTest,
                         ::testing::Values(LockCase{0.3f, 15}, LockCase{0.1f, 5}, LockCase{0, 1}));

TEST_F(ButtonTest, WithoutWaitingAReleaseReturnsStraightToIdle) {
    SimpleButton& button = make<SimpleButton>("button");
    button._button_needwait = false;
    stage->addChild(&button, true);
    button.SetFlashPostion(ButtonX, ButtonY);
    button.setInteractiveRect(Rectangle{0, 0, 1, 1});
    button.addEventListener(MouseEvent::MOUSE_UP, EventHandlerFunction::bind(&ups, &Counter::count));
    world.step();
    tap();
    // No step lies between the two taps, so the second counts only because the release set no
    // lock.
    EXPECT_TRUE(button.mouseEnabled());
    tap();
    EXPECT_EQ(ups.n, 2);
}

TEST_F(ButtonTest, ButtonDisposedByItsOwnReleaseHandlerTakesItsFaceAlong) {
    SimpleButton& button = makeButton(3);
    // These references turn false once their objects are destroyed, which a plain C++ reference
    // could not report.
    engine::Ref<SimpleButton> ref(&button);
    engine::Ref<MovieClip> faceRef(&face(button));
    Scripted page{[&] { ref->Dispose(); }, {}};
    button.addEventListener(MouseEvent::MOUSE_UP, EventHandlerFunction::bind(&page, &Scripted::run));
    tap();
    // Runs well beyond the disposal, so that work left over from the release, such as the lock's
    // countdown, would meet the destroyed button here.
    steps(30);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(faceRef);
    EXPECT_EQ(stage->numChildren(), 0);
}

class TweenButtonTest : public ButtonTest {
  protected:
    // Frames enough for the 0.2 s sink to end.
    void holdForSink() { steps(20); }
};

TEST_F(TweenButtonTest, SinksTenPixelsWhileHeldAndRisesOnRelease) {
    TweenButton& button = makeButton<TweenButton>(2);
    press(ButtonX, ButtonY);
    world.step();
    world.step();
    // Stage y grows downward. After two steps the sink has begun but not ended, so y lies strictly
    // between 400 and 410; a button that jumped to its end position would fail.
    EXPECT_GT(button.y(), ButtonY);
    EXPECT_LT(button.y(), ButtonY + 10);
    holdForSink();
    EXPECT_FLOAT_EQ(button.y(), ButtonY + 10);
    EXPECT_FLOAT_EQ(button.x(), ButtonX);
    release(ButtonX, ButtonY);
    holdForSink();
    EXPECT_FLOAT_EQ(button.y(), ButtonY);
    EXPECT_EQ(ups.n, 1);
}

TEST_F(TweenButtonTest, WithoutMovementTypesItStaysPut) {
    TweenButton& button = makeButton<TweenButton>(2);
    button.setTweenButtonDowntype(TweenType::none);
    button.setTweenButtonUptype(TweenType::none);
    press(ButtonX, ButtonY);
    holdForSink();
    // A count of zero shows that no tween was started at all, rather than one that moves by
    // nothing. Dimming does not depend on the movement type and still applies.
    EXPECT_EQ(engine::Tween::count(button.sceneObject()), 0);
    EXPECT_FLOAT_EQ(button.y(), ButtonY);
    EXPECT_FLOAT_EQ(button.alpha(), 0.95f);
    release(ButtonX, ButtonY);
    world.step();
    EXPECT_EQ(face(button).currentFrame(), 1);
    EXPECT_EQ(ups.n, 1);
}

TEST_F(TweenButtonTest, TypesSetWhileHeldAreIgnoredAndApplyAfterTheRelease) {
    TweenButton& button = makeButton<TweenButton>(2);
    press(ButtonX, ButtonY);
    world.step();
    // Had this taken effect during the press, the release would have left the button at 410
    // instead of bringing it back to 400.
    button.setTweenButtonUptype(TweenType::none);
    release(ButtonX, ButtonY);
    holdForSink();
    EXPECT_FLOAT_EQ(button.y(), ButtonY);

    button.setTweenButtonDowntype(TweenType::none);
    // The release has locked the button, so these steps must pass before another press can reach
    // it. Without them y would stay at 400 for the wrong reason.
    steps(40);
    press(ButtonX, ButtonY);
    holdForSink();
    EXPECT_FLOAT_EQ(button.y(), ButtonY);
}

TEST_F(TweenButtonTest, DisposingWhileSinkingStopsTheTween) {
    TweenButton& button = makeButton<TweenButton>(2);
    engine::Ref<TweenButton> ref(&button);
    press(ButtonX, ButtonY);
    world.step();
    button.Dispose();
    // Steps past the planned end of the sink, so a tween that outlived the button would still try
    // to move it here.
    holdForSink();
    EXPECT_FALSE(ref);
}

} // namespace

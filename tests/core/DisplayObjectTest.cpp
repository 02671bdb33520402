/*
 * Pins down how display objects turn design-pixel positions, sizes, scales, colours and frame
 * settings into state on their engine scene object, and how hit tests and pointer input depend on
 * that state. The fixtures build on FrameworkTest, which supplies the world, the stage and the
 * list of heard events. A typical test makes an object, calls setters and reads the scene object
 * directly; tests of events, the pointer or the clock must also advance the world with steps().
 * The expected numbers rest on a screen 800 pixels and eight world units high, so 100 pixels make
 * one unit.
 */
#include "FrameworkTestSupport.h"

#include "core/events/EventHandlerFunction.h"
#include "core/events/MouseEvent.h"
#include "engine/Log.h"
#include "engine/core/Renderer.h"

#include <gmock/gmock.h>

#include <cmath>
#include <limits>

namespace framework_test {
namespace {

using Corvel::Core::Events::EventHandlerFunction;
using Corvel::Core::Utils::Point;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A renderer that draws nothing; enough for colour and layer tests.
struct PlainRenderer : engine::Renderer {
    void collect(engine::DrawList&) const override {}
};

class DisplayObjectTest : public FrameworkTest {
  protected:
    // Builds a new handler on each call. Two handlers built for the same recorder compare equal,
    // so a test can remove a listener with a fresh one instead of keeping the one it registered.
    static EventHandlerFunction plain(Recorder& r) {
        return EventHandlerFunction::bind(&r, &Recorder::onPlain);
    }

    // Clearing first makes the result cover just these frames. It counts whatever the recorders
    // heard, so the caller should have them listen to the frame event alone.
    int frameEventsOver(int frames) {
        heard.clear();
        steps(frames);
        return static_cast<int>(heard.size());
    }
};

// The stage sits at the screen centre, so (240, 400) lands on the world origin. In an ordinary
// container (30, 50) is a plain offset: x = 30 / 100 = 0.3 and y = -50 / 100 = -0.5, because y
// grows downwards in design pixels and upwards in the engine.
TEST_F(DisplayObjectTest, AChildOfTheStageUsesStageCoordinatesAndOtherChildrenOffsets) {
    DisplayObject& onStage = make<DisplayObject>();
    stage->addChild(&onStage);
    onStage.SetFlashPostion(240, 400);
    DisplayObjectContainer& holder = make();
    DisplayObject& inHolder = make<DisplayObject>();
    holder.addChild(&inHolder);
    inHolder.SetFlashPostion(30, 50);

    EXPECT_EQ(onStage.sceneObject().localPosition(), (engine::Vec3{0, 0, 0}));
    EXPECT_FLOAT_EQ(inHolder.sceneObject().localPosition().x, 0.3f);
    EXPECT_FLOAT_EQ(inHolder.sceneObject().localPosition().y, -0.5f);
}

// World coordinates sum the offsets up to the stage: x = 100 + 10 = 110 and y = 200 + 20 = 220.
// localToGlobal changes the point in place and adds its own (1, 2) on top.
TEST_F(DisplayObjectTest, WorldCoordinatesFollowEveryParent) {
    DisplayObjectContainer& holder = make();
    stage->addChild(&holder);
    holder.SetFlashPostion(100, 200);
    DisplayObject& child = make<DisplayObject>();
    holder.addChild(&child);
    child.SetFlashPostion(10, 20);
    Point point(1, 2);

    child.localToGlobal(point);

    EXPECT_FLOAT_EQ(child.worldX(), 110);
    EXPECT_FLOAT_EQ(child.worldY(), 220);
    EXPECT_FLOAT_EQ(point.x(), 111);
    EXPECT_FLOAT_EQ(point.y(), 222);
}

// Position and depth share one engine vector, so each setter has to carry over the components it
// does not own.
TEST_F(DisplayObjectTest, SettingZKeepsTheFlashPositionAndPositionsKeepZ) {
    DisplayObject& object = make<DisplayObject>();
    object.setZ(-2);
    object.setX(50);

    EXPECT_EQ(object.sceneObject().localPosition(), (engine::Vec3{0.5f, 0, -2}));
}

// Width and height are scale times source size, so without a source size there is nothing to scale
// against. The setter logs too and leaves the scale at 1 rather than dividing by zero. The three
// lines match the three calls in order.
TEST_F(DisplayObjectTest, SizeWithoutSourceSizeLogsAndYieldsZero) {
    DisplayObject& object = make<DisplayObject>();
    engine::LogCapture log;

    EXPECT_EQ(object.width(), 0);
    object.setWidth(100);
    EXPECT_EQ(object.height(), 0);

    EXPECT_EQ(object.scaleX(), 1);
    EXPECT_THAT(log.lines(),
                ElementsAre("error========not set mc source width", "error========not set mc source width",
                            "error========not set mc source height"));
}

// The source size has to be set first; the scale is then 100 / 50 = 2.
TEST_F(DisplayObjectTest, WidthWritesTheScaleAgainstTheSourceSize) {
    DisplayObject& object = make<DisplayObject>();
    object.SetSourceWidth(50);
    object.setWidth(100);

    EXPECT_FLOAT_EQ(object.scaleX(), 2);
    EXPECT_FLOAT_EQ(object.width(), 100);
}

// setScale(2) changes the transform but not the separately stored x and y scales, which stay at 1.
// setScaleX(1) then writes both stored axes back, so the vertical 2 is lost and the result is (1,
// 1, 1) instead of (1, 2, 1).
TEST_F(DisplayObjectTest, UniformScaleLeavesTheStoredAxesSoALaterScaleXLosesTheVertical) {
    DisplayObject& object = make<DisplayObject>();
    object.setScale(2);
    object.setScaleX(1);

    EXPECT_EQ(object.sceneObject().localScale(), (engine::Vec3{1, 1, 1}));
}

// One number cannot describe the axes (1, 3). The getter reports the x axis and logs the mismatch.
TEST_F(DisplayObjectTest, ReadingScaleWithUnequalAxesLogs) {
    DisplayObject& object = make<DisplayObject>();
    object.setScaleY(3);
    engine::LogCapture log;

    EXPECT_EQ(object.scale(), 1);
    EXPECT_THAT(log.lines(), ElementsAre("error========transform.localScale.x!=transform.localScale.y"));
}

// The engine counts angles anticlockwise, hence -30 for 30. A NaN is stored and read back by
// rotation(), but it is logged and kept from the transform, which holds on to the last valid
// angle.
TEST_F(DisplayObjectTest, RotationIsClockwiseAndANanLeavesTheTransformAlone) {
    DisplayObject& object = make<DisplayObject>();
    object.setRotation(30);
    engine::LogCapture log;

    object.setRotation(std::numeric_limits<float>::quiet_NaN());

    EXPECT_FLOAT_EQ(object.sceneObject().worldRotation(), -30);
    EXPECT_TRUE(std::isnan(object.rotation()));
    EXPECT_THAT(log.lines(), ElementsAre("is Nan============NaN"));
}

struct FrameRateCase {
    int framerate;
    int expectedEventsIn12Frames;
};

// Must stay in the namespace of FrameRateCase, since GoogleTest finds it by argument-dependent
// lookup when it describes a case.
void PrintTo(const FrameRateCase& c, std::ostream* out) {
    *out << c.framerate << " fps";
}

class FrameEventRateTest : public DisplayObjectTest, public ::testing::WithParamInterface<FrameRateCase> {};

// At 60 frames a second the first frame only starts the clock; events follow once an interval
// has passed since the previous one, without catching up.
TEST_P(FrameEventRateTest, TheFrameEventIsThrottledToTheInterval) {
    DisplayObject& object = make<DisplayObject>();
    object.setFramerate(GetParam().framerate);
    object.addEventListener(Event::ENTER_FRAME, plain(recorder("frame")));

    EXPECT_EQ(frameEventsOver(12), GetParam().expectedEventsIn12Frames);
}

// A step lasts 1/60 s, about 0.0167 s. At 50 fps the interval of 0.02 s takes two steps, so events
// fall on frames 3, 5, 7, 9 and 11. At 25 fps, 0.04 s takes three steps: frames 4, 7 and 10. At
// 100 fps one step is enough, giving frames 2 to 12, so the rate is capped by the world's own.
INSTANTIATE_TEST_SUITE_P(Rates, FrameEventRateTest,
                         ::testing::Values(FrameRateCase{50, 5}, FrameRateCase{30, 5}, FrameRateCase{25, 3},
                                           FrameRateCase{100, 11}));

// While frames are running, adding a second listener has no effect. Removing that unregistered
// listener still switches the frame event off, yet the first one stays registered. The later add
// therefore finds frames stopped, registers the second listener and brings the first back with it.
TEST_F(DisplayObjectTest, OnlyTheFirstFrameListenerCountsAndRemovingAnyStopsTheEvents) {
    DisplayObject& object = make<DisplayObject>();
    Recorder& first = recorder("first");
    Recorder& second = recorder("second");
    object.addEventListener(Event::ENTER_FRAME, plain(first));
    object.addEventListener(Event::ENTER_FRAME, plain(second));
    steps(3);
    EXPECT_THAT(heard, ElementsAre("first"));

    object.removeEventListener(Event::ENTER_FRAME, plain(second));
    EXPECT_FALSE(object.isFrameRunning());
    EXPECT_EQ(frameEventsOver(6), 0);

    object.addEventListener(Event::ENTER_FRAME, plain(second));
    steps(3);
    EXPECT_THAT(heard, ElementsAre("first", "second"));
}

// Setting 25 stores an interval of 1 / 25 = 0.04 s. setFramespeed changes the interval but not the
// remembered rate, so asking for 25 again counts as no change and leaves 0.5 in place.
TEST_F(DisplayObjectTest, FramerateWritesTheIntervalOnlyWhenItChanges) {
    DisplayObject& object = make<DisplayObject>();
    object.setFramerate(25);
    EXPECT_FLOAT_EQ(object.framespeed(), 0.04f);

    object.setFramespeed(0.5f);
    object.setFramerate(25);

    EXPECT_FLOAT_EQ(object.framespeed(), 0.5f);
    EXPECT_EQ(object.framerate(), 25);
}

TEST_F(DisplayObjectTest, HidingAlsoDisablesTheColliderSoPointerInputStops) {
    auto& button = makeWithCollider<InteractiveObject>();
    stage->addChild(&button);
    button.SetFlashPostion(240, 400);
    button.addEventListener(Corvel::Core::Events::MouseEvent::MOUSE_DOWN, plain(recorder("down")));

    button.setVisible(false);
    press(240, 400);
    // Ends the first press, so that the one after showing the button again is a new press.
    release(240, 400);
    steps(1);
    EXPECT_FALSE(button.colliderEnable());
    EXPECT_THAT(heard, IsEmpty());

    button.setVisible(true);
    press(240, 400);
    steps(1);
    EXPECT_THAT(heard, ElementsAre("down"));
}

// The object starts visible, so this write is no change and returns without touching the collider.
// Otherwise it would switch on a collider that had been disabled separately.
TEST_F(DisplayObjectTest, WritingTheCurrentVisibilityLeavesADisabledColliderAlone) {
    auto& object = makeWithCollider<DisplayObject>();
    object.setColliderEnable(false);

    object.setVisible(true);

    EXPECT_FALSE(object.colliderEnable());
}

struct TintCase {
    const char* label;
    std::vector<std::string> namedColours;
    std::string expectedTarget; // "main", or the name of the colour that takes the tint
};

void PrintTo(const TintCase& c, std::ostream* out) {
    *out << c.label;
}

class TintTest : public DisplayObjectTest, public ::testing::WithParamInterface<TintCase> {
  protected:
    // The lookup with at() throws when the name is missing, so a colour the material was never
    // given fails the test instead of being created by the read.
    static engine::Color colourOf(const engine::Material& material, const std::string& target) {
        return target == "main" ? material.mainColor : material.colorProperties.at(target);
    }
};

// The tint replaces the whole colour: red at alpha 1 becomes white at alpha 0.5. The loop and the
// final check prove that exactly one colour took it and that the others are still red.
TEST_P(TintTest, AlphaGoesToTintColourElseColourElseMainColour) {
    DisplayObject& object = make<DisplayObject>();
    auto& renderer = object.sceneObject().addComponent<PlainRenderer>();
    engine::Material material;
    const engine::Color red{1, 0, 0, 1};
    for (const auto& name : GetParam().namedColours) {
        material.setColor(name, red);
    }
    material.mainColor = red;
    // The tint lands on the renderer's own element, so the checks read it back from there and not
    // from the local material.
    renderer.materials().push_back(material);

    object.setAlpha(0.5f);

    const engine::Material& tinted = renderer.materials().front();
    EXPECT_EQ(colourOf(tinted, GetParam().expectedTarget), (engine::Color{1, 1, 1, 0.5f}));
    for (const auto& name : GetParam().namedColours) {
        if (name != GetParam().expectedTarget) {
            EXPECT_EQ(tinted.colorProperties.at(name), red) << name;
        }
    }
    if (GetParam().expectedTarget != "main") {
        EXPECT_EQ(tinted.mainColor, red);
    }
}

INSTANTIATE_TEST_SUITE_P(Materials, TintTest,
                         ::testing::Values(TintCase{"TintAndColour", {"_TintColor", "_Color"}, "_TintColor"},
                                           TintCase{"ColourOnly", {"_Color"}, "_Color"},
                                           TintCase{"OtherName", {"_Glow"}, "main"},
                                           TintCase{"NoNamedColour", {}, "main"}),
                         labelOf<TintCase>);

// The renderer sits two levels down, under a scene object with no display object of its own, so
// the colour has to travel along the scene tree. The alpha of 0.8 reaches the material but is not
// reported by alpha(), which stays 1.
TEST_F(DisplayObjectTest, ColourReachesEveryRendererBelowAndMaterialLessRenderersGetAMainMaterial) {
    DisplayObject& object = make<DisplayObject>();
    engine::SceneObject& below = world.create("below", &world.create("between", &object.sceneObject()));
    auto& renderer = below.addComponent<PlainRenderer>();
    const engine::Color green{0, 1, 0, 0.8f};

    object.setColor(green);

    ASSERT_EQ(renderer.materials().size(), 1u);
    EXPECT_EQ(renderer.materials().front().mainColor, green);
    EXPECT_EQ(object.alpha(), 1);
}

TEST_F(DisplayObjectTest, RendererLayerSetsLayerAndOrder) {
    DisplayObject& object = make<DisplayObject>();
    auto& renderer = object.sceneObject().addComponent<PlainRenderer>();

    object.rendererLayer("win", 4);

    EXPECT_EQ(renderer.sortingLayerName, "win");
    EXPECT_EQ(renderer.sortingOrder, 4);
}

// A hit means that the collider picked at the point belongs to the object itself. The bare object
// shares the target's position but has no collider, so it cannot be hit. Once another collider
// lies in front at z -1, the target loses the same point it had before.
TEST_F(DisplayObjectTest, HitTestNeedsTheObjectsOwnColliderToBeTheOnePicked) {
    auto& target = makeWithCollider<DisplayObject>("target");
    stage->addChild(&target);
    target.SetFlashPostion(240, 400);
    auto& bare = make<DisplayObject>("bare");
    stage->addChild(&bare);
    bare.SetFlashPostion(240, 400);

    EXPECT_TRUE(target.hitTest(Point(250, 410)));
    EXPECT_FALSE(target.hitTest(Point(400, 100)));
    EXPECT_FALSE(bare.hitTest(Point(240, 400)));

    auto& inFront = makeWithCollider<DisplayObject>("front");
    stage->addChild(&inFront);
    inFront.SetFlashPostion(240, 400);
    inFront.setZ(-1);
    EXPECT_FALSE(target.hitTest(Point(250, 410)));
    EXPECT_TRUE(inFront.hitTest(Point(250, 410)));
}

TEST_F(DisplayObjectTest, ThePropertyBagStoresReplacesAndForgets) {
    DisplayObject& object = make<DisplayObject>();
    EXPECT_TRUE(object.item("row").isEmpty());

    object.setItem("row", 3);
    object.setItem("col", 4);
    object.setItem("row", 5);
    EXPECT_EQ(object.item("row"), engine::Value(5));
    EXPECT_EQ(object.item("col"), engine::Value(4));

    object.clearHasObejcts();
    EXPECT_TRUE(object.item("col").isEmpty());
}

// The pointer position is taken up during a step. The relative values subtract the object's
// position: 130 - 100 = 30 and 250 - 300 = -50, negative because the pointer is above the object.
TEST_F(DisplayObjectTest, MousePositionIsInStageCoordinatesAndRelativeToTheObject) {
    DisplayObject& object = make<DisplayObject>();
    stage->addChild(&object);
    object.SetFlashPostion(100, 300);

    move(130, 250);
    steps(1);

    EXPECT_FLOAT_EQ(object.worldMouseX(), 130);
    EXPECT_FLOAT_EQ(object.worldMouseY(), 250);
    EXPECT_FLOAT_EQ(object.mouseX(), 30);
    EXPECT_FLOAT_EQ(object.mouseY(), -50);
}

// Six steps of 1/60 s make 0.1 s, or 100 ms; the tolerance absorbs the rounding of the summed
// steps.
TEST_F(DisplayObjectTest, GetTimerIsEngineTimeInMilliseconds) {
    DisplayObject& object = make<DisplayObject>();
    steps(6);

    EXPECT_NEAR(object.getTimer(), 100, 0.01);
}

} // namespace
} // namespace framework_test

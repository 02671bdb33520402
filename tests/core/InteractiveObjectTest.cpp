/*
 * Drives an interactive object with simulated pointer input and checks which mouse events its
 * listeners receive. Presses, moves and releases are queued in stage pixels and take effect when
 * the world steps, so a test steps before it looks at the result. Recorders append to the shared
 * heard list, which keeps the order across listeners. The cases cover down and up, double clicks,
 * drags, the switches that silence an object, and its interactive area.
 */
#include "FrameworkTestSupport.h"

#include "core/events/EventHandlerFunction.h"
#include "core/events/MouseEvent.h"

#include <gmock/gmock.h>

namespace framework_test {
namespace {

using Corvel::Core::Display::Rectangle;
using Corvel::Core::Events::DataEventHandlerFunction;
using Corvel::Core::Events::EventHandlerFunction;
using Corvel::Core::Events::MouseEvent;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A 100 x 100 pixel target centred at stage (240, 400).
class InteractiveObjectTest : public FrameworkTest {
  protected:
    InteractiveObject& target = makeWithCollider<InteractiveObject>("target");

    // The listeners are registered before any test body runs, so the target's down, up and double
    // click events appear in heard as "t:" lines in every test that does not clear them.
    InteractiveObjectTest() {
        stage->addChild(&target);
        target.SetFlashPostion(240, 400);
        listen(target, recorder("t"),
               {MouseEvent::MOUSE_DOWN, MouseEvent::MOUSE_UP, MouseEvent::DOUBLE_CLICK});
    }

    // Press and release go into the same frame, and the single step delivers both. A tap therefore
    // costs one frame, which the double click timing has to count.
    void tap() {
        press(240, 400);
        release(240, 400);
        steps(1);
    }
};

TEST_F(InteractiveObjectTest, PressAndReleaseSendDownAndUpEvenWhenReleasedElsewhere) {
    press(240, 400);
    steps(1);
    // Far outside the target, which covers 190 to 290 by 350 to 450. The up event goes to the
    // object that took the press, not to what lies under the pointer.
    release(10, 10);
    steps(1);

    EXPECT_THAT(heard, ElementsAre("t:mousedown", "t:mouseup"));
}

TEST_F(InteractiveObjectTest, PressesElsewhereAreNotReported) {
    press(20, 20);
    release(20, 20);
    steps(1);

    EXPECT_THAT(heard, IsEmpty());
}

struct DoubleClickCase {
    const char* label;
    // Counted from one press to the next, including the frame that tap itself steps.
    int framesBetweenPresses;
    int presses;
    std::vector<std::string> expected;
};

void PrintTo(const DoubleClickCase& c, std::ostream* out) {
    *out << c.label;
}

class DoubleClickTest : public InteractiveObjectTest,
                        public ::testing::WithParamInterface<DoubleClickCase> {};

// At 60 frames a second, 3 frames are 0.05 s and 30 frames 0.5 s.
TEST_P(DoubleClickTest, ASecondPressWithinATenthOfASecondIsADoubleClick) {
    for (int i = 0; i < GetParam().presses; ++i) {
        tap();
        // The tap has already used one frame, so 3 frames between presses means 2 more here.
        steps(GetParam().framesBetweenPresses - 1);
    }
    std::vector<std::string> downsAndDoubles;
    for (const auto& line : heard) {
        // Ups are dropped so that the expected lists show only how downs and double clicks
        // interleave.
        if (line != "t:mouseup") {
            downsAndDoubles.push_back(line);
        }
    }
    EXPECT_EQ(downsAndDoubles, GetParam().expected);
}

// The double click follows the second down. It also uses up the pair: the third quick press starts
// afresh and sends only a down.
INSTANTIATE_TEST_SUITE_P(
    Presses, DoubleClickTest,
    ::testing::Values(DoubleClickCase{"TwoQuick", 3, 2, {"t:mousedown", "t:mousedown", "t:doubleClick"}},
                      DoubleClickCase{
                          "ThreeQuick", 3, 3, {"t:mousedown", "t:mousedown", "t:doubleClick", "t:mousedown"}},
                      DoubleClickCase{"TwoSlow", 30, 2, {"t:mousedown", "t:mousedown"}},
                      DoubleClickCase{"ThreeSlow", 30, 3, {"t:mousedown", "t:mousedown", "t:mousedown"}}),
    labelOf<DoubleClickCase>);

TEST_F(InteractiveObjectTest, DragsAreReportedEveryHeldFrameOnlyWhileADragListenerIsRegistered) {
    Recorder& drag = recorder("drag");
    Recorder& second = recorder("second");
    press(240, 400);
    steps(2);
    EXPECT_THAT(heard, ElementsAre("t:mousedown"));

    target.addEventListener(MouseEvent::MOUSE_MOVE, EventHandlerFunction::bind(&drag, &Recorder::onPlain));
    target.addEventListener(MouseEvent::MOUSE_MOVE,
                            DataEventHandlerFunction::bind(&second, &Recorder::onData));
    // The pointer leaves the target, yet drags go on as long as the button is held. Only the first
    // listener is heard, so adding a second for the same event had no effect.
    move(300, 300);
    steps(2);
    EXPECT_THAT(heard, ElementsAre("t:mousedown", "drag", "drag"));

    target.removeEventListener(MouseEvent::MOUSE_MOVE, EventHandlerFunction::bind(&drag, &Recorder::onPlain));
    steps(2);
    // Still three entries: with the first listener removed, the second does not take its place
    // until it is added again.
    EXPECT_EQ(heard.size(), 3u);

    target.addEventListener(MouseEvent::MOUSE_MOVE,
                            DataEventHandlerFunction::bind(&second, &Recorder::onData));
    steps(1);
    EXPECT_EQ(heard.back(), "second:mouseDrag");
}

TEST_F(InteractiveObjectTest, ClearEventsTurnsDragReportingOff) {
    Recorder& drag = recorder("drag");
    target.addEventListener(MouseEvent::MOUSE_MOVE, EventHandlerFunction::bind(&drag, &Recorder::onPlain));
    target.clearEvents();
    target.addEventListener(MouseEvent::MOUSE_MOVE, EventHandlerFunction::bind(&drag, &Recorder::onPlain));

    press(240, 400);
    steps(2);

    // clearEvents dropped the fixture's listeners too, hence no "t:mousedown". Of the two steps
    // the first takes the press and only the second reports a drag.
    EXPECT_THAT(heard, ElementsAre("drag"));
}

TEST_F(InteractiveObjectTest, MouseEnabledSwitchesTheColliderAndReadsBothStates) {
    target.setMouseEnabled(false);
    tap();
    EXPECT_THAT(heard, IsEmpty());
    EXPECT_FALSE(target.mouseEnabled());

    target.setMouseEnabled(true);
    // mouseEnabled is true only if both the mouse switch and the collider are on; here the
    // collider alone turns it off.
    target.setColliderEnable(false);
    EXPECT_FALSE(target.mouseEnabled());

    target.setColliderEnable(true);
    tap();
    EXPECT_THAT(heard, ElementsAre("t:mousedown", "t:mouseup"));
}

TEST_F(InteractiveObjectTest, AnInactiveObjectReceivesNothing) {
    target.sceneObject().setActive(false);
    tap();

    EXPECT_THAT(heard, IsEmpty());
}

TEST_F(InteractiveObjectTest, TheInteractiveRectIsTheCollidersWorldBounds) {
    auto& board = make<InteractiveObject>("board");
    // Without a collider the rect has zero width.
    EXPECT_EQ(board.InteractiveRect().width, 0);

    // The rect holds a centre and a size in world units, relative to the object. Moving the object
    // by (-2.4, 4) cancels the centre, so the board covers the whole 4.8 x 8 visible area around
    // the world origin.
    board.setInteractiveRect({2.4f, -4, 4.8f, 8});
    board.sceneObject().setLocalPosition({-2.4f, 4, 0});

    const Rectangle rect = board.InteractiveRect();
    EXPECT_FLOAT_EQ(rect.x, 0);
    EXPECT_FLOAT_EQ(rect.y, 0);
    EXPECT_FLOAT_EQ(rect.width, 4.8f);
    EXPECT_FLOAT_EQ(rect.height, 8);
    Recorder& boardDown = recorder("board");
    board.addEventListener(MouseEvent::MOUSE_DOWN,
                           EventHandlerFunction::bind(&boardDown, &Recorder::onPlain));
    target.setVisible(false);
    // Close to the bottom left corner: stage (30, 770) is world (-2.1, -3.7), just inside the
    // bounds of 2.4 and 4.
    press(30, 770);
    steps(1);
    EXPECT_THAT(heard, ElementsAre("board"));
}

} // namespace
} // namespace framework_test

/*
 * Exercises the display tree: adding, moving, detaching and disposing children, and the events,
 * names, visibility, input state and sorting that go with them. Objects come from the fixture's
 * world, and many tests record lifecycle events as "tag:event" strings in one shared list, whose
 * exact order is then compared. Disposal marks an object as deleted at once, but the tests step
 * the world before they expect its scene object to be gone. Display parents and scene parents are
 * separate links, and some tests change one without the other.
 */
#include "FrameworkTestSupport.h"

#include "core/display/ScreenAdaptation.h"
#include "engine/Log.h"
#include "engine/core/Renderer.h"

#include <gmock/gmock.h>

#include <stdexcept>

namespace framework_test {
namespace {

using Corvel::Core::Utils::Point;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Draws nothing; it only gives an object a renderer whose sorting layer and order can be read
// back.
struct PlainRenderer : engine::Renderer {
    void collect(engine::DrawList&) const override {}
};

// A container with clean-up of its own, to see which disposal a path runs.
struct CountingContainer : DisplayObjectContainer {
    int* ownDisposals = nullptr;
    void Dispose() override {
        // The counter must be set before any disposal, since it is dereferenced unconditionally.
        ++*ownDisposals;
        DisplayObjectContainer::Dispose();
    }
};

// Stands in for a page: the framework only asks whether an object is one.
struct PageDouble : DisplayObjectContainer {
    // The result may be compared with null but not used as a page, because no PageInterface object
    // exists at this address.
    PageInterface* asPage() override { return reinterpret_cast<PageInterface*>(this); }
};

class DisplayObjectContainerTest : public FrameworkTest {
  protected:
    static constexpr std::initializer_list<std::string_view> Lifecycle = {
        Event::ADDED_TO_STAGE, Event::REMOVED_FROM_STAGE, Event::REMOVED};
};

struct PlacementCase {
    bool isParentPostion;
    Point expectedStagePosition;
    Point expectedStored;
};

void PrintTo(const PlacementCase& c, std::ostream* out) {
    *out << (c.isParentPostion ? "parent position" : "own position");
}

class AddChildPlacementTest : public DisplayObjectContainerTest,
                              public ::testing::WithParamInterface<PlacementCase> {};

// The child stands at stage (340, 450) before it is added: unparented, its x = 100, y = 50 are
// plain offsets from the world origin at the stage's centre.
TEST_P(AddChildPlacementTest, KeepsEitherTheStoredPositionOrTheScreenPosition) {
    DisplayObjectContainer& holder = make();
    stage->addChild(&holder);
    holder.SetFlashPostion(200, 300);
    DisplayObject& child = make<DisplayObject>();
    child.SetFlashPostion(100, 50);

    holder.addChild(&child, GetParam().isParentPostion);

    EXPECT_FLOAT_EQ(child.worldX(), GetParam().expectedStagePosition.x());
    EXPECT_FLOAT_EQ(child.worldY(), GetParam().expectedStagePosition.y());
    EXPECT_FLOAT_EQ(child.x(), GetParam().expectedStored.x());
    EXPECT_FLOAT_EQ(child.y(), GetParam().expectedStored.y());
}

// Keeping the parent position leaves (100, 50) stored, so the child moves to 200 + 100 = 300 and
// 300 + 50 = 350. Otherwise it stays at (340, 450) on the stage, and the stored offset becomes 340
// - 200 = 140 and 450 - 300 = 150.
INSTANTIATE_TEST_SUITE_P(Placement, AddChildPlacementTest,
                         ::testing::Values(PlacementCase{true, Point(300, 350), Point(100, 50)},
                                           PlacementCase{false, Point(340, 450), Point(140, 150)}));

TEST_F(DisplayObjectContainerTest, AddingReparentsTheSceneObjectAndTakesOverItsScale) {
    DisplayObjectContainer& holder = make();
    DisplayObject& child = make<DisplayObject>();
    // The scale is set behind the display object's back. Adding must read it in, or setting only
    // the y scale later would write back an outdated x scale instead of 2.
    child.sceneObject().setLocalScale({2, 3, 1});

    holder.addChild(&child);
    child.setScaleY(4);

    EXPECT_EQ(child.sceneObject().parent(), &holder.sceneObject());
    EXPECT_EQ(child.parent(), &holder);
    EXPECT_EQ(child.sceneObject().localScale(), (engine::Vec3{2, 4, 1}));
}

TEST_F(DisplayObjectContainerTest, MovingAChildSendsRemovedFromStageThenAddedToStage) {
    DisplayObjectContainer& first = make();
    DisplayObjectContainer& second = make();
    DisplayObject& child = make<DisplayObject>();
    first.addChild(&child);
    // Listening begins after the first addition, so only the events of the move are recorded.
    listen(child, recorder("child"), Lifecycle);
    bool visibleWhenRemoved = true;
    Scripted& probe = scripted();
    // Visibility is sampled during the event because the child is hidden only in between: by the
    // time the move is complete it is visible again.
    probe.body = [&] { visibleWhenRemoved = child.visible(); };
    child.addEventListener(Event::REMOVED_FROM_STAGE,
                           Corvel::Core::Events::EventHandlerFunction::bind(&probe, &Scripted::run));

    second.addChild(&child);

    EXPECT_THAT(heard, ElementsAre("child:removedFromStage", "child:addedToStage"));
    EXPECT_FALSE(visibleWhenRemoved);
    EXPECT_TRUE(child.visible());
    EXPECT_FALSE(first.contains(&child));
    EXPECT_EQ(child.parent(), &second);
}

TEST_F(DisplayObjectContainerTest, EachAddNamesTheChildAfterTheRunsCounter) {
    DisplayObjectContainer& holder = make();
    DisplayObject& a = make<DisplayObject>();
    DisplayObject& b = make<DisplayObject>();
    // The counter runs on across tests, so the expected names are relative to it: the first child
    // gets before + 1 and the second before + 2.
    const int before = DisplayObject::OBEJCT_ID;

    holder.addChild(&a);
    holder.addChild(&b);

    const std::string expectedName = "obejct" + std::to_string(before + 2);
    EXPECT_EQ(b.objectId(), before + 2);
    EXPECT_EQ(b.sceneObject().name(), expectedName);
    EXPECT_EQ(holder.getChildByName(expectedName), &b);
    // Lookup goes by the scene object's current name, so the generated name stops matching as soon
    // as it is changed.
    b.sceneObject().setName("renamed");
    EXPECT_EQ(holder.getChildByName(expectedName), nullptr);
    EXPECT_EQ(holder.getChildByName("renamed"), &b);
}

TEST_F(DisplayObjectContainerTest, AddingAChildTwiceLogsAndLeavesTheFirstAddition) {
    DisplayObjectContainer& holder = make();
    DisplayObject& a = make<DisplayObject>();
    DisplayObject& b = make<DisplayObject>();
    holder.addChild(&a);
    holder.addChild(&b);
    const std::string name = a.sceneObject().name();
    // Capturing starts after the two valid additions, so the one expected line belongs to the
    // repeated one. That call must also leave the child's place and name as they were, without
    // drawing a new number.
    engine::LogCapture log;

    EXPECT_EQ(holder.addChild(&a), nullptr);

    EXPECT_THAT(log.lines(), ElementsAre("child had be add"));
    EXPECT_EQ(holder.getChildAt(0), &a);
    EXPECT_EQ(holder.numChildren(), 2);
    EXPECT_EQ(a.sceneObject().name(), name);
}

TEST_F(DisplayObjectContainerTest, DetachingAnObjectThatIsNoChildReturnsItAndSendsNothing) {
    DisplayObjectContainer& holder = make();
    DisplayObject& stranger = make<DisplayObject>();
    listen(stranger, recorder("stranger"), Lifecycle);

    // With dispose off, the object comes back even from a container that never held it. It stays
    // visible, whereas a real removal would have hidden it.
    EXPECT_EQ(holder.removeChild(&stranger, false), &stranger);
    EXPECT_THAT(heard, IsEmpty());
    EXPECT_TRUE(stranger.visible());
}

TEST_F(DisplayObjectContainerTest, BadIndexesReturnNothingOrThrow) {
    DisplayObjectContainer& holder = make();
    holder.addChild(&make<DisplayObject>());

    // Index 1 is one past the only child. Removal answers a bad index with null and leaves the
    // children alone, while getChildAt throws for the same index.
    EXPECT_EQ(holder.removeChildAt(1, false), nullptr);
    EXPECT_EQ(holder.removeChildAt(-1, true), nullptr);
    EXPECT_EQ(holder.numChildren(), 1);
    EXPECT_THROW(holder.getChildAt(1), std::out_of_range);
}

TEST_F(DisplayObjectContainerTest, RemoveAllChildDetachesOrDisposesEveryChild) {
    DisplayObjectContainer& holder = make();
    DisplayObject& a = make<DisplayObject>();
    DisplayObject& b = make<DisplayObject>();
    holder.addChild(&a);
    holder.addChild(&b);
    holder.removeAllChild(false);
    EXPECT_EQ(holder.numChildren(), 0);
    EXPECT_FALSE(a.deleted());

    // Detached children are still alive and can be added again, which lets the same two objects be
    // used for the disposing variant.
    holder.addChild(&a);
    holder.addChild(&b);
    holder.removeAllChild(true);
    EXPECT_TRUE(a.deleted());
    EXPECT_TRUE(b.deleted());
}

TEST_F(DisplayObjectContainerTest, RemovingWithDisposeRunsTheContainerDisposalNotTheSubclasses) {
    DisplayObjectContainer& holder = make();
    int ownDisposals = 0;
    auto& child = make<CountingContainer>();
    child.ownDisposals = &ownDisposals;
    holder.addChild(&child);

    // Removal with dispose returns null and runs the container's own Dispose without virtual
    // dispatch. A subclass therefore cannot count on its override running on this path.
    EXPECT_EQ(holder.removeChild(&child, true), nullptr);

    EXPECT_TRUE(child.deleted());
    EXPECT_EQ(ownDisposals, 0);
    // The engine destroys the scene object during this step, and even then the override must not
    // run for an object already disposed.
    steps(1);
    EXPECT_EQ(ownDisposals, 0);
}

TEST_F(DisplayObjectContainerTest, EngineDestructionRunsTheMostSpecificDisposalOnce) {
    int ownDisposals = 0;
    auto& object = make<CountingContainer>();
    object.ownDisposals = &ownDisposals;

    // Destruction that starts from the engine does go through the override, in contrast to removal
    // by the parent, and must do so exactly once.
    object.sceneObject().destroy();
    steps(1);

    EXPECT_EQ(ownDisposals, 1);
}

TEST_F(DisplayObjectContainerTest, MouseChildrenReachesNestedChildrenAndIgnoresAnUnchangedValue) {
    DisplayObjectContainer& holder = makeWithCollider();
    auto& nested = makeWithCollider<DisplayObjectContainer>();
    auto& leaf = makeWithCollider<InteractiveObject>();
    auto& deepLeaf = makeWithCollider<InteractiveObject>();
    // A plain display object has a collider but no mouse state, so switching off the children's
    // input must leave its collider enabled.
    auto& plainChild = makeWithCollider<DisplayObject>();
    holder.addChild(&nested);
    holder.addChild(&leaf);
    holder.addChild(&plainChild);
    nested.addChild(&deepLeaf);

    // The switch passes through nested containers down to the deepest leaf, but the holder's own
    // input stays on.
    holder.setMouseChildren(false);
    EXPECT_FALSE(nested.mouseChildren());
    EXPECT_FALSE(nested.mouseEnabled());
    EXPECT_FALSE(leaf.mouseEnabled());
    EXPECT_FALSE(deepLeaf.mouseEnabled());
    EXPECT_TRUE(plainChild.colliderEnable());
    EXPECT_TRUE(holder.mouseEnabled());

    // Re-enabling one leaf makes a repeated call detectable: setting the same value again must do
    // nothing, or the leaf would be switched off once more.
    leaf.setMouseEnabled(true);
    holder.setMouseChildren(false);
    EXPECT_TRUE(leaf.mouseEnabled());
}

TEST_F(DisplayObjectContainerTest, ANewChildTakesOverTheContainersInputState) {
    DisplayObjectContainer& holder = makeWithCollider();
    // Both flags are set while the holder is empty, so the children can only get them on being
    // added, not from the setters passing them down.
    holder.setMouseEnabled(false);
    holder.setMouseChildren(false);
    auto& leaf = makeWithCollider<InteractiveObject>();
    auto& nested = makeWithCollider<DisplayObjectContainer>();

    holder.addChild(&leaf);
    holder.addChild(&nested);

    EXPECT_FALSE(leaf.mouseEnabled());
    EXPECT_FALSE(nested.mouseChildren());
}

TEST_F(DisplayObjectContainerTest, DisposingSendsEachChildsEventsFirstToLastBeforeItsOwn) {
    DisplayObjectContainer& holder = make();
    stage->addChild(&holder);
    for (const char* tag : {"c1", "c2", "c3"}) {
        DisplayObject& child = make<DisplayObject>();
        holder.addChild(&child);
        listen(child, recorder(tag), Lifecycle);
    }
    listen(holder, recorder("holder"), Lifecycle);
    engine::Ref<engine::SceneObject> holderObject(&holder.sceneObject());

    holder.Dispose();
    // The second call must be harmless; were it to run the disposal again, the list below would
    // contain repeated events.
    holder.Dispose();

    // Each child finishes both of its events before the next child starts, and the holder's own
    // pair comes last, so its handlers run after all the children are done.
    EXPECT_THAT(heard, ElementsAre("c1:removedFromStage", "c1:removed", "c2:removedFromStage", "c2:removed",
                                   "c3:removedFromStage", "c3:removed", "holder:removedFromStage",
                                   "holder:removed"));
    EXPECT_FALSE(stage->contains(&holder));
    steps(1);
    EXPECT_FALSE(holderObject);
}

TEST_F(DisplayObjectContainerTest, DestroyingAnAncestorSceneObjectDisposesTheWholeDisplayTreeOnce) {
    engine::SceneObject& ancestor = world.create("ancestor");
    DisplayObjectContainer& holder = make();
    stage->addChild(&holder);
    // Moves only the scene object. In the display tree the holder still belongs to the stage, so
    // destroying the ancestor reaches it by a route the stage does not know of, and the stage must
    // still drop it.
    holder.sceneObject().setParent(&ancestor);
    DisplayObject& child = make<DisplayObject>();
    holder.addChild(&child);
    listen(child, recorder("child"), Lifecycle);
    listen(holder, recorder("holder"), Lifecycle);

    ancestor.destroy();
    steps(1);
    // A second step gives any repeated disposal the chance to show itself as extra events.
    steps(1);

    EXPECT_THAT(heard, ElementsAre("child:removedFromStage", "child:removed", "holder:removedFromStage",
                                   "holder:removed"));
    EXPECT_EQ(stage->numChildren(), 0);
}

TEST_F(DisplayObjectContainerTest, ADisposedContainerIgnoresRemoveChild) {
    DisplayObjectContainer& holder = make();
    DisplayObject& outsider = make<DisplayObject>();
    holder.Dispose();

    // Once disposed, a container returns null without touching the argument, so an object that was
    // never its child is not disposed even though dispose is requested.
    EXPECT_EQ(holder.removeChild(&outsider, true), nullptr);
    EXPECT_FALSE(outsider.deleted());
}

TEST_F(DisplayObjectContainerTest, DisposingFromAHandlerOfTheObjectItselfIsSafe) {
    DisplayObjectContainer& holder = make();
    DisplayObject& child = make<DisplayObject>();
    holder.addChild(&child);
    Scripted& selfDisposal = scripted();
    // The child is disposed while its own event is still being dispatched, so the dispatcher has
    // to cope with its owner being torn down beneath it.
    selfDisposal.body = [&] { child.Dispose(); };
    child.addEventListener("finish",
                           Corvel::Core::Events::EventHandlerFunction::bind(&selfDisposal, &Scripted::run));
    listen(child, recorder("child"), {Event::REMOVED});

    child.dispatchEvent("finish");
    steps(1);
    // The child must already have left the holder by now; otherwise this would dispose it again
    // and record a second removed event.
    holder.Dispose();

    EXPECT_THAT(heard, ElementsAre("child:removed"));
    EXPECT_EQ(holder.numChildren(), 0);
}

TEST_F(DisplayObjectContainerTest, DisposingAnObjectWhoseSceneObjectIsAlreadyGoingLogs) {
    engine::SceneObject& ancestor = world.create("ancestor");
    DisplayObject& object = world.create("object", &ancestor).addComponent<DisplayObject>();
    engine::LogCapture log;

    // Destroying the ancestor condemns the object's scene object too, but the component can still
    // be called until the world steps. Disposing it in that gap logs the line once, and the step's
    // own clean-up must not add another.
    ancestor.destroy();
    object.Dispose();
    steps(1);

    EXPECT_THAT(log.lines(), ElementsAre("========================"));
}

TEST_F(DisplayObjectContainerTest, APageBecomesTheRootOfItsChildrenAndGrandchildrenAndLendsThemItsStage) {
    auto& page = make<PageDouble>();
    // The tree is built from the top down, page before panel before caption. The caption sits two
    // levels below the page, which shows that the root is handed on through the panel; the stage
    // itself lies in no page and has no root.
    stage->addChild(&page);
    DisplayObjectContainer& panel = make();
    DisplayObject& caption = make<DisplayObject>();
    page.addChild(&panel);
    panel.addChild(&caption);

    EXPECT_EQ(page.stage(), stage);
    EXPECT_EQ(panel.rootObject(), &page);
    EXPECT_EQ(caption.rootObject(), &page);
    EXPECT_NE(caption.root(), nullptr);
    EXPECT_EQ(caption.stage(), stage);
    EXPECT_EQ(stage->root(), nullptr);
}

TEST_F(DisplayObjectContainerTest, HitTestSucceedsOnAnyChildsCollider) {
    DisplayObjectContainer& holder = make();
    stage->addChild(&holder);
    holder.SetFlashPostion(100, 100);
    DisplayObjectContainer& nested = make();
    holder.addChild(&nested);
    // Only the leaf has a collider, so a hit has to come from two levels down. It stands at 100 +
    // 50 = 150 on both axes, and the point (300, 300) lies outside it.
    auto& leaf = makeWithCollider<DisplayObject>();
    nested.addChild(&leaf);
    leaf.SetFlashPostion(50, 50);

    EXPECT_TRUE(holder.hitTest(Point(150, 150)));
    EXPECT_FALSE(holder.hitTest(Point(300, 300)));
}

TEST_F(DisplayObjectContainerTest, AddChildSortSetsTheOrderAndTheLayerWhenNamed) {
    DisplayObjectContainer& holder = make();
    DisplayObject& a = make<DisplayObject>();
    DisplayObject& b = make<DisplayObject>();
    auto& rendererA = a.sceneObject().addComponent<PlainRenderer>();
    auto& rendererB = b.sceneObject().addComponent<PlainRenderer>();
    rendererB.sortingLayerName = "GroundLayer";

    holder.addChildSort(&a, "win", 3);
    // An empty layer name leaves the renderer's present layer alone, while the order is set in
    // either case.
    holder.addChildSort(&b, "", 2);

    EXPECT_EQ(rendererA.sortingLayerName, "win");
    EXPECT_EQ(rendererA.sortingOrder, 3);
    EXPECT_EQ(rendererB.sortingLayerName, "GroundLayer");
    EXPECT_EQ(rendererB.sortingOrder, 2);
}

TEST_F(DisplayObjectContainerTest, AddChildAdapteShiftsUpByTheClippedHeightInPortrait) {
    DisplayObject& object = make<DisplayObject>();
    object.SetFlashPostion(10, 100);
    // In portrait the clipped height is taken off y, 100 - 80 = 20, and x is unaffected. The value
    // is static, so it is reset before the checks to keep it from shifting objects in later tests.
    Corvel::Core::Display::ScreenAdaptation::clip_flash_height = 80;

    stage->addChildAdapte(&object);
    Corvel::Core::Display::ScreenAdaptation::clip_flash_height = 0;

    EXPECT_FLOAT_EQ(object.x(), 10);
    EXPECT_FLOAT_EQ(object.y(), 20);
}

} // namespace
} // namespace framework_test

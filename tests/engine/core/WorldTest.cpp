/*
 * Checks the order in which a World runs its components and what happens when the scene changes in
 * the middle of a frame. Most tests hang Recorder components on objects, run step() and compare
 * the journal of hooks. A frame delivers host messages and pointer events, then runs starts,
 * updates, routines and late updates, then draws and does the frame-end work. Destroyed things are
 * torn down when the phase in which they were marked ends. Other tests cover transforms, picking
 * by pointer, and references that turn null once their object is gone.
 */
#include "engine/core/World.h"
#include "engine/core/Camera.h"
#include "engine/core/Collider.h"

#include "engine/Random.h"
#include "engine/render/SpriteRenderer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace engine;
using ::testing::ElementsAre;

namespace {

// Records every hook it receives into a shared journal, tagged with its name.
class Recorder : public Component {
  public:
    Recorder(std::vector<std::string>& journal, std::string tag) : log(journal), name(std::move(tag)) {}
    std::function<void()> onUpdateDo;
    std::function<void()> onLateDo;

    void onStart() override { log.push_back(name + ".start"); }
    // The journal line is written before the extra action runs, so whatever the action causes
    // appears after it.
    void onUpdate() override {
        log.push_back(name + ".update");
        if (onUpdateDo) {
            onUpdateDo();
        }
    }
    void onLateUpdate() override {
        log.push_back(name + ".late");
        if (onLateDo) {
            onLateDo();
        }
    }
    void onDestroy() override { log.push_back(name + ".destroy"); }
    void onPointerDown() override { log.push_back(name + ".down"); }
    void onPointerDrag() override { log.push_back(name + ".drag"); }
    void onPointerUp() override { log.push_back(name + ".up"); }
    void onPointerCancel() override { log.push_back(name + ".cancel"); }
    bool call(std::string_view method, const Value& arg) override {
        if (method == "Ping") {
            log.push_back(name + ".ping:" + arg.asString());
            return true;
        }
        // Other methods go to the base class, so a message nobody knows is reported as not
        // handled.
        return Component::call(method, arg);
    }

  private:
    // A reference, so the journal has to outlive each Recorder; onDestroy still writes to it.
    std::vector<std::string>& log;
    std::string name;
};

struct WorldFixture : ::testing::Test {
    // The journal outlives the world: components still write to it while the world goes down.
    std::vector<std::string> journal;
    World world;

    Recorder& recorder(SceneObject& o, const std::string& tag) {
        return o.addComponent<Recorder>(journal, tag);
    }

    // A camera showing the 4.8 x 8 design on a 480 x 800 screen: 100 pixels per unit.
    void addCamera() {
        auto& cam = world.create("Camera").addComponent<Camera>();
        // This is half the visible height: 4 gives 8 units, the aspect of 0.6 makes the width 4.8,
        // and 800 pixels over 8 units are 100 per unit.
        cam.orthographicSize = 4;
        cam.aspect = 0.6f;
        world.setScreenSize({480, 800});
    }

    // A started button of one unit at the world origin (the screen's centre), its journal empty.
    void startButton() {
        addCamera();
        auto& button = world.create("Button");
        button.addComponent<BoxCollider2D>().size = {1, 1};
        recorder(button, "b");
        // Lets the start and the first update happen now, so that they do not show up in the
        // test's own journal.
        world.step();
        journal.clear();
    }
};

} // namespace

TEST_F(WorldFixture, FrameRunsStartThenUpdateThenRoutinesThenLateUpdate) {
    auto& o = world.create("A");
    recorder(o, "a");
    world.startRoutine(o, [&] {
        journal.push_back("routine");
        // Returning true ends the routine, which is why it appears in the first frame and not in
        // the second.
        return true;
    });
    world.step();
    world.step();
    EXPECT_THAT(journal, ElementsAre("a.start", "a.update", "routine", "a.late", "a.update", "a.late"));
}

TEST_F(WorldFixture, ComponentAddedDuringUpdateStartsNextFrame) {
    auto& o = world.create("A");
    auto& a = recorder(o, "a");
    a.onUpdateDo = [&] {
        // The hook runs every frame; without this check it would go on adding components.
        if (o.components().size() == 1) {
            recorder(o, "b");
        }
    };
    world.step();
    world.step();
    // In the frame that adds it, "b" gets no hook at all, not even the late update. It has to
    // start first, and starts run before the updates.
    EXPECT_THAT(journal, ElementsAre("a.start", "a.update", "a.late", "b.start", "a.update", "b.update",
                                     "a.late", "b.late"));
}

TEST_F(WorldFixture, ComponentsAddedOrSwitchedOnBetweenFramesStartInTheNextFrame) {
    auto& o = world.create("A");
    recorder(o, "a");
    world.step();
    world.step();
    recorder(o, "b");
    world.step();
    auto& later = world.create("L");
    auto& l = recorder(later, "l");
    // Switched off before its first frame, so that frame passes without a start. The start is not
    // lost but comes in the first frame after switching on.
    l.setEnabled(false);
    world.step();
    l.setEnabled(true);
    world.step();
    EXPECT_THAT(journal,
                ElementsAre("a.start", "a.update", "a.late", "a.update", "a.late", "b.start", "a.update",
                            "b.update", "a.late", "b.late", "a.update", "b.update", "a.late", "b.late",
                            "l.start", "a.update", "b.update", "l.update", "a.late", "b.late", "l.late"));
}

TEST_F(WorldFixture, DestructionIsDeferredToTheEndOfThePhaseAndChildrenGoFirst) {
    auto& parent = world.create("P");
    auto& child = world.create("C", &parent);
    recorder(child, "c");
    auto& p = recorder(parent, "p");
    Ref<SceneObject> childRef(&child);
    p.onUpdateDo = [&] {
        parent.destroy();
        // Still there until the update phase ends.
        EXPECT_TRUE(childRef);
    };
    world.step();
    EXPECT_FALSE(childRef);
    // Starts follow the tree, parent first, although the child's recorder was added first.
    // Teardown goes the other way. The child gets no update, because marking the parent marks it
    // too.
    EXPECT_THAT(journal, ElementsAre("p.start", "c.start", "p.update", "c.destroy", "p.destroy"));
    EXPECT_TRUE(world.roots().empty());
}

TEST_F(WorldFixture, MarkedObjectsGetNoMoreUpdatesInTheSamePhase) {
    auto& a = world.create("A");
    auto& b = world.create("B");
    auto& ra = recorder(a, "a");
    recorder(b, "b");
    ra.onUpdateDo = [&] { b.destroy(); };
    world.step();
    // "b" goes down after the update phase and before the late updates, and it never gets the
    // update that was due in the same phase.
    EXPECT_THAT(journal, ElementsAre("a.start", "b.start", "a.update", "b.destroy", "a.late"));
}

TEST_F(WorldFixture, FrameEndWorkRunsLastAfterTheDrawingAndTheLastTeardown) {
    struct JournalDrawer : FrameDrawer {
        std::vector<std::string>& log;
        explicit JournalDrawer(std::vector<std::string>& journal) : log(journal) {}
        void drawFrame(World&) override { log.push_back("draw"); }
    } drawer(journal);
    // The world is handed a plain address, so the drawer has to stay alive for as long as frames
    // are run.
    world.setDrawer(&drawer);
    // Registered once but run in each frame, as the two "end" entries show.
    world.atFrameEnd([&] { journal.push_back("end"); });
    recorder(world.create("A"), "a");
    auto& c = recorder(world.create("C"), "c");
    // Destroyed in the last phase before drawing, so "c.destroy" has to come before "draw": the
    // drawer must not meet objects that are going away.
    c.onLateDo = [&] { c.sceneObject().destroy(); };
    world.step();
    world.step();
    EXPECT_THAT(journal, ElementsAre("a.start", "c.start", "a.update", "c.update", "a.late", "c.late",
                                     "c.destroy", "draw", "end", "a.update", "a.late", "draw", "end"));
}

TEST_F(WorldFixture, ComponentCanDestroyItselfWhileItsObjectStays) {
    auto& o = world.create("A");
    auto& r = recorder(o, "a");
    Ref<Component> ref(&r);
    // The component destroys itself inside its own hook. It has to stay valid until that hook
    // returns, which the delayed teardown provides.
    r.onUpdateDo = [&] { r.destroy(); };
    world.step();
    EXPECT_FALSE(ref);
    EXPECT_TRUE(o.components().empty());
    EXPECT_EQ(world.roots().size(), 1u);
}

// Roots A, B, C (with a child D) and E (inactive), and F whose component is disabled; every
// component started by the first frame. In the second frame a's update changes the scene.
struct MidFrameScene {
    std::vector<std::string> journal;
    World world;
    Recorder& recorder(SceneObject& o, const std::string& tag) {
        return o.addComponent<Recorder>(journal, tag);
    }

    // Members are initialised in the order they are declared: the journal and the world first,
    // then the objects, then the recorders on them. Moving one up would use something not yet
    // built.
    SceneObject& A = world.create("A");
    SceneObject& B = world.create("B");
    SceneObject& C = world.create("C");
    SceneObject& D = world.create("D", &C);
    SceneObject& E = world.create("E");
    SceneObject& F = world.create("F");
    Recorder& a = recorder(A, "a");
    Recorder& b = recorder(B, "b");
    Recorder& c = recorder(C, "c");
    Recorder& d = recorder(D, "d");
    Recorder& e = recorder(E, "e");
    Recorder& f = recorder(F, "f");

    MidFrameScene() {
        // E and f are switched off before any frame has run, so "e" and "f" have not started. That
        // is why the cases that turn them on expect a start first.
        E.setActive(false);
        f.setEnabled(false);
    }
};

struct MidFrameCase {
    const char* name;
    // Runs inside a's update in the second frame. A is first in tree order, so the others have not
    // had their update yet.
    std::function<void(MidFrameScene&)> change;
    std::vector<std::string> secondAndThirdFrames;
};

// Switching something off works at once, even within the running phase. Switching on or adding
// waits for the next frame, since a start has to come first. Destroying stops the hooks at once,
// while the teardown waits for the end of the phase.
TEST(MidFrameChanges, TakeEffectFromTheNextPhaseOrFrameAsTheyAlwaysHave) {
    using S = MidFrameScene;
    const std::vector<std::string> unchanged{"a.update", "b.update", "c.update", "d.update",
                                             "a.late",   "b.late",   "c.late",   "d.late"};
    const std::vector<std::string> withoutB{"a.update", "c.update", "d.update", "a.late", "c.late", "d.late"};
    // Joins the two frames into one expected journal; the second frame is taken by value because
    // it is appended to.
    auto frames = [](std::vector<std::string> second, std::vector<std::string> third) {
        second.insert(second.end(), third.begin(), third.end());
        return second;
    };
    // The re-parenting row shows that a phase keeps the order it began with. B moves under D
    // during the updates, which still run a, b, c, d; the late updates then run a, c, d, b.
    const MidFrameCase cases[] = {
        {"nothing changes", [](S&) {}, frames(unchanged, unchanged)},
        {"a later object deactivated is skipped at once", [](S& s) { s.B.setActive(false); },
         frames(withoutB, withoutB)},
        {"a later component disabled is skipped at once", [](S& s) { s.b.setEnabled(false); },
         frames(withoutB, withoutB)},
        {"a deactivated parent takes its children along", [](S& s) { s.C.setActive(false); },
         frames({"a.update", "b.update", "a.late", "b.late"}, {"a.update", "b.update", "a.late", "b.late"})},
        {"an object deactivating itself gets no late update", [](S& s) { s.A.setActive(false); },
         frames({"a.update", "b.update", "c.update", "d.update", "b.late", "c.late", "d.late"},
                {"b.update", "c.update", "d.update", "b.late", "c.late", "d.late"})},
        {"switched off and on again in one update changes nothing",
         [](S& s) {
             // Only the state at the moment of b's turn counts. "b" has started before, so
             // switching it back on brings no second start.
             s.B.setActive(false);
             s.b.setEnabled(false);
             s.B.setActive(true);
             s.b.setEnabled(true);
         },
         frames(unchanged, unchanged)},
        {"an object activated mid-frame starts in the next frame", [](S& s) { s.E.setActive(true); },
         frames(unchanged, {"e.start", "a.update", "b.update", "c.update", "d.update", "e.update", "a.late",
                            "b.late", "c.late", "d.late", "e.late"})},
        {"a component enabled mid-frame starts in the next frame", [](S& s) { s.f.setEnabled(true); },
         frames(unchanged, {"f.start", "a.update", "b.update", "c.update", "d.update", "f.update", "a.late",
                            "b.late", "c.late", "d.late", "f.late"})},
        {"a component added mid-frame starts in the next frame", [](S& s) { s.recorder(s.B, "b2"); },
         frames(unchanged, {"b2.start", "a.update", "b.update", "b2.update", "c.update", "d.update", "a.late",
                            "b.late", "b2.late", "c.late", "d.late"})},
        {"an object re-parented under an inactive one is skipped at once", [](S& s) { s.B.setParent(&s.E); },
         frames(withoutB, withoutB)},
        {"an object re-parented out from under a deactivated parent keeps running",
         [](S& s) {
             // D is a child of C and would stop with it. As a root it no longer depends on C, so
             // it misses nothing even in the current frame.
             s.C.setActive(false);
             s.D.setParent(nullptr);
         },
         frames({"a.update", "b.update", "d.update", "a.late", "b.late", "d.late"},
                {"a.update", "b.update", "d.update", "a.late", "b.late", "d.late"})},
        {"re-parenting moves an object in the order from the next phase", [](S& s) { s.B.setParent(&s.D); },
         frames({"a.update", "b.update", "c.update", "d.update", "a.late", "c.late", "d.late", "b.late"},
                {"a.update", "c.update", "d.update", "b.update", "a.late", "c.late", "d.late", "b.late"})},
        {"a destroyed parent goes down with its children at the end of the phase",
         [](S& s) { s.C.destroy(); },
         frames({"a.update", "b.update", "d.destroy", "c.destroy", "a.late", "b.late"},
                {"a.update", "b.update", "a.late", "b.late"})},
        {"a destroyed component gets no more hooks", [](S& s) { s.d.destroy(); },
         frames({"a.update", "b.update", "c.update", "d.destroy", "a.late", "b.late", "c.late"},
                {"a.update", "b.update", "c.update", "a.late", "b.late", "c.late"})},
    };
    for (const MidFrameCase& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // Each case gets a scene of its own, since its change would otherwise carry over into the
        // next one.
        MidFrameScene scene;
        scene.world.step();
        // Drops the first frame with its starts, so the journal covers the second and third frames
        // only.
        scene.journal.clear();
        bool changed = false;
        scene.a.onUpdateDo = [&] {
            // The hook runs in the third frame too. Without the flag the change would happen
            // twice, and the case that adds "b2" would end up with two of them.
            if (!changed) {
                changed = true;
                testCase.change(scene);
            }
        };
        scene.world.step();
        scene.world.step();
        EXPECT_EQ(scene.journal, testCase.secondAndThirdFrames);
    }
}

// Every component whose object stands in the tree, in tree order, when it is live.
void liveInTreeOrder(const SceneObject& o, std::vector<Component*>& out) {
    for (auto& c : o.components()) {
        if (c->isLive()) {
            out.push_back(c.get());
        }
    }
    // Children come after the object's own components, which is the same parent-first order that
    // liveComponents() has to give.
    for (auto& child : o.children()) {
        liveInTreeOrder(*child, out);
    }
}

std::vector<Component*> liveInTreeOrder(const World& world) {
    std::vector<Component*> out;
    for (auto& r : world.roots()) {
        liveInTreeOrder(*r, out);
    }
    return out;
}

void everyObject(SceneObject& o, std::vector<SceneObject*>& out) {
    out.push_back(&o);
    for (auto& child : o.children()) {
        everyObject(*child, out);
    }
}

// Random changes of every kind, the live components read after each: they must always match a
// fresh look at the tree, however many reads came between the changes.
TEST(LiveComponents, FollowEveryKindOfSceneChange) {
    World world;
    // A fixed seed gives the same changes on each run, so a failing round can be repeated.
    engine::Random random(11);
    for (int round = 0; round < 3000; ++round) {
        // Collected anew each round, because a step may have deleted objects and left old pointers
        // dangling.
        std::vector<SceneObject*> objects;
        for (auto& r : world.roots()) {
            everyObject(*r, objects);
        }
        // The upper bound of range() is exclusive, so passing the size yields a valid index. An
        // empty scene has to be caught first, as there is nothing to choose from.
        SceneObject* some =
            objects.empty()
                ? nullptr
                : objects[static_cast<std::size_t>(random.range(0, static_cast<int>(objects.size())))];
        Component* someComponent =
            some && !some->components().empty()
                ? some->components()[static_cast<std::size_t>(
                                         random.range(0, static_cast<int>(some->components().size())))]
                      .get()
                : nullptr;
        switch (random.range(0, 9)) {
        case 0:
            // One time in three, or when there is no object yet, the new one becomes a root.
            world.create("o", random.range(0, 3) == 0 ? nullptr : some);
            break;
        case 1:
            if (some) {
                some->addComponent<Component>();
            }
            break;
        case 2:
            if (some) {
                some->setActive(!some->activeSelf());
            }
            break;
        case 3:
            if (someComponent) {
                someComponent->setEnabled(!someComponent->enabled());
            }
            break;
        case 4:
            if (some) {
                // The chosen parent may be the object itself or one of its descendants. The world
                // has to refuse that, and the live list has to stay right even then.
                some->setParent(random.range(0, 4) == 0 ? nullptr
                                                        : objects[static_cast<std::size_t>(random.range(
                                                              0, static_cast<int>(objects.size())))]);
            }
            break;
        case 5:
            // Only one in three of these rounds destroys, since an object takes all its children
            // along and the tree would otherwise stay small.
            if (some && random.range(0, 3) == 0) {
                some->destroy();
            }
            break;
        case 6:
            if (someComponent) {
                someComponent->destroy();
            }
            break;
        case 7:
            // Starts components and tears down what was marked, so the list is also checked after
            // deletions.
            world.step();
            break;
        default:
            break; // a read with nothing changed
        }
        // Compares the order as well as the members, and names the round that failed.
        ASSERT_EQ(world.liveComponents(), liveInTreeOrder(world)) << "round " << round;
    }
}

TEST(Transform, ReparentingKeepsTheWorldPose) {
    World world;
    auto& a = world.create("A");
    a.setLocalPosition({2, 1, 0});
    a.setLocalRotation(90);
    a.setLocalScale({2, 2, 1});
    auto& b = world.create("B");
    b.setLocalPosition({3, 3, 0});
    b.setLocalRotation(30);
    b.setParent(&a);
    const Vec3 w = b.worldPosition();
    EXPECT_NEAR(w.x, 3, 1e-5);
    EXPECT_NEAR(w.y, 3, 1e-5);
    EXPECT_NEAR(b.worldRotation(), 30, 1e-4);
    EXPECT_NEAR(b.lossyScale().x, 1, 1e-5);
    // Local pose is now relative to A: (3,3) - (2,1) = (1,2), rotated by -90 and halved.
    EXPECT_NEAR(b.localPosition().x, 1, 1e-5);
    // In numbers: (1, 2) turned by -90 is (2, -1), and half of that is (1, -0.5).
    EXPECT_NEAR(b.localPosition().y, -0.5, 1e-5);
    EXPECT_EQ(a.children().size(), 1u);
    EXPECT_EQ(world.roots().size(), 1u);

    // With false the local pose is kept instead of the world pose. The local x of 1 becomes the
    // world x, and the object jumps from 3 to 1.
    b.setParent(nullptr, false);
    EXPECT_EQ(world.roots().size(), 2u);
    EXPECT_NEAR(b.worldPosition().x, 1, 1e-5);
}

TEST(Transform, ReparentingUnderOwnDescendantIsRefused) {
    World world;
    auto& a = world.create("A");
    auto& b = world.create("B", &a);
    // This would make a loop of the two objects, so nothing changes: A stays a root and B stays
    // its child.
    a.setParent(&b);
    EXPECT_EQ(a.parent(), nullptr);
    EXPECT_EQ(b.parent(), &a);
}

TEST_F(WorldFixture, PressDragReleaseGoToThePressedObjectWhereverReleased) {
    startButton();

    world.pointerPress({240, 400}); // centre of the screen = world origin
    world.step();
    // 230 pixels to the left of the centre are 2.3 units, well off a button that reaches 0.5. The
    // drag still goes to it because it took the press.
    world.pointerMove({10, 10});
    world.step();
    // No move comes before this frame, yet a drag is expected: it is sent for each frame the
    // pointer is held. The frames of the press and the release get none.
    world.step();
    world.pointerRelease({10, 10});
    world.step();
    EXPECT_THAT(journal, ElementsAre("b.down", "b.update", "b.late", "b.drag", "b.update", "b.late", "b.drag",
                                     "b.update", "b.late", "b.up", "b.update", "b.late"));
}

TEST_F(WorldFixture, ACancelledPressEndsWithACancelInsteadOfARelease) {
    startButton();

    world.pointerPress({240, 400});
    world.step();
    world.pointerInput(PointerAction::Cancel, {240, 400});
    world.step();
    EXPECT_FALSE(world.pointerHeld());
    // The press is already over, so this release finds no object to tell, and the last frame shows
    // only the update and the late update.
    world.pointerRelease({240, 400});
    world.step();
    EXPECT_THAT(journal, ElementsAre("b.down", "b.update", "b.late", "b.cancel", "b.update", "b.late",
                                     "b.update", "b.late"));
}

TEST_F(WorldFixture, DisabledColliderOrInactiveObjectReceivesNothing) {
    addCamera();
    auto& button = world.create("Button");
    auto& box = button.addComponent<BoxCollider2D>();
    recorder(button, "b");
    // The object itself stays active, so it starts and updates but gets no pointer events. In the
    // second half the object is inactive and the journal gains nothing.
    box.setEnabled(false);
    world.pointerPress({240, 400});
    world.pointerRelease({240, 400});
    world.step();
    box.setEnabled(true);
    button.setActive(false);
    world.pointerPress({240, 400});
    world.pointerRelease({240, 400});
    world.step();
    EXPECT_THAT(journal, ElementsAre("b.start", "b.update", "b.late"));
}

TEST(Picking, NearestFirstThenDrawnOnTop) {
    World world;
    // The return type is spelled out because a lambda would otherwise return the object by value.
    auto box = [&](const char* name, float z) -> SceneObject& {
        auto& o = world.create(name);
        o.setLocalPosition({0, 0, z});
        o.addComponent<BoxCollider2D>().size = {2, 2};
        return o;
    };
    auto& back = box("back", 0);
    EXPECT_EQ(&world.pick({0, 0})->sceneObject(), &back);
    // A smaller z is nearer, so -1 lies in front of 0.
    auto& front = box("front", -1);
    EXPECT_EQ(&world.pick({0, 0})->sceneObject(), &front);
    auto& later = box("later", -1);
    EXPECT_EQ(&world.pick({0, 0})->sceneObject(), &later); // tie: the later one in tree order
    EXPECT_EQ(world.pick({5, 5}), nullptr);
    // The world pose is kept, so the depths are still equal. As a child, "front" now comes after
    // "later" in the tree and wins the tie.
    front.setParent(&later);
    EXPECT_EQ(&world.pick({0, 0})->sceneObject(), &front);
}

// A full-screen backdrop drawn on a high layer and a button whose face (a child) is drawn above
// it: the press belongs to the button, whatever the tree order.
TEST(Picking, AControlRanksAsTheTopmostOfWhatIsDrawnOnIt) {
    World world;
    // Layers are listed from bottom to top: what is on "Overlay" is drawn above what is on "Page".
    world.setSortingLayers({"Page", "Overlay"});
    auto drawnOn = [](SceneObject& o, const char* layer, int order) {
        auto& r = o.addComponent<SpriteRenderer>();
        r.sortingLayerName = layer;
        r.sortingOrder = order;
    };
    auto& button = world.create("button");
    button.addComponent<BoxCollider2D>().size = {1, 1};
    // The button draws nothing itself. It ranks by its face, order 2 on "Overlay", and so beats
    // the backdrop's order 1 even though the backdrop comes later in the tree.
    drawnOn(world.create("face", &button), "Overlay", 2);
    auto& backdrop = world.create("backdrop");
    backdrop.addComponent<BoxCollider2D>().size = {10, 10};
    drawnOn(backdrop, "Overlay", 1);
    EXPECT_EQ(&world.pick({0, 0})->sceneObject(), &button);
    // This point lies outside the button, which reaches only 0.5 from the origin, and inside the
    // backdrop, which reaches 5.
    EXPECT_EQ(&world.pick({3, 3})->sceneObject(), &backdrop);

    // A control inside the backdrop's object (a popup's button over its catch-all) takes the
    // press even drawn below the backdrop's own art, and lends the backdrop nothing; a sibling
    // drawn below the backdrop does not.
    auto& nested = world.create("nested", &backdrop);
    nested.addComponent<BoxCollider2D>().size = {1, 1};
    nested.setLocalPosition({3, 3, 0});
    // The layer is compared before the order, so 9 on "Page" is still below 1 on "Overlay".
    drawnOn(nested, "Page", 9);
    auto& below = world.create("below");
    below.addComponent<BoxCollider2D>().size = {10, 10};
    // Comes last in the tree, but tree order only settles ties, and order 0 is below the
    // backdrop's 1.
    drawnOn(below, "Overlay", 0);
    EXPECT_EQ(&world.pick({3, 3})->sceneObject(), &nested);
    EXPECT_EQ(&world.pick({-3, -3})->sceneObject(), &backdrop);
}

TEST(Picking, RotatedBoxUsesItsOwnFrame) {
    World world;
    auto& o = world.create("bar");
    o.setLocalRotation(90);
    o.addComponent<BoxCollider2D>().size = {4, 0.5f};
    // Turned by 90 degrees the bar stands upright, reaching 2 units up and down but only 0.25 to
    // each side. So (0, 1.5) hits and (1.5, 0) misses.
    EXPECT_NE(world.pick({0, 1.5f}), nullptr);
    EXPECT_EQ(world.pick({1.5f, 0}), nullptr);
}

TEST_F(WorldFixture, HostMessagesReachTheNamedObjectBetweenFrames) {
    auto& o = world.create("AndroidManager");
    recorder(o, "m");
    world.postHostMessage("AndroidManager", "Ping", "42");
    // No object has this name; the message is dropped and the frame goes on.
    world.postHostMessage("Nobody", "Ping", "1");
    world.step();
    // The message arrives before the object's first start, so a receiver must not rely on onStart
    // having run.
    EXPECT_THAT(journal, ElementsAre("m.ping:42", "m.start", "m.update", "m.late"));
    EXPECT_FALSE(o.sendMessage("Unknown"));
}

TEST(Refs, ReadNullAfterTheObjectIsGone) {
    World world;
    Ref<SceneObject> ref;
    Value held;
    {
        auto& o = world.create("A");
        ref = &o;
        // A Value refers to the object without keeping it alive, and like a Ref it reads null
        // afterwards.
        held = Value(&o);
        EXPECT_EQ(held.asObject(), &o);
        o.destroy();
        // destroy() only marks the object; it is still there until the next step tears it down.
        EXPECT_TRUE(ref);
    }
    world.step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(held.asObject(), nullptr);
}

TEST(Routines, StopWhenTheirOwnerIsDestroyed) {
    World world;
    auto& o = world.create("A");
    int runs = 0;
    world.startRoutine(o, [&] {
        ++runs;
        // Returning false keeps the routine going, so only the end of its owner can stop it.
        return false;
    });
    world.step();
    o.destroy();
    world.step();
    world.step();
    // The count stays at 1: the routine does not run again even in the frame right after
    // destroy().
    EXPECT_EQ(runs, 1);
}

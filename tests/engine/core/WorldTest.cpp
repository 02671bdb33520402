#include "engine/core/World.h"
#include "engine/core/Camera.h"
#include "engine/core/Collider.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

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

    void onStart() override { log.push_back(name + ".start"); }
    void onUpdate() override {
        log.push_back(name + ".update");
        if (onUpdateDo) {
            onUpdateDo();
        }
    }
    void onLateUpdate() override { log.push_back(name + ".late"); }
    void onDestroy() override { log.push_back(name + ".destroy"); }
    void onPointerDown() override { log.push_back(name + ".down"); }
    void onPointerDrag() override { log.push_back(name + ".drag"); }
    void onPointerUp() override { log.push_back(name + ".up"); }
    bool call(std::string_view method, const Value& arg) override {
        if (method == "Ping") {
            log.push_back(name + ".ping:" + arg.asString());
            return true;
        }
        return Component::call(method, arg);
    }

  private:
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
        cam.orthographicSize = 4;
        cam.aspect = 0.6f;
        world.setScreenSize({480, 800});
    }
};

} // namespace

TEST_F(WorldFixture, FrameRunsStartThenUpdateThenRoutinesThenLateUpdate) {
    auto& o = world.create("A");
    recorder(o, "a");
    world.startRoutine(o, [&] {
        journal.push_back("routine");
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
        if (o.components().size() == 1) {
            recorder(o, "b");
        }
    };
    world.step();
    world.step();
    EXPECT_THAT(journal, ElementsAre("a.start", "a.update", "a.late", "b.start", "a.update", "b.update",
                                     "a.late", "b.late"));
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
    EXPECT_THAT(journal, ElementsAre("a.start", "b.start", "a.update", "b.destroy", "a.late"));
}

TEST_F(WorldFixture, ComponentCanDestroyItselfWhileItsObjectStays) {
    auto& o = world.create("A");
    auto& r = recorder(o, "a");
    Ref<Component> ref(&r);
    r.onUpdateDo = [&] { r.destroy(); };
    world.step();
    EXPECT_FALSE(ref);
    EXPECT_TRUE(o.components().empty());
    EXPECT_EQ(world.roots().size(), 1u);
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
    EXPECT_NEAR(b.localPosition().y, -0.5, 1e-5);
    EXPECT_EQ(a.children().size(), 1u);
    EXPECT_EQ(world.roots().size(), 1u);

    b.setParent(nullptr, false);
    EXPECT_EQ(world.roots().size(), 2u);
    EXPECT_NEAR(b.worldPosition().x, 1, 1e-5);
}

TEST(Transform, ReparentingUnderOwnDescendantIsRefused) {
    World world;
    auto& a = world.create("A");
    auto& b = world.create("B", &a);
    a.setParent(&b);
    EXPECT_EQ(a.parent(), nullptr);
    EXPECT_EQ(b.parent(), &a);
}

TEST_F(WorldFixture, PressDragReleaseGoToThePressedObjectWhereverReleased) {
    addCamera();
    auto& button = world.create("Button");
    auto& box = button.addComponent<BoxCollider2D>();
    box.size = {1, 1};
    recorder(button, "b");
    world.step();
    journal.clear();

    world.pointerPress({240, 400}); // centre of the screen = world origin
    world.step();
    world.pointerMove({10, 10});
    world.step();
    world.step();
    world.pointerRelease({10, 10});
    world.step();
    EXPECT_THAT(journal, ElementsAre("b.down", "b.update", "b.late", "b.drag", "b.update", "b.late", "b.drag",
                                     "b.update", "b.late", "b.up", "b.update", "b.late"));
}

TEST_F(WorldFixture, DisabledColliderOrInactiveObjectReceivesNothing) {
    addCamera();
    auto& button = world.create("Button");
    auto& box = button.addComponent<BoxCollider2D>();
    recorder(button, "b");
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
    auto box = [&](const char* name, float z) -> SceneObject& {
        auto& o = world.create(name);
        o.setLocalPosition({0, 0, z});
        o.addComponent<BoxCollider2D>().size = {2, 2};
        return o;
    };
    auto& back = box("back", 0);
    EXPECT_EQ(&world.pick({0, 0})->sceneObject(), &back);
    auto& front = box("front", -1);
    EXPECT_EQ(&world.pick({0, 0})->sceneObject(), &front);
    auto& later = box("later", -1);
    EXPECT_EQ(&world.pick({0, 0})->sceneObject(), &later); // tie: the later one in tree order
    EXPECT_EQ(world.pick({5, 5}), nullptr);
    front.setParent(&later);
    EXPECT_EQ(&world.pick({0, 0})->sceneObject(), &front);
}

TEST(Picking, RotatedBoxUsesItsOwnFrame) {
    World world;
    auto& o = world.create("bar");
    o.setLocalRotation(90);
    o.addComponent<BoxCollider2D>().size = {4, 0.5f};
    EXPECT_NE(world.pick({0, 1.5f}), nullptr);
    EXPECT_EQ(world.pick({1.5f, 0}), nullptr);
}

TEST_F(WorldFixture, HostMessagesReachTheNamedObjectBetweenFrames) {
    auto& o = world.create("AndroidManager");
    recorder(o, "m");
    world.postHostMessage("AndroidManager", "Ping", "42");
    world.postHostMessage("Nobody", "Ping", "1");
    world.step();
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
        held = Value(&o);
        EXPECT_EQ(held.asObject(), &o);
        o.destroy();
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
        return false;
    });
    world.step();
    o.destroy();
    world.step();
    world.step();
    EXPECT_EQ(runs, 1);
}

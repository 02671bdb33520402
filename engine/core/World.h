#pragma once
#include "engine/core/AppInfo.h"
#include "engine/core/Clock.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class BoxCollider2D;
class Camera;
class World;

// Draws a finished frame; the backends provide one.
class FrameDrawer {
  public:
    virtual ~FrameDrawer() = default;
    virtual void drawFrame(World& world) = 0;
};

// A piece of per-frame work (an HTTP transfer, a delay) polled after the updates until it
// reports that it is done, or until its owner is gone.
using RoutineStep = std::function<bool()>;

// What the pointer did: every backend's mouse, touch or script input comes down to these. Cancel
// ends a press that the system took away (a phone's gesture): no release is delivered.
enum class PointerAction { Press, Move, Release, Cancel };

// Owns the scene and runs the frame:
//   1. pointer press / drag / release / cancel to the picked collider's object, then host messages;
//   2. start hooks of new components;  3. update;  4. routines;  5. late update;
//   then drawing, then the frame-end work. Objects marked for destruction are torn down at the
//   end of every phase.
class World {
  public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    SceneObject& create(std::string name, SceneObject* parent = nullptr);
    const std::vector<std::unique_ptr<SceneObject>>& roots() const { return rootList; }
    // First object of that name, depth-first over the roots; active objects only.
    SceneObject* find(std::string_view name) const;

    // --- the frame -------------------------------------------------------------------------
    void step();
    long long frameCount() const { return frames; }
    Clock& clock() { return engineClock; }
    const Clock& clock() const { return engineClock; }
    float time() const { return static_cast<float>(engineClock.now()); }
    float deltaTime() const { return static_cast<float>(engineClock.deltaTime()); }

    void setDrawer(FrameDrawer* drawer) { frameDrawer = drawer; }
    // Headless frames draw only when asked; a window draws every frame.
    void setDrawEveryFrame(bool value) { drawEveryFrame = value; }
    void requestDraw() { drawRequested = true; }

    void startRoutine(const Object& owner, RoutineStep routine);
    // Work run last in every frame, after the drawing: writing out what the frame changed.
    void atFrameEnd(std::function<void()> work) { frameEndWork.push_back(std::move(work)); }

    // --- screen, camera and pointer ---------------------------------------------------------
    Vec2 screenSize() const { return screen; }
    void setScreenSize(Vec2 pixels) { screen = pixels; }
    Camera* mainCamera() const;

    // Pointer in screen pixels (origin bottom left, y up); takes effect in the next frame.
    void pointerInput(PointerAction action, Vec2 screenPoint);
    void pointerPress(Vec2 screenPoint) { pointerInput(PointerAction::Press, screenPoint); }
    void pointerMove(Vec2 screenPoint) { pointerInput(PointerAction::Move, screenPoint); }
    void pointerRelease(Vec2 screenPoint) { pointerInput(PointerAction::Release, screenPoint); }
    Vec2 pointerPosition() const { return pointer; }
    bool pointerHeld() const { return held; }
    // The object that received the current press, if it still exists.
    SceneObject* pressedObject() const { return pressed.get(); }

    // The collider at a world point, picked nearest to the camera first (smallest world z);
    // at equal depth a collider on an object inside another's object wins over it (a popup's
    // button over the popup's catch-all); otherwise the one drawn on top: higher sorting layer,
    // then higher order in layer, then later in tree order. A collider is drawn by the topmost
    // renderer on its object or on the parts below it that take no presses of their own (a
    // button's face); one with nothing drawn counts as below every renderer.
    BoxCollider2D* pick(Vec2 worldPoint) const;

    // --- sorting layers ---------------------------------------------------------------------
    // The scene's layers from back to front; "Default" is always first.
    void setSortingLayers(std::vector<std::string> names);
    int sortingLayerIndex(std::string_view name) const;

    // --- host messages and application events ----------------------------------------------
    void postHostMessage(std::string objectName, std::string method, std::string arg);
    void notifyFocus(bool focused);
    void notifyQuit();

    // Components of live objects in tree order (a snapshot: safe to change the scene meanwhile).
    std::vector<Component*> liveComponents() const;

  private:
    // The live components as of one scene version. Shared so that a phase keeps walking its own
    // list while the scene changes under it.
    struct LiveList {
        std::vector<Component*> components;
        unsigned long long version = 0;
        // Every component listed has started: the start pass has nothing to do.
        bool allStarted = false;
        // The colliders among them, gathered by the first pick after a change.
        std::optional<std::vector<BoxCollider2D*>> colliders;
        const std::vector<BoxCollider2D*>& liveColliders();
    };
    friend class SceneObject;
    friend class Component;
    struct PointerInput {
        PointerAction action;
        Vec2 screen;
    };
    struct HostMessage {
        std::string objectName, method, arg;
    };
    struct Routine {
        std::weak_ptr<void> owner;
        RoutineStep step;
    };

    std::shared_ptr<LiveList> liveList() const;
    void collectLive(const SceneObject& object, std::vector<Component*>& out) const;
    // Calls hook on every live component, skipping those that stopped being live meanwhile.
    template <class Hook> void forEachLive(Hook hook);
    // Anything that can change which components are live, or their order, calls this.
    void sceneChanged() { ++sceneVersion; }

    void deliverPointerInput();
    // The pressed object hears `hook` (its release or its cancel), and nothing is held after.
    void endPress(void (Component::*hook)());
    void deliverHostMessages();
    void runStarts();
    void runUpdates();
    void runRoutines();
    void runLateUpdates();
    void tearDownMarked();
    void tearDown(SceneObject& object);
    void markPending(SceneObject& object) { pendingObjects.emplace_back(&object); }
    void markPending(Component& component) { pendingComponents.emplace_back(&component); }
    std::unique_ptr<SceneObject> detachRoot(SceneObject* object);
    void adoptRoot(std::unique_ptr<SceneObject> object);

    std::vector<std::unique_ptr<SceneObject>> rootList;
    unsigned long long sceneVersion = 1;
    mutable std::shared_ptr<LiveList> cachedLive;
    Clock engineClock;
    long long frames = 0;
    FrameDrawer* frameDrawer = nullptr;
    bool drawEveryFrame = true;
    bool drawRequested = false;
    std::vector<Routine> routines;
    std::vector<std::function<void()>> frameEndWork;

    Vec2 screen = AppInfo::current().designSize;
    mutable Ref<Camera> cachedCamera;
    std::deque<PointerInput> pointerQueue;
    Vec2 pointer{};
    bool held = false;
    bool pressedThisFrame = false;
    Ref<SceneObject> pressed;

    std::vector<std::string> layers{"Default"};
    std::deque<HostMessage> hostMessages;
    std::vector<Ref<SceneObject>> pendingObjects;
    std::vector<Ref<Component>> pendingComponents;
};

} // namespace engine

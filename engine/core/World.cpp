/*
 * Runs a scene frame by frame over an owned tree of objects and frees what has been marked for
 * destruction. The phases share a cached list of live components stamped with sceneVersion: while
 * the number stands, updates, camera lookup and picking all read the same list, and a change makes
 * the next reader rebuild it. Hooks may alter the scene during a walk because destruction only
 * queues Refs, which tearDownMarked empties between phases. Pointer input, host messages and
 * routines are queued in the same way and handled at their place in step().
 */
#include "engine/core/World.h"

#include "engine/core/Camera.h"
#include "engine/core/Collider.h"
#include "engine/core/Renderer.h"

#include <algorithm>
#include <climits>

namespace engine {

World::World() {
    engineClock.useVirtual(1.0 / 60.0);
}

World::~World() {
    // Hooks may create objects while the scene goes down; a few rounds catch those.
    for (int round = 0; round < 8 && !rootList.empty(); ++round) {
        // The roots are copied first because the hooks run by the teardown can add to or remove
        // from rootList.
        std::vector<SceneObject*> all;
        for (auto& r : rootList) {
            all.push_back(r.get());
        }
        for (SceneObject* r : all) {
            r->destroy();
        }
        tearDownMarked();
    }
    // Whatever outlives the eight rounds is freed here without its destroy hooks being called by
    // tearDown. Clearing explicitly also matters for order: rootList is the first member declared,
    // so it would otherwise be destroyed after the queues and the live list.
    rootList.clear();
}

SceneObject& World::create(std::string name, SceneObject* parent) {
    auto object = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject& ref = *object;
    if (parent) {
        ref.parentObject = parent;
        parent->childList.push_back(std::move(object));
        // The dying parent owns the new child and will take it down with it, so the child is
        // marked at once instead of passing for alive until then.
        if (parent->isDestroying()) {
            ref.markDestroying();
        }
    } else {
        rootList.push_back(std::move(object));
    }
    return ref;
}

SceneObject* World::find(std::string_view name) const {
    std::function<SceneObject*(SceneObject&)> search = [&](SceneObject& o) -> SceneObject* {
        // An inactive or dying object hides its whole subtree: with "A" inactive, its active child
        // "B" is not found either. A parent is tested before its children, so of two equal names
        // on one branch the upper one wins.
        if (!o.activeSelf() || o.isDestroying()) {
            return nullptr;
        }
        if (o.name() == name) {
            return &o;
        }
        for (auto& c : o.children()) {
            if (auto f = search(*c)) {
                return f;
            }
        }
        return nullptr;
    };
    for (auto& r : rootList) {
        if (auto f = search(*r)) {
            return f;
        }
    }
    return nullptr;
}

// Hands ownership to the caller, so dropping the result destroys the object. Null means that it
// was not a root. The scene version is left alone here, and tearDown raises it once the object is
// gone.
std::unique_ptr<SceneObject> World::detachRoot(SceneObject* object) {
    auto it = std::find_if(rootList.begin(), rootList.end(), [&](auto& r) { return r.get() == object; });
    if (it == rootList.end()) {
        return nullptr;
    }
    auto owned = std::move(*it);
    rootList.erase(it);
    return owned;
}

void World::adoptRoot(std::unique_ptr<SceneObject> object) {
    rootList.push_back(std::move(object));
}

// Appends in tree order, an object's own components before those of its children. Updates, starts,
// camera choice and pick ties all inherit this order.
void World::collectLive(const SceneObject& object, std::vector<Component*>& out) const {
    if (!object.activeSelf() || object.isDestroying()) {
        return;
    }
    for (auto& c : object.components()) {
        if (c->enabled() && !c->isDestroying()) {
            out.push_back(c.get());
        }
    }
    for (auto& child : object.children()) {
        collectLive(*child, out);
    }
}

std::shared_ptr<World::LiveList> World::liveList() const {
    if (cachedLive && cachedLive->version == sceneVersion) {
        return cachedLive;
    }
    // The old list's storage is reused unless a phase is still walking it.
    if (!cachedLive || cachedLive.use_count() > 1) {
        cachedLive = std::make_shared<LiveList>();
    }
    // A reused list still carries facts about the old scene. The start flag and the colliders have
    // to be reset with the components, or new components would miss onStart and picking could
    // follow pointers to freed boxes.
    cachedLive->components.clear();
    cachedLive->version = sceneVersion;
    cachedLive->allStarted = false;
    cachedLive->colliders.reset();
    for (auto& r : rootList) {
        collectLive(*r, cachedLive->components);
    }
    return cachedLive;
}

std::vector<Component*> World::liveComponents() const {
    return liveList()->components;
}

template <class Hook> void World::forEachLive(Hook hook) {
    // Holding this pointer raises the use count, which makes liveList() build a separate list if a
    // hook changes the scene and asks again. The entries are raw pointers, so nothing listed may
    // be freed during the walk; marked components stay allocated until the tearDownMarked that
    // follows. Components added by a hook are not on this list and wait for a later one.
    const std::shared_ptr<const LiveList> live = liveList();
    for (Component* c : live->components) {
        // While the scene is unchanged, everything listed is still live: no parent walks.
        if (live->version == sceneVersion || c->isLive()) {
            hook(*c);
        }
    }
}

// --- the frame ------------------------------------------------------------------------------

void World::step() {
    engineClock.advance();
    ++frames;
    deliverPointerInput();
    deliverHostMessages();
    // Each phase is followed by a teardown, so the next one neither lists nor calls what the
    // previous one destroyed.
    tearDownMarked();
    runStarts();
    tearDownMarked();
    runUpdates();
    tearDownMarked();
    runRoutines();
    tearDownMarked();
    runLateUpdates();
    tearDownMarked();
    if (frameDrawer && (drawEveryFrame || drawRequested)) {
        // Cleared before drawing, so a request made while the frame is being drawn survives for
        // the next frame.
        drawRequested = false;
        frameDrawer->drawFrame(*this);
    }
    // The work stays registered and runs again in every frame.
    for (const auto& work : frameEndWork) {
        work();
    }
}

void World::runStarts() {
    const std::shared_ptr<LiveList> live = liveList();
    if (live->allStarted) {
        return;
    }
    forEachLive([](Component& c) {
        if (!c.started) {
            // Set before the call so that onStart runs once even if it leads back into a start
            // pass.
            c.started = true;
            c.onStart();
        }
    });
    // Only a pass over an unchanged scene has started everything on its list.
    live->allStarted = live->version == sceneVersion;
}

void World::runUpdates() {
    forEachLive([](Component& c) {
        // A component created after the start pass is already on the fresh list here but has not
        // started. It is passed over until the next frame's runStarts has called onStart, so no
        // update comes before the start.
        if (c.started) {
            c.onUpdate();
        }
    });
}

void World::runLateUpdates() {
    forEachLive([](Component& c) {
        if (c.started) {
            c.onLateUpdate();
        }
    });
}

void World::startRoutine(const Object& owner, RoutineStep routine) {
    // Only the owner's weak token is kept: a routine does not prolong its owner's life. One
    // started during an update is first polled later in the same frame.
    routines.push_back({owner.token(), std::move(routine)});
}

void World::runRoutines() {
    std::vector<Routine> running;
    // Taking the whole list out lets a step call startRoutine without disturbing the vector being
    // walked.
    running.swap(routines);
    std::vector<Routine> survivors;
    for (auto& r : running) {
        if (r.owner.expired()) {
            continue;
        }
        // A step returning true is finished and gets dropped; false keeps it for the next frame.
        if (!r.step()) {
            survivors.push_back(std::move(r));
        }
    }
    // Routines started during this pass run from the next frame, after the older ones.
    survivors.insert(survivors.end(), std::make_move_iterator(routines.begin()),
                     std::make_move_iterator(routines.end()));
    routines.swap(survivors);
}

// --- destruction ----------------------------------------------------------------------------

void World::tearDownMarked() {
    // Destroy hooks can mark further objects or components, so this repeats until both queues stay
    // empty. Each batch is swapped out first, which leaves the queues free to grow while it is
    // processed.
    while (!pendingObjects.empty() || !pendingComponents.empty()) {
        std::vector<Ref<Component>> components;
        components.swap(pendingComponents);
        for (auto& ref : components) {
            Component* c = ref.get();
            // A null Ref means the component was already freed, for instance along with its
            // object; the flag catches one that was queued twice.
            if (!c || c->destroyHookCalled) {
                continue;
            }
            c->destroyHookCalled = true;
            c->onDestroy();
            auto& list = c->owner->componentList;
            std::erase_if(list, [c](auto& p) { return p.get() == c; });
            sceneChanged();
        }
        std::vector<Ref<SceneObject>> objects;
        objects.swap(pendingObjects);
        for (auto& ref : objects) {
            // When a parent and its child are both marked and the parent goes first, the child is
            // freed with it and its Ref reads null here.
            if (SceneObject* o = ref.get()) {
                tearDown(*o);
            }
        }
    }
}

void World::tearDown(SceneObject& object) {
    // Calls the destroy hooks bottom-up, children before the object's own components, while the
    // whole subtree is still allocated. Both lists are copied as Refs because a hook may add or
    // remove entries.
    std::function<void(SceneObject&)> hooks = [&](SceneObject& o) {
        std::vector<Ref<SceneObject>> children;
        for (auto& c : o.children()) {
            children.emplace_back(c.get());
        }
        for (auto& child : children) {
            if (SceneObject* c = child.get()) {
                hooks(*c);
            }
        }
        std::vector<Ref<Component>> components;
        for (auto& c : o.components()) {
            components.emplace_back(c.get());
        }
        for (auto& ref : components) {
            Component* c = ref.get();
            if (c && !c->destroyHookCalled) {
                c->destroyHookCalled = true;
                c->destroying = true;
                c->onDestroy();
            }
        }
    };
    // A hook could get this very object freed, so it is looked up again through the Ref before
    // being detached.
    Ref<SceneObject> guard(&object);
    hooks(object);
    if (SceneObject* o = guard.get()) {
        std::unique_ptr<SceneObject> owned =
            o->parentObject ? o->parentObject->detachChild(o) : detachRoot(o);
        owned.reset();
        sceneChanged();
    }
}

// --- input ----------------------------------------------------------------------------------

Camera* World::mainCamera() const {
    // The cached camera is kept while it exists and is not being destroyed. Otherwise the first
    // live camera in tree order takes its place, and null is returned when there is none.
    if (Camera* c = cachedCamera.get(); c && !c->isDestroying()) {
        return c;
    }
    const auto live = liveList();
    for (Component* c : live->components) {
        if (auto cam = dynamic_cast<Camera*>(c)) {
            cachedCamera = cam;
            return cam;
        }
    }
    return nullptr;
}

void World::pointerInput(PointerAction action, Vec2 screenPoint) {
    pointerQueue.push_back({action, screenPoint});
}

namespace {

struct PickRank {
    const SceneObject* object;
    float z;
    int layer;
    int order;
};

bool insideOf(const SceneObject& object, const SceneObject& ancestor) {
    // Starts at the parent, so an object does not count as inside itself. Two colliders on one
    // object therefore go on to the layer and order comparison.
    for (const SceneObject* o = object.parent(); o; o = o->parent()) {
        if (o == &ancestor) {
            return true;
        }
    }
    return false;
}

// True when `a` should be picked over `b`: nearer, then a control inside the other's object (a
// popup's button over the popup's catch-all), then drawn on top; ties go to `a`, the later one
// in tree order.
bool ranksAbove(const PickRank& a, const PickRank& b) {
    if (a.z != b.z) {
        return a.z < b.z;
    }
    if (insideOf(*a.object, *b.object) || insideOf(*b.object, *a.object)) {
        return insideOf(*a.object, *b.object);
    }
    if (a.layer != b.layer) {
        return a.layer > b.layer;
    }
    return a.order >= b.order;
}

// The topmost of what is drawn on the object and on its parts that take no presses of their own
// (a button's face is a child of the pressable object). Nothing drawn ranks below every renderer.
void raiseToDrawing(const World& world, const SceneObject& object, PickRank& rank) {
    if (const Renderer* r = object.getComponent<Renderer>()) {
        const int layer = world.sortingLayerIndex(r->sortingLayerName);
        // Layer and order are compared as a pair: layer 2 with order 0 beats layer 1 with order
        // 50.
        if (layer > rank.layer || (layer == rank.layer && r->sortingOrder > rank.order)) {
            rank.layer = layer;
            rank.order = r->sortingOrder;
        }
    }
    for (const auto& child : object.children()) {
        // A child with a collider of its own is left out together with everything below it, since
        // that drawing belongs to another control.
        if (child->activeSelf() && !child->getComponent<BoxCollider2D>()) {
            raiseToDrawing(world, *child, rank);
        }
    }
}

// A control stands at least as high as the controls it sits in: a popup's button, even with its
// face drawn below the popup's art, is above whatever the popup covers.
PickRank drawnRank(const World& world, const SceneObject& object) {
    // Layer -1 lies below index 0, the lowest real layer, so any renderer found raises the rank.
    // For example, a button face at layer 1, order 2 inside a popup drawn at layer 1, order 10
    // ends up with (1, 10) and beats a covered control at (1, 5) of equal depth.
    PickRank rank{&object, object.worldPosition().z, -1, INT_MIN};
    for (const SceneObject* o = &object; o; o = o->parent()) {
        if (o->getComponent<BoxCollider2D>()) {
            raiseToDrawing(world, *o, rank);
        }
    }
    return rank;
}

void sendToComponents(SceneObject& object, void (Component::*hook)()) {
    // A hook may destroy or disable its sibling components, so they are held as Refs and checked
    // again just before each call.
    std::vector<Ref<Component>> receivers;
    for (auto& c : object.components()) {
        receivers.emplace_back(c.get());
    }
    for (auto& r : receivers) {
        if (Component* c = r.get(); c && c->isLive()) {
            (c->*hook)();
        }
    }
}

} // namespace

const std::vector<BoxCollider2D*>& World::LiveList::liveColliders() {
    // An empty result is stored too, so a scene without colliders is scanned only once per list.
    if (!colliders) {
        std::vector<BoxCollider2D*>& boxes = colliders.emplace();
        for (Component* c : components) {
            if (auto box = dynamic_cast<BoxCollider2D*>(c)) {
                boxes.push_back(box);
            }
        }
    }
    return *colliders;
}

BoxCollider2D* World::pick(Vec2 worldPoint) const {
    BoxCollider2D* best = nullptr;
    PickRank bestRank{};
    const auto live = liveList();
    for (BoxCollider2D* box : live->liveColliders()) {
        if (!box->containsWorldPoint(worldPoint)) {
            continue;
        }
        const PickRank rank = drawnRank(*this, box->sceneObject());
        // Candidates arrive in tree order and the newcomer is passed first, which is how a full
        // tie goes to the later one. bestRank is not read until best has been set.
        if (!best || ranksAbove(rank, bestRank)) {
            best = box;
            bestRank = rank;
        }
    }
    return best;
}

void World::deliverPointerInput() {
    pressedThisFrame = false;
    // Drains everything, including input that a hook adds meanwhile. A press and release queued
    // together are both delivered in this frame, with no drag between them.
    while (!pointerQueue.empty()) {
        const PointerInput input = pointerQueue.front();
        pointerQueue.pop_front();
        pointer = input.screen;
        switch (input.action) {
        case PointerAction::Move:
            break;
        case PointerAction::Press: {
            held = true;
            pressedThisFrame = true;
            // Forgets the previous target first, so a press that hits nothing, or comes without a
            // camera, leaves no object to receive the drag or release.
            pressed = nullptr;
            Camera* cam = mainCamera();
            BoxCollider2D* hit = cam ? pick(cam->screenToWorld({pointer.x, pointer.y, 0}).xy()) : nullptr;
            if (hit) {
                pressed = &hit->sceneObject();
                sendToComponents(hit->sceneObject(), &Component::onPointerDown);
            }
            break;
        }
        case PointerAction::Release:
            endPress(&Component::onPointerUp);
            break;
        case PointerAction::Cancel:
            endPress(&Component::onPointerCancel);
            break;
        }
    }
    // Drags begin in the frame after the press and then come once per frame while held, whether or
    // not the pointer moved. They go to the object that was pressed, not to the one now under the
    // pointer.
    if (held && !pressedThisFrame) {
        if (SceneObject* o = pressed.get()) {
            sendToComponents(*o, &Component::onPointerDrag);
        }
    }
}

void World::endPress(void (Component::*hook)()) {
    held = false;
    if (SceneObject* o = pressed.get()) {
        // Cleared before the hook runs, so pressedObject() is already null inside it. A release
        // with no pressed object just ends the hold.
        pressed = nullptr;
        sendToComponents(*o, hook);
    }
}

// --- layers, host messages, application events ----------------------------------------------

void World::setSortingLayers(std::vector<std::string> names) {
    // "Default" is put at index 0 and skipped wherever else it appears: {"Back", "Default",
    // "Front"} gives Default 0, Back 1, Front 2.
    layers = {"Default"};
    for (auto& n : names) {
        if (n != "Default") {
            layers.push_back(std::move(n));
        }
    }
}

int World::sortingLayerIndex(std::string_view name) const {
    for (std::size_t i = 0; i < layers.size(); ++i) {
        if (layers[i] == name) {
            return static_cast<int>(i);
        }
    }
    // An unknown name sorts as "Default".
    return 0;
}

void World::postHostMessage(std::string objectName, std::string method, std::string arg) {
    hostMessages.push_back({std::move(objectName), std::move(method), std::move(arg)});
}

void World::deliverHostMessages() {
    // The count is fixed up front, so messages posted by a receiver wait for the next frame and
    // two objects answering each other cannot keep this loop going.
    const std::size_t count = hostMessages.size();
    for (std::size_t i = 0; i < count; ++i) {
        HostMessage m = std::move(hostMessages.front());
        hostMessages.pop_front();
        // A message is dropped when no active object has that name at the time of delivery.
        if (SceneObject* o = find(m.objectName)) {
            o->sendMessage(m.method, Value(m.arg));
        }
    }
}

void World::notifyFocus(bool focused) {
    // This reaches components that have not started yet as well. It runs outside step(), hence its
    // own teardown afterwards.
    forEachLive([focused](Component& c) { c.onApplicationFocus(focused); });
    tearDownMarked();
}

void World::notifyQuit() {
    forEachLive([](Component& c) { c.onApplicationQuit(); });
    tearDownMarked();
}

} // namespace engine

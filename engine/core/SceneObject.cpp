/*
 * Keeps one node of the scene tree: its place among parents and children, its transform and the
 * components it owns. Links up are raw pointers while links down own, so changing parent means
 * taking the owning pointer out of one list and putting it in another. World values are not
 * stored; they are worked out on request by walking the parent chain. Changes that affect which
 * components are live, or their order, bump the world's scene version, and destruction is marked
 * here but carried out later by the world.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/World.h"

#include <algorithm>

namespace engine {

SceneObject::SceneObject(World& world, std::string name) : home(&world), objectName(std::move(name)) {}

SceneObject::~SceneObject() {
    // Children go first so that nothing below outlives what it hangs from.
    childList.clear();
    componentList.clear();
}

// One inactive ancestor is enough to make the object inactive, whatever its own flag says.
bool SceneObject::activeInHierarchy() const {
    for (const SceneObject* o = this; o; o = o->parentObject) {
        if (!o->active) {
            return false;
        }
    }
    return true;
}

void SceneObject::setActive(bool value) {
    // Setting the same value again leaves the scene version alone, so the world's cached live list
    // stays usable.
    if (active != value) {
        active = value;
        home->sceneChanged();
    }
}

void SceneObject::destroy() {
    // An object already marked, directly or through an ancestor, is not queued a second time.
    if (destroying) {
        return;
    }
    markDestroying();
    home->sceneChanged();
    home->markPending(*this);
}

// Only sets flags, on the whole subtree at once; the onDestroy hooks and the freeing come later in
// World::tearDownMarked.
void SceneObject::markDestroying() {
    destroying = true;
    for (auto& c : componentList) {
        c->destroying = true;
    }
    for (auto& child : childList) {
        child->markDestroying();
    }
}

// Linear search by identity in the parent's list, or in the world's roots for a parentless object;
// -1 when the list does not hold it.
int SceneObject::siblingIndex() const {
    const auto& list = parentObject ? parentObject->childList : home->rootList;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == this) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

SceneObject* SceneObject::findChild(std::string_view childName) const {
    for (auto& child : childList) {
        if (child->objectName == childName) {
            return child.get();
        }
    }
    return nullptr;
}

// Compares names only, so unlike World::find it also returns inactive objects and those marked for
// destruction.
SceneObject* SceneObject::findInSubtree(std::string_view wanted) {
    if (objectName == wanted) {
        return this;
    }
    for (auto& child : childList) {
        if (auto found = child->findInSubtree(wanted)) {
            return found;
        }
    }
    return nullptr;
}

std::unique_ptr<SceneObject> SceneObject::detachChild(SceneObject* child) {
    auto it = std::find_if(childList.begin(), childList.end(), [&](auto& c) { return c.get() == child; });
    if (it == childList.end()) {
        return nullptr;
    }
    // Ownership leaves the list before the erase, which would otherwise delete the child. The
    // child's parentObject is left as it was for the caller to deal with.
    auto owned = std::move(*it);
    childList.erase(it);
    return owned;
}

void SceneObject::setParent(SceneObject* newParent, bool keepWorldPose) {
    if (newParent == parentObject || newParent == this) {
        return;
    }
    // Walks up from the new parent; meeting this object there means the new parent lies in its own
    // subtree.
    for (SceneObject* p = newParent; p; p = p->parentObject) {
        if (p == this) {
            return; // would make a cycle
        }
    }
    // Read before the move, because these values depend on the old parent chain.
    const Vec3 worldPos = worldPosition();
    const float worldRot = worldRotation();
    const Vec3 worldScale = lossyScale();

    std::unique_ptr<SceneObject> self =
        parentObject ? parentObject->detachChild(this) : home->detachRoot(this);
    parentObject = newParent;
    home->sceneChanged();
    if (newParent) {
        newParent->childList.push_back(std::move(self));
        // A live subtree moved under a dying parent becomes dying too, since the parent will take
        // it along when it is freed.
        if (newParent->destroying) {
            markDestroying();
        }
    } else {
        home->adoptRoot(std::move(self));
    }
    if (keepWorldPose) {
        setWorldPosition(worldPos);
        setWorldRotation(worldRot);
        setWorldScale(worldScale);
    }
}

Affine2 SceneObject::worldMatrix() const {
    Affine2 m = localMatrix();
    for (const SceneObject* p = parentObject; p; p = p->parentObject) {
        // Each parent is multiplied on the left, so a point goes through the local matrix first
        // and the root's last.
        m = p->localMatrix() * m;
    }
    return m;
}

Vec3 SceneObject::worldPosition() const {
    const Affine2 m = worldMatrix();
    float z = position.z;
    for (const SceneObject* p = parentObject; p; p = p->parentObject) {
        // The 2D matrix has no depth, so z is carried separately: local z 2 under a parent at z 10
        // with z scale 3 gives 10 + 2 * 3 = 16.
        z = p->position.z + z * p->scale.z;
    }
    return {m.tx, m.ty, z};
}

void SceneObject::setWorldPosition(Vec3 value) {
    if (!parentObject) {
        position = value;
        return;
    }
    const Vec2 local = parentObject->worldMatrix().inverse().apply(value.xy());
    const Vec3 parentPos = parentObject->worldPosition();
    const float parentScaleZ = parentObject->lossyScale().z;
    // Inverse of the depth step in worldPosition: (16 - 10) / 3 = 2. A parent flattened to z scale
    // 0 has no inverse, so local z becomes 0.
    position = {local.x, local.y, parentScaleZ != 0 ? (value.z - parentPos.z) / parentScaleZ : 0};
}

float SceneObject::worldRotation() const {
    float r = rotation;
    for (const SceneObject* p = parentObject; p; p = p->parentObject) {
        // A plain sum that is not wrapped: 270 under 180 gives 450.
        r += p->rotation;
    }
    return r;
}

void SceneObject::setWorldRotation(float degrees) {
    rotation = parentObject ? degrees - parentObject->worldRotation() : degrees;
}

Vec3 SceneObject::lossyScale() const {
    Vec3 s = scale;
    for (const SceneObject* p = parentObject; p; p = p->parentObject) {
        s = {s.x * p->scale.x, s.y * p->scale.y, s.z * p->scale.z};
    }
    return s;
}

void SceneObject::setWorldScale(Vec3 value) {
    if (!parentObject) {
        scale = value;
        return;
    }
    const Vec3 p = parentObject->lossyScale();
    // A zero parent scale cannot be undone, so that axis keeps the requested value undivided.
    auto divide = [](float a, float b) { return b != 0 ? a / b : a; };
    scale = {divide(value.x, p.x), divide(value.y, p.y), divide(value.z, p.z)};
}

void SceneObject::attach(std::unique_ptr<Component> component) {
    component->owner = this;
    // A component added to a dying object starts out dying as well, so it does not enter the live
    // list.
    component->destroying = destroying;
    componentList.push_back(std::move(component));
    home->sceneChanged();
}

bool SceneObject::sendMessage(std::string_view name, const Value& arg) {
    // Refs are gathered first because a call may add or remove components, which would upset a
    // loop over componentList itself.
    std::vector<Ref<Component>> receivers;
    for (auto& c : componentList) {
        receivers.emplace_back(c.get());
    }
    bool answered = false;
    for (auto& r : receivers) {
        if (Component* c = r.get(); c && !c->isDestroying()) {
            // The call stands left of the ||, so later components still get the message after one
            // has answered.
            answered = c->call(name, arg) || answered;
        }
    }
    return answered;
}

} // namespace engine

/*
 * Keeps a component's enabled and destroying flags and tells the world when they change. destroy()
 * only marks the component and hands it to the world as pending; a second call returns early, so
 * it is handed over once.
 */
#include "engine/core/Component.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

World& Component::world() const {
    return owner->world();
}

void Component::setEnabled(bool value) {
    if (isEnabled != value) {
        isEnabled = value;
        // Without an owner there is no world to tell, and only the flag changes.
        if (owner) {
            owner->world().sceneChanged();
        }
    }
}

bool Component::isLive() const {
    return isEnabled && !destroying && owner && !owner->isDestroying() && owner->activeInHierarchy();
}

void Component::destroy() {
    if (destroying) {
        return;
    }
    destroying = true;
    owner->world().sceneChanged();
    owner->world().markPending(*this);
}

bool Component::call(std::string_view, const Value&) {
    return false;
}

} // namespace engine

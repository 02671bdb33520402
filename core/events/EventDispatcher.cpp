/*
 * Drops the listeners both on an explicit Dispose and when the component's onDestroy runs.
 */
#include "core/events/EventDispatcher.h"

#include "engine/core/SceneObject.h"

namespace Corvel::Core::Events {

void EventDispatcher::Dispose() {
    clearEvents();
    sceneObject().destroy();
}

void EventDispatcher::onDestroy() {
    clearEvents();
}

} // namespace Corvel::Core::Events

#pragma once
#include "core/events/DispatcherOf.h"
#include "engine/core/Component.h"

namespace Corvel::Core::Events {

// A dispatcher that is a component of one scene object and lives as long as it. Adding an
// equal handler twice logs "has ===========Listen=" (or "...DataListen=") plus the name.
class EventDispatcher : public DispatcherOf<engine::Component> {
  public:
    EventDispatcher() : DispatcherOf(ListenerRegistry::Duplicates::Refuse) {}

    // Clears all listeners, then destroys the scene object.
    virtual void Dispose();

    void onDestroy() override;
};

} // namespace Corvel::Core::Events

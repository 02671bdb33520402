#pragma once
#include "core/events/DispatcherOf.h"

namespace Corvel::Core::Events {

struct PlainObject {};

// A dispatcher that is a plain object, not attached to a scene object. It registers an equal
// handler again (it then runs twice) and logs nothing.
class EventDispatcherBase : public DispatcherOf<PlainObject> {
  public:
    EventDispatcherBase() : DispatcherOf(ListenerRegistry::Duplicates::Allow) {}

    // Call when the object is discarded: drops every listener.
    virtual void Dispose() { clearEvents(); }
};

} // namespace Corvel::Core::Events

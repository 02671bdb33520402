#pragma once
#include "core/events/Event.h"
#include "core/events/EventHandlerFunction.h"

#include <string_view>

namespace Corvel::Core::Events {

// Anything that sends named events. Names are turned into ids (eventId); listeners are found
// by id alone, so the name and id forms of one event reach the same listeners.
class IDispatcher {
  public:
    virtual ~IDispatcher() = default;

    virtual void addEventListener(std::string_view eventName, EventHandlerFunction handler) = 0;
    virtual void addEventListener(EventId eventID, EventHandlerFunction handler) = 0;
    virtual void addEventListener(std::string_view eventName, DataEventHandlerFunction handler) = 0;
    virtual void addEventListener(EventId eventID, DataEventHandlerFunction handler) = 0;
    virtual void removeEventListener(std::string_view eventName, const EventHandlerFunction& handler) = 0;
    virtual void removeEventListener(EventId eventID, const EventHandlerFunction& handler) = 0;
    virtual void removeEventListener(std::string_view eventName, const DataEventHandlerFunction& handler) = 0;
    virtual void removeEventListener(EventId eventID, const DataEventHandlerFunction& handler) = 0;
    virtual void dispatchEvent(EventId eventID) = 0;
    virtual void dispatchEvent(EventId eventID, const engine::Value& data) = 0;
    virtual void dispatchEvent(std::string_view eventName) = 0;
    virtual void dispatchEvent(std::string_view eventName, const engine::Value& data) = 0;
    virtual void dispatch(EventId eventID) = 0;
    virtual void dispatch(EventId eventID, const engine::Value& data) = 0;
    virtual void dispatch(std::string_view eventName) = 0;
    virtual void dispatch(std::string_view eventName, const engine::Value& data) = 0;
    virtual void clearEvents() = 0;
};

} // namespace Corvel::Core::Events

/*
 * Adapts the name and id forms of the dispatcher interface to one ListenerRegistry keyed by id.
 * Names are hashed with eventId on the way in, so a listener added by name can be removed or
 * reached by its id. Every dispatch form ends in send, which builds the Event record and passes it
 * to the registry. Handlers with and without an event argument are registered through separate
 * overloads.
 */
#pragma once
#include "core/events/IDispatcher.h"
#include "core/events/ListenerRegistry.h"

#include <string>
#include <utility>

namespace Corvel::Core::Events {

// Implements every dispatcher operation over a ListenerRegistry, on top of `Root`: an engine
// component for EventDispatcher, a plain object for EventDispatcherBase.
template <class Root> class DispatcherOf : public Root, public IDispatcher {
  public:
    void addEventListener(std::string_view eventName, EventHandlerFunction handler) override {
        // The name is passed along only for the duplicate log; two names with the same hash would
        // share listeners.
        listeners.add(eventId(eventName), eventName, std::move(handler));
    }
    void addEventListener(EventId eventID, EventHandlerFunction handler) override {
        // No name is known here, so the log shows the id in decimal.
        listeners.add(eventID, std::to_string(eventID), std::move(handler));
    }
    void addEventListener(std::string_view eventName, DataEventHandlerFunction handler) override {
        listeners.add(eventId(eventName), eventName, std::move(handler));
    }
    void addEventListener(EventId eventID, DataEventHandlerFunction handler) override {
        listeners.add(eventID, std::to_string(eventID), std::move(handler));
    }
    void removeEventListener(std::string_view eventName, const EventHandlerFunction& handler) override {
        // Removal compares owner and function, so the caller may pass a freshly bound handler but
        // must use the same handler type as when adding.
        listeners.remove(eventId(eventName), handler);
    }
    void removeEventListener(EventId eventID, const EventHandlerFunction& handler) override {
        listeners.remove(eventID, handler);
    }
    void removeEventListener(std::string_view eventName, const DataEventHandlerFunction& handler) override {
        listeners.remove(eventId(eventName), handler);
    }
    void removeEventListener(EventId eventID, const DataEventHandlerFunction& handler) override {
        listeners.remove(eventID, handler);
    }
    // An event sent by id carries an empty name, even if its listeners were added by name; such
    // handlers should tell events apart by id.
    void dispatchEvent(EventId eventID) override { send(eventID, {}, engine::Value{}); }
    void dispatchEvent(EventId eventID, const engine::Value& data) override { send(eventID, {}, data); }
    void dispatchEvent(std::string_view eventName) override {
        send(eventId(eventName), std::string(eventName), engine::Value{});
    }
    void dispatchEvent(std::string_view eventName, const engine::Value& data) override {
        send(eventId(eventName), std::string(eventName), data);
    }
    // The dispatch forms go through the virtual dispatchEvent, so an override of that method
    // affects both.
    void dispatch(EventId eventID) override { dispatchEvent(eventID); }
    void dispatch(EventId eventID, const engine::Value& data) override { dispatchEvent(eventID, data); }
    void dispatch(std::string_view eventName) override { dispatchEvent(eventName); }
    void dispatch(std::string_view eventName, const engine::Value& data) override {
        dispatchEvent(eventName, data);
    }
    void clearEvents() override { listeners.clear(); }

  protected:
    // The derived class chooses whether an equal handler is refused or registered again.
    explicit DispatcherOf(ListenerRegistry::Duplicates duplicates) : listeners(duplicates) {}

  private:
    void send(EventId id, std::string name, const engine::Value& data) {
        // The record lives on the stack for this one dispatch, so a handler must not keep a
        // reference or pointer to it afterwards.
        Event event(id, std::move(name), data, this);
        listeners.dispatch(event);
    }

    ListenerRegistry listeners;
};

} // namespace Corvel::Core::Events

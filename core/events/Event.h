#pragma once
#include "engine/core/Value.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Corvel::Core::Events {

class IDispatcher;

using EventId = std::int32_t;

// FNV-1a over the name's bytes: deterministic, and ids are never stored or sent anywhere.
constexpr EventId eventId(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    for (char c : name) {
        hash ^= static_cast<std::uint8_t>(c);
        hash *= 16777619u;
    }
    return static_cast<EventId>(hash);
}

// One record per dispatch: what was sent, by whom, and how far it may still propagate.
class Event {
  public:
    static constexpr std::string_view ENTER_FRAME = "enterframe";
    static constexpr std::string_view ADDED_TO_STAGE = "addedToStage";
    static constexpr std::string_view REMOVED_FROM_STAGE = "removedFromStage";
    static constexpr std::string_view REMOVED = "removed";
    static constexpr std::string_view FLY_SCORE_END = "flyscoreend";
    static constexpr std::string_view POP_SCORE_END = "popscoreend";

    Event(EventId id, std::string name, engine::Value data, IDispatcher* dispatcher);

    EventId id() const { return _id; }
    // Empty when the event was dispatched by id.
    const std::string& name() const { return _name; }
    const engine::Value& data() const { return _data; }
    IDispatcher* target() const { return _dispatcher; }
    IDispatcher* dispatcher() const { return _dispatcher; }
    bool isStoped() const { return _isStoped; }
    bool isLocked() const { return _isLocked; }
    const void* currentTarget() const { return _currentTarget; }

    // From now on only handlers of the owner that stopped the event still run.
    void stopPropagation();
    // No further handler runs.
    void stopImmediatePropagation();
    // The delivery test run before each handler, with the handler's owner.
    bool canBeDisptached(const void* owner);

    // Owner of the handler most recently called for this event.
    const void* _currentTarget = nullptr;

  private:
    EventId _id;
    std::string _name;
    engine::Value _data;
    IDispatcher* _dispatcher;
    bool _isStoped = false;
    bool _isLocked = false;
};

} // namespace Corvel::Core::Events

/*
 * Holds one dispatch's data and decides, handler by handler, whether delivery may go on.
 */
#include "core/events/Event.h"

#include <utility>

namespace Corvel::Core::Events {

Event::Event(EventId id, std::string name, engine::Value data, IDispatcher* dispatcher)
    : _id(id), _name(std::move(name)), _data(std::move(data)), _dispatcher(dispatcher) {}

void Event::stopPropagation() {
    _isStoped = true;
}

void Event::stopImmediatePropagation() {
    _isStoped = true;
    _isLocked = true;
}

bool Event::canBeDisptached(const void* owner) {
    if (_isLocked) {
        return false;
    }
    // _currentTarget no longer changes once stopped, so it still names the owner that was running.
    // Free functions share the null owner and therefore count as one.
    if (_isStoped) {
        return owner == _currentTarget;
    }
    _currentTarget = owner;
    return true;
}

} // namespace Corvel::Core::Events

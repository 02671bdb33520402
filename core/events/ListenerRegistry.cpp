/*
 * Stores handlers per event id in two maps, one for plain handlers and one for those taking the
 * Event, and calls them in the order they were added. The public methods pick the map; the
 * templates above them do the work for both. The duplicate policy matters only when adding.
 */
#include "core/events/ListenerRegistry.h"

#include "engine/Log.h"

#include <algorithm>
#include <string>

namespace Corvel::Core::Events {

namespace {

template <class Handler>
void addTo(std::map<EventId, std::vector<Handler>>& lists, EventId id, Handler handler, bool refuseDuplicate,
           std::string_view duplicatePrefix, std::string_view nameForLog) {
    auto it = lists.find(id);
    if (it == lists.end()) {
        // The first handler for an id has nothing to duplicate, so no comparison is needed.
        lists[id].push_back(std::move(handler));
        return;
    }
    if (refuseDuplicate && std::find(it->second.begin(), it->second.end(), handler) != it->second.end()) {
        engine::Log::write(std::string(duplicatePrefix) + std::string(nameForLog));
        return;
    }
    it->second.push_back(std::move(handler));
}

template <class Handler>
void removeFrom(std::map<EventId, std::vector<Handler>>& lists, EventId id, const Handler& handler) {
    auto it = lists.find(id);
    if (it == lists.end()) {
        return;
    }
    auto& list = it->second;
    // Removes only the first match: where duplicates are allowed, a handler added twice needs two
    // removals.
    if (auto found = std::find(list.begin(), list.end(), handler); found != list.end()) {
        list.erase(found);
    }
    if (list.empty()) {
        // Empty lists are dropped, so an id stays in the map only while it has handlers.
        lists.erase(it);
    }
}

// Walks a copy, so handlers removed meanwhile still run and handlers added meanwhile wait for
// the next dispatch; owners torn down since they registered are skipped.
template <class Handler, class Invoke>
void walk(const std::map<EventId, std::vector<Handler>>& lists, Event& event, Invoke invoke) {
    auto it = lists.find(event.id());
    if (it == lists.end()) {
        return;
    }
    // A handler may add or remove listeners for this same id, which can reallocate the vector or
    // erase its map entry; iterating over the stored list would then use invalid iterators.
    const std::vector<Handler> snapshot = it->second;
    for (const Handler& handler : snapshot) {
        // Liveness is tested at each handler's turn, so an owner torn down by an earlier handler
        // is skipped. It comes first because canBeDisptached records the owner as current target.
        if (handler.alive() && event.canBeDisptached(handler.owner().address())) {
            invoke(handler);
        }
    }
}

} // namespace

void ListenerRegistry::add(EventId id, std::string_view nameForLog, EventHandlerFunction handler) {
    addTo(listners, id, std::move(handler), policy == Duplicates::Refuse,
          "has ===========Listen=", nameForLog);
}

void ListenerRegistry::add(EventId id, std::string_view nameForLog, DataEventHandlerFunction handler) {
    addTo(dataListners, id, std::move(handler), policy == Duplicates::Refuse,
          "has ===========DataListen=", nameForLog);
}

void ListenerRegistry::remove(EventId id, const EventHandlerFunction& handler) {
    removeFrom(listners, id, handler);
}

void ListenerRegistry::remove(EventId id, const DataEventHandlerFunction& handler) {
    removeFrom(dataListners, id, handler);
}

void ListenerRegistry::dispatch(Event& event) const {
    // Data handlers run first, whatever the order of registration, and they alone receive the
    // Event and can stop it. After stopPropagation, only plain handlers of the same owner still
    // run; after stopImmediatePropagation, none do. The plain list is looked up after this walk,
    // so changes made by data handlers already apply to it.
    walk(dataListners, event, [&event](const DataEventHandlerFunction& handler) { handler(event); });
    walk(listners, event, [](const EventHandlerFunction& handler) { handler(); });
}

void ListenerRegistry::clear() {
    listners.clear();
    dataListners.clear();
}

} // namespace Corvel::Core::Events

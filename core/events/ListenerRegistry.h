#pragma once
#include "core/events/Event.h"
#include "core/events/EventHandlerFunction.h"

#include <map>
#include <string_view>
#include <vector>

namespace Corvel::Core::Events {

// The listener lists of one dispatcher and the dispatch walk over them.
class ListenerRegistry {
  public:
    // Component dispatchers refuse (and log) a second registration of an equal handler; plain
    // dispatchers register it again.
    enum class Duplicates { Refuse, Allow };

    explicit ListenerRegistry(Duplicates duplicates) : policy(duplicates) {}

    // `nameForLog` is what the duplicate log line shows: the name, or the id in decimal.
    void add(EventId id, std::string_view nameForLog, EventHandlerFunction handler);
    void add(EventId id, std::string_view nameForLog, DataEventHandlerFunction handler);
    void remove(EventId id, const EventHandlerFunction& handler);
    void remove(EventId id, const DataEventHandlerFunction& handler);
    // Data listeners first, then plain listeners, each list copied just before it is walked.
    void dispatch(Event& event) const;
    void clear();

  private:
    Duplicates policy;
    std::map<EventId, std::vector<EventHandlerFunction>> listners;
    std::map<EventId, std::vector<DataEventHandlerFunction>> dataListners;
};

} // namespace Corvel::Core::Events

/*
 * Keeps process-wide byte totals per use, with the highest value each has reached. A share reports
 * its size through change() when it is made, resized, copied or destroyed, so the totals follow
 * object lifetimes. The atomics are relaxed: they order no other memory.
 */
#include "engine/MemoryTally.h"

namespace engine {

std::array<MemoryTally::Counter, static_cast<std::size_t>(MemoryUse::Count)>& MemoryTally::counters() {
    static std::array<Counter, static_cast<std::size_t>(MemoryUse::Count)> all;
    return all;
}

std::size_t MemoryTally::now(MemoryUse use) {
    return counters()[static_cast<std::size_t>(use)].now.load(std::memory_order_relaxed);
}

std::size_t MemoryTally::peak(MemoryUse use) {
    return counters()[static_cast<std::size_t>(use)].peak.load(std::memory_order_relaxed);
}

void MemoryTally::change(MemoryUse use, std::size_t from, std::size_t to) {
    Counter& counter = counters()[static_cast<std::size_t>(use)];
    // Unsigned wrap-around makes a shrink work: going from 100 to 40 adds -60 in modular
    // arithmetic.
    const std::size_t after = counter.now.fetch_add(to - from, std::memory_order_relaxed) + (to - from);
    std::size_t highest = counter.peak.load(std::memory_order_relaxed);
    // A failed exchange reloads `highest`, so the loop ends once another thread's peak is at least
    // `after`.
    while (after > highest &&
           !counter.peak.compare_exchange_weak(highest, after, std::memory_order_relaxed)) {
    }
}

MemoryTally::Share::Share(MemoryUse counted, std::size_t bytes) : use(counted) {
    set(bytes);
}

MemoryTally::Share::~Share() {
    set(0);
}

MemoryTally::Share::Share(const Share& other) : Share(other.use, other.held) {}

MemoryTally::Share& MemoryTally::Share::operator=(const Share& other) {
    if (this != &other) {
        set(0);
        // The old bytes must have left the old use before it is replaced.
        use = other.use;
        set(other.held);
    }
    return *this;
}

void MemoryTally::Share::set(std::size_t bytes) {
    change(use, held, bytes);
    held = bytes;
}

} // namespace engine

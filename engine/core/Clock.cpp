/*
 * Accumulates scaled engine time from real or fixed steps, and separately supplies the local date,
 * pinned or from the system.
 */
#include "engine/core/Clock.h"

#include <ctime>

namespace engine {

void Clock::useVirtual(double stepSeconds) {
    virtualStep = stepSeconds;
}

void Clock::useReal() {
    virtualStep.reset();
    // Without a fresh baseline, the next advance would count the whole virtual stretch as one
    // frame.
    lastReal = std::chrono::steady_clock::now();
}

void Clock::advance() {
    double passed = virtualStep.value_or(0);
    if (!virtualStep) {
        const auto now = std::chrono::steady_clock::now();
        passed = std::chrono::duration<double>(now - lastReal).count();
        lastReal = now;
    }
    // A 0.02 s step at rate 2 adds 0.04 s.
    delta = passed * rate;
    seconds += delta;
}

namespace {
std::optional<LocalDateTime> pinned;
}

LocalDateTime Calendar::now() {
    if (pinned) {
        return *pinned;
    }
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    // Years count from 1900, months and year days from 0.
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,     tm.tm_hour,
            tm.tm_min,         tm.tm_sec,     tm.tm_yday + 1, tm.tm_wday};
}

void Calendar::pin(std::optional<LocalDateTime> fixed) {
    pinned = fixed;
}

} // namespace engine

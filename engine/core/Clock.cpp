/*
 * Moves engine time on by a fixed step or by reading the steady clock, and gives the local date
 * and time unless a pinned value replaces it.
 */
#include "engine/core/Clock.h"

#include <ctime>

namespace engine {

void Clock::useVirtual(double stepSeconds) {
    virtualStep = stepSeconds;
}

void Clock::useReal() {
    virtualStep.reset();
    // Backdates the start by the time already counted, so the clock carries on without a jump:
    // after 5 virtual seconds the start lies 5 seconds in the past.
    realStart =
        std::chrono::steady_clock::now() - std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                               std::chrono::duration<double>(seconds));
}

void Clock::advance() {
    double next;
    if (virtualStep) {
        next = seconds + *virtualStep;
    } else {
        next = std::chrono::duration<double>(std::chrono::steady_clock::now() - realStart).count();
    }
    delta = next - seconds;
    seconds = next;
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
    // std::tm counts years from 1900, and months and days of the year from 0.
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,     tm.tm_hour,
            tm.tm_min,         tm.tm_sec,     tm.tm_yday + 1, tm.tm_wday};
}

void Calendar::pin(std::optional<LocalDateTime> fixed) {
    pinned = fixed;
}

} // namespace engine

/*
 * Routes static buzz calls through one unowned, process-wide pointer; a destroyed object clears it
 * only while still installed, so a replacement survives.
 */
#include "engine/haptics/Haptics.h"

namespace engine {

namespace {
Haptics* current = nullptr;
}

Haptics::~Haptics() {
    if (current == this) {
        current = nullptr;
    }
}

void Haptics::install(Haptics* haptics) {
    current = haptics;
}

Haptics* Haptics::installed() {
    return current;
}

void Haptics::buzz(std::chrono::milliseconds length) {
    if (current) {
        current->vibrate(length);
    }
}

} // namespace engine

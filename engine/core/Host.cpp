/*
 * Holds the connected activity in one process-wide pointer, null until one is set.
 */
#include "engine/core/Host.h"

namespace engine {
namespace {
HostActivity* current = nullptr;
}

HostActivity* Host::activity() {
    return current;
}
void Host::setActivity(HostActivity* activity) {
    current = activity;
}

} // namespace engine

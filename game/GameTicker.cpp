#include "game/GameTicker.h"

#include "core/events/Event.h"
#include "engine/core/World.h"

namespace game {

namespace {

// Frame times are sums of steps; a tick due at the same moment as a frame belongs to it.
constexpr double Tolerance = 1e-6;

} // namespace

void GameTicker::onUpdate() {
    if (!isFrameRunning()) {
        nextTick.reset();
        return;
    }
    const double now = world().clock().now();
    const double interval = 1.0 / static_cast<double>(framerate());
    // The first tick comes one interval after the start, as with every frame event.
    if (!nextTick) {
        nextTick = now + interval;
        return;
    }
    for (int sent = 0; sent < MaxTicksPerFrame && isFrameRunning() && now + Tolerance >= *nextTick; ++sent) {
        *nextTick += interval;
        dispatchEvent(Corvel::Core::Events::Event::ENTER_FRAME);
    }
    if (nextTick && now + Tolerance >= *nextTick) {
        nextTick = now + interval;
    }
}

} // namespace game

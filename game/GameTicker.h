#pragma once
#include "core/display/DisplayObject.h"

#include <optional>

namespace game {

// The source of the game tick. The meter's drain and the time bonus are scored per tick, so
// unlike the throttled frame events of other display objects this one sends exactly
// `framerate` events per second of game time whatever the display's rate: a frame that
// spans several intervals sends one event for each, up to MaxTicksPerFrame.
class GameTicker : public Corvel::Core::Display::DisplayObject {
  public:
    // Enough for displays down to a few frames a second; time beyond it (a stalled frame) is
    // dropped rather than played back in a burst.
    static constexpr int MaxTicksPerFrame = 4;

    void onUpdate() override;

  private:
    std::optional<double> nextTick;
};

} // namespace game

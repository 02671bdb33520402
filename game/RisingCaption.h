#pragma once
#include "core/display/DisplayObjectContainer.h"
#include "game/Lettering.h"

#include <string>

namespace game {

// A line of the game's lettering that rises and fades, then goes: the points of a group, a
// combo. It moves on every drawn frame, not on the throttled frame events.
class RisingCaption : public Corvel::Core::Display::DisplayObjectContainer {
  public:
    struct Motion {
        float rise = 46; // pixels upwards over its life
        float seconds = 0.9f;
        float scale = 1;
    };

    // Lays the text out in the display face around the caption's position and starts it.
    void start(const std::string& text, const Motion& motion);
    void onLateUpdate() override;

  private:
    Motion motion;
    Lettering lettering;
    float shownAlpha = 1;
    double born = 0;
    float startY = 0;
    bool running = false;
};

} // namespace game

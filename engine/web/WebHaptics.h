#pragma once
#include "engine/haptics/Haptics.h"

namespace engine {

// The browser's vibration (navigator.vibrate), where it has one: phones with Chromium or
// Firefox; Safari and computers have none, and a buzz there does nothing.
class WebHaptics : public Haptics {
  protected:
    void vibrate(std::chrono::milliseconds length) override;
};

} // namespace engine

#include "game/RisingCaption.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

#include <algorithm>

namespace game {

namespace {

// Above the cells, the bursts and the blasts.
constexpr int CaptionOrder = 9;
// Full strength for the first half of its life, then it fades out.
constexpr float FadeFrom = 0.5f;

} // namespace

void RisingCaption::start(const std::string& text, const Motion& chosen) {
    motion = chosen;
    lettering = Lettering::write(*this, text, motion.scale, CaptionOrder);
    born = world().clock().now();
    startY = y();
    running = true;
}

void RisingCaption::onLateUpdate() {
    if (!running || deleted()) {
        return;
    }
    const float t = std::min(1.0f, static_cast<float>(world().clock().now() - born) / motion.seconds);
    // Quick at first, settling at the top.
    const float eased = 1 - (1 - t) * (1 - t);
    setY(startY - motion.rise * eased);
    // Tinting walks the caption's glyphs: only while it fades.
    if (const float faded = t < FadeFrom ? 1 : 1 - (t - FadeFrom) / (1 - FadeFrom); faded != shownAlpha) {
        shownAlpha = faded;
        lettering.setAlpha(faded);
    }
    if (t >= 1) {
        running = false;
        Dispose();
    }
}

} // namespace game

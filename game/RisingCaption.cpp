#include "game/RisingCaption.h"

#include "core/display/Stage.h"
#include "core/fonts/ImageText.h"
#include "core/utils/ParamTable.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

#include <algorithm>

namespace game {

using Corvel::Core::Fonts::ImageText;

namespace {

// Above the cells, the bursts and the blasts.
constexpr int CaptionOrder = 9;
// Full strength for the first half of its life, then it fades out.
constexpr float FadeFrom = 0.5f;

} // namespace

void RisingCaption::start(const std::string& text, const Motion& chosen) {
    motion = chosen;
    Corvel::Core::Display::Stage* stageNow = stage() ? stage() : Corvel::Core::Display::Stage::current();
    if (stageNow) {
        stageNow->addCaption(this, "font1", text,
                             Corvel::Core::Utils::paramTable({{"offY", -12.0f},
                                                              {"fontWidth", 17.0f},
                                                              {"sortLayer", "GroundLayer"},
                                                              {"sortId", CaptionOrder},
                                                              {"scale", motion.scale},
                                                              {"align", ImageText::alignCenter}}));
    }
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
    if (const float faded = t < FadeFrom ? 1 : 1 - (t - FadeFrom) / (1 - FadeFrom); faded != alpha()) {
        setAlpha(faded);
    }
    if (t >= 1) {
        running = false;
        Dispose();
    }
}

} // namespace game

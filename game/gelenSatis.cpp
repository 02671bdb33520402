#include "game/gelenSatis.h"

#include "engine/Log.h"
#include "engine/core/World.h"

#include <string>

namespace game {

void gelenSatis::gotoAndStop(std::int32_t value) {
    if (value < 1 || value > static_cast<std::int32_t>(Gelens_link.size())) {
        engine::Log::write("gelenSatis: no face for frame " + std::to_string(value));
        return;
    }
    // The face already shown stays: cloning it again would change nothing on screen.
    if (value == frame && GelensObject) {
        return;
    }
    frame = value;
    if (auto* old = GelensObject.get()) {
        removeChild(old, true);
    }
    auto& face = Gelens_link[static_cast<std::size_t>(value - 1)].instantiate(world());
    addChild(&face, true);
    face.SetFlashPostion(0, 0);
    GelensObject = &face;
}

} // namespace game

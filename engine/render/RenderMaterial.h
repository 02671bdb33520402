#pragma once
#include "engine/core/Renderer.h"

namespace engine {

// The material a renderer draws with: its first one, or a white untextured default.
inline const Material& materialOf(const Renderer& renderer) {
    static const Material plain{};
    return renderer.materials().empty() ? plain : renderer.materials().front();
}

} // namespace engine

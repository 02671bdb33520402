/*
 * Multiplies a material's colours into one tint, and gives a renderer without materials a default
 * one when its main material is asked for.
 */
#include "engine/core/Renderer.h"

namespace engine {

Color Material::tint() const {
    Color c = mainColor;
    for (auto& [name, value] : colorProperties) {
        c = c * value;
    }
    return c;
}

Material& Renderer::mainMaterial() {
    if (materialList.empty()) {
        materialList.emplace_back();
    }
    return materialList.front();
}

} // namespace engine

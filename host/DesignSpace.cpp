/*
 * Converts points between the design stage, the screen and the world, scaling each axis on its own
 * and flipping y.
 */
#include "host/DesignSpace.h"

#include "engine/core/Camera.h"
#include "engine/core/World.h"

namespace orbtangle {

// On a 960 × 1600 screen, design (120, 200) gives x = 240 and y = (800 - 200) * 2 = 1200.
engine::Vec2 designToScreen(const engine::World& world, engine::Vec2 design) {
    const engine::Vec2 screen = world.screenSize();
    return {design.x * screen.x / DesignWidth, (DesignHeight - design.y) * screen.y / DesignHeight};
}

engine::Vec2 screenToDesign(const engine::World& world, engine::Vec2 screen) {
    const engine::Vec2 size = world.screenSize();
    return {screen.x * DesignWidth / size.x, DesignHeight - screen.y * DesignHeight / size.y};
}

engine::Vec2 worldToDesign(const engine::World& world, engine::Vec2 point) {
    const engine::Camera* camera = world.mainCamera();
    return camera ? screenToDesign(world, camera->worldToScreen(point)) : engine::Vec2{};
}

} // namespace orbtangle

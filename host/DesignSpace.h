#pragma once
#include "engine/core/Math.h"

namespace engine {
class World;
}

namespace orbtangle {

// The game is laid out on a 480 × 800 design stage (origin top left, y down); the world's pointer
// takes screen pixels of the design area (origin bottom left, y up).
inline constexpr float DesignWidth = 480;
inline constexpr float DesignHeight = 800;

engine::Vec2 designToScreen(const engine::World& world, engine::Vec2 design);
engine::Vec2 screenToDesign(const engine::World& world, engine::Vec2 screen);
// Where a world point shows on the design stage, through the main camera (the origin without one).
engine::Vec2 worldToDesign(const engine::World& world, engine::Vec2 point);

} // namespace orbtangle

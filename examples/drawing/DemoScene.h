#pragma once

namespace engine {
class World;
}

namespace orbtangle {

// Stands in for the game until it exists: every drawing facility of the engine at work on the
// 480 × 800 design (sorting layers and orders, tints, a sprite sheet, masks inside and outside,
// tweens, a rotating sprite, a line, a filled polygon, a post-render frame, a pressable bubble).
void buildDemoScene(engine::World& world);

} // namespace orbtangle

#pragma once
#include "engine/core/Math.h"

namespace engine {

class DrawList;
class World;

// Fills the draw list with the world's frame as the main camera sees it, mapped onto a target
// of the given size in pixels: every live renderer in tree order, clipped by its masks, sorted,
// then the post-render hooks. Without a camera the list stays empty.
void collectFrame(const World& world, DrawList& list, Vec2 targetSize);

// World units to target pixels (origin top left, y down) for a camera's view rectangle.
Affine2 viewToTarget(const Rect& view, Vec2 targetSize);

} // namespace engine

#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// A 2D box collider: pointer input and point queries find the object through it.
class BoxCollider2D : public Component {
  public:
    Vec2 offset{};
    Vec2 size{1, 1};

    // Whether a world point lies inside the box as transformed by its object (rotation included).
    bool containsWorldPoint(Vec2 point) const;
    // Axis-aligned world bounds of the transformed box.
    Rect worldBounds() const;
};

} // namespace engine

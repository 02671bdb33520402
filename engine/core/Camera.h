#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Orthographic camera looking down +z. Screen coordinates are pixels with the origin at the
// bottom left and y up; the whole screen shows the camera's view.
class Camera : public Component {
  public:
    // Half the visible height in world units.
    float orthographicSize = 4;
    // Width over height of the view; 0 follows the screen.
    float aspect = 0;
    Color background{0.05f, 0.05f, 0.1f, 1};

    float effectiveAspect() const;
    // The world rectangle the camera shows.
    Rect viewRect() const;
    Vec3 screenToWorld(Vec3 screen) const;
    Vec2 worldToScreen(Vec2 world) const;
};

} // namespace engine

#pragma once
#include "engine/core/Renderer.h"

#include <vector>

namespace engine {

// A polyline drawn as one strip of thin quads with mitred joints. Width and colour run from the
// first point to the last along the line's length; widths are world units and ignore the
// object's scale. The main material's texture, if any, is stretched along the line.
class LineRenderer : public Renderer {
  public:
    std::vector<Vec3> positions;
    // Points in world coordinates; otherwise in the object's local space.
    bool useWorldSpace = true;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor{};
    Color endColor{};

    // Grows with points at the origin, or drops points from the end.
    void setPositionCount(int count);
    int positionCount() const { return static_cast<int>(positions.size()); }
    void setPosition(int index, Vec3 point);
    void setWidth(float width) { startWidth = endWidth = width; }
    void setColor(Color color) { startColor = endColor = color; }

    void collect(DrawList& list) const override;
};

} // namespace engine

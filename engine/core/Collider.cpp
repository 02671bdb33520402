/*
 * Tests points against a box and measures its extent, moving between world and local space with
 * the object's matrix.
 */
#include "engine/core/Collider.h"

#include "engine/core/SceneObject.h"

#include <algorithm>

namespace engine {

bool BoxCollider2D::containsWorldPoint(Vec2 point) const {
    // In the object's local space the box is axis-aligned however the object is turned, so two
    // distance checks from its centre are enough. Points on the edge count as inside.
    const Vec2 local = sceneObject().worldMatrix().inverse().apply(point);
    return std::abs(local.x - offset.x) <= size.x * 0.5f && std::abs(local.y - offset.y) <= size.y * 0.5f;
}

Rect BoxCollider2D::worldBounds() const {
    const Affine2 m = sceneObject().worldMatrix();
    const Vec2 half = size * 0.5f;
    // Rotation can make any corner the outermost, so all four are measured: a unit box turned by
    // 45 degrees has bounds about 1.41 wide.
    const Vec2 corners[4] = {
        m.apply({offset.x - half.x, offset.y - half.y}), m.apply({offset.x + half.x, offset.y - half.y}),
        m.apply({offset.x - half.x, offset.y + half.y}), m.apply({offset.x + half.x, offset.y + half.y})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

} // namespace engine

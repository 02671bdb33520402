/*
 * Converts between screen pixels and world units by way of the view rectangle centred on the
 * camera's object. Both directions turn a point into a fraction of one rectangle and scale it by
 * the other.
 */
#include "engine/core/Camera.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

float Camera::effectiveAspect() const {
    if (aspect > 0) {
        return aspect;
    }
    const Vec2 screen = world().screenSize();
    return screen.y > 0 ? screen.x / screen.y : 1.0f;
}

Rect Camera::viewRect() const {
    const Vec3 p = sceneObject().worldPosition();
    const float halfH = orthographicSize;
    // With orthographicSize 4 on a 640 by 360 screen the aspect is about 1.78, so the view is 8
    // units high and about 14.2 wide.
    const float halfW = orthographicSize * effectiveAspect();
    return {p.x - halfW, p.y - halfH, halfW * 2, halfH * 2};
}

Vec3 Camera::screenToWorld(Vec3 screen) const {
    const Rect view = viewRect();
    const Vec2 size = world().screenSize();
    const float u = size.x > 0 ? screen.x / size.x : 0;
    const float v = size.y > 0 ? screen.y / size.y : 0;
    // screen.z is a distance from the camera's own depth, not a world z.
    return {view.x + u * view.width, view.y + v * view.height, sceneObject().worldPosition().z + screen.z};
}

Vec2 Camera::worldToScreen(Vec2 point) const {
    const Rect view = viewRect();
    const Vec2 size = world().screenSize();
    return {(point.x - view.x) / view.width * size.x, (point.y - view.y) / view.height * size.y};
}

} // namespace engine

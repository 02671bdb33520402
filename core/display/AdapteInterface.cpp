/*
 * Both shifts read the position, change it and write it back with z kept; bxNum is subtracted, so
 * x = 5 with a bxNum of 2 becomes 3.
 */
#include "core/display/AdapteInterface.h"

#include "engine/core/SceneObject.h"

namespace Corvel::Core::Display {

void AdapteInterface::MoveBy(engine::SceneObject& transform, float bxNum, float byNum) {
    const engine::Vec3 p = transform.worldPosition();
    transform.setWorldPosition({p.x - bxNum, p.y + byNum, p.z});
}

void AdapteInterface::MoveLocalBy(engine::SceneObject& transform, float bxNum, float byNum) {
    const engine::Vec3 p = transform.localPosition();
    transform.setLocalPosition({p.x - bxNum, p.y + byNum, p.z});
}

} // namespace Corvel::Core::Display

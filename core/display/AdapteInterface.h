#pragma once
#include "core/display/Sprite.h"

namespace engine {
class SceneObject;
}

namespace Corvel::Core::Display {

// Common base of pages, windows and the screen adaptation: an adaptation hook and two helpers
// that shift a transform, in engine units.
class AdapteInterface : public Sprite {
  public:
    bool Adapted() const { return _Adapted; }
    void setAdapted(bool value) { _Adapted = value; }

    virtual void Adaptation() {}

    // World position becomes (x - bxNum, y + byNum, z).
    static void MoveBy(engine::SceneObject& transform, float bxNum, float byNum);
    // The same on the local position.
    static void MoveLocalBy(engine::SceneObject& transform, float bxNum, float byNum);

  private:
    bool _Adapted = false;
};

} // namespace Corvel::Core::Display

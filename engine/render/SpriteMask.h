#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// A rectangular mask. Renderers that interact with masks and lie in the mask object's subtree
// are clipped to the rectangle (or, inverted, to everything outside it).
class SpriteMask : public Component {
  public:
    // World-unit size of the rectangle before the object's scale.
    Vec2 size{1, 1};
    // Which point of the rectangle sits at the object's origin: (0.5, 0.5) is the centre,
    // (0, 1) the top left.
    Vec2 pivot{0.5f, 0.5f};
    bool inverted = false;

    const SpriteMask* asSpriteMask() const final { return this; }
};

} // namespace engine

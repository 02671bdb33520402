#pragma once
#include "engine/core/Renderer.h"

#include <memory>
#include <optional>

namespace engine {

// A textured rectangle: the main material's texture, or the part of it that the main texture
// offset and scale pick (texture coordinates, origin top left: a sheet of 2 × 5 frames shows its
// top-left frame at scale (0.2, 0.5) and offset (0, 0)). Tinted by the material's tint().
// Without a texture it is a plain rectangle of `size` in the tint colour.
class SpriteRenderer : public Renderer {
  public:
    // Texture pixels per world unit: a 64-pixel wide image is 0.64 units wide at scale 1.
    float pixelsPerUnit = 100;
    // World size before the object's scale; unset, the picked texture region sets it.
    std::optional<Vec2> size;
    // Which point of the rectangle sits at the object's origin: (0.5, 0.5) the centre, (0, 1)
    // the top left.
    Vec2 pivot{0.5f, 0.5f};
    // Mirror the picture inside its rectangle.
    bool flipX = false;
    bool flipY = false;

    void setTexture(std::shared_ptr<Texture> texture);
    // World size before the object's scale; zero when there is nothing to draw.
    Vec2 drawnSize() const;

    void collect(DrawList& list) const override;
};

} // namespace engine

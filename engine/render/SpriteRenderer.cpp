/*
 * Turns a sprite into a single quad for a draw list, without reading the texture's pixels. The
 * size comes first, set outright or worked out from the picked part of the texture, then the pivot
 * places the rectangle around the origin and the list's transform moves its corners.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/render/DrawList.h"
#include "engine/render/RenderMaterial.h"
#include "engine/render/Texture.h"

#include <cmath>
#include <utility>

namespace engine {

void SpriteRenderer::setTexture(std::shared_ptr<Texture> texture) {
    mainMaterial().mainTexture = std::move(texture);
}

Vec2 SpriteRenderer::drawnSize() const {
    if (size) {
        return *size;
    }
    const Material& material = materialOf(*this);
    const Texture* texture = material.mainTexture.get();
    // Without a texture there is nothing to measure, and the second test keeps the division below
    // from dividing by zero.
    if (!texture || pixelsPerUnit <= 0) {
        return {};
    }
    // A 320 pixel wide sheet at texture scale 0.2 and 100 pixels per unit gives 320 * 0.2 / 100 =
    // 0.64. The absolute value keeps the size positive when a negative scale mirrors the picture.
    return {static_cast<float>(texture->width()) * std::abs(material.textureScale.x) / pixelsPerUnit,
            static_cast<float>(texture->height()) * std::abs(material.textureScale.y) / pixelsPerUnit};
}

void SpriteRenderer::collect(DrawList& list) const {
    const Material& material = materialOf(*this);
    const Vec2 extent = drawnSize();
    const Rgba8 color = Rgba8::from(material.tint());
    if (extent.x == 0 || extent.y == 0 || color.a == 0) {
        return;
    }
    // Pivot (0, 1) and extent (2, 1) give left 0, bottom -1, right 2 and top 0.
    const float left = -pivot.x * extent.x;
    const float bottom = -pivot.y * extent.y;
    const float right = left + extent.x;
    const float top = bottom + extent.y;
    const Affine2& m = list.localToTarget();
    const std::array<Vec2, 4> corners{m.apply({left, top}), m.apply({right, top}), m.apply({right, bottom}),
                                      m.apply({left, bottom})};

    float u0 = material.textureOffset.x, u1 = u0 + material.textureScale.x;
    float v0 = material.textureOffset.y, v1 = v0 + material.textureScale.y;
    // Swapping coordinates instead of corners mirrors the picture but leaves the rectangle in
    // place, whatever the pivot.
    if (flipX) {
        std::swap(u0, u1);
    }
    if (flipY) {
        std::swap(v0, v1);
    }
    // The coordinates follow the order of the corners: top left, top right, bottom right, bottom
    // left.
    list.addQuad(material.mainTexture.get(), corners,
                 {Vec2{u0, v0}, Vec2{u1, v0}, Vec2{u1, v1}, Vec2{u0, v1}}, color);
}

} // namespace engine

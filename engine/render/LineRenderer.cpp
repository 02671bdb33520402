/*
 * Builds a polyline as a strip with two vertices per point, one on each side. A first pass
 * measures the whole length; a second turns the distance travelled into the fraction that drives
 * width, colour and texture coordinate. Joints are computed in world units, and only the finished
 * edge points are mapped to target pixels.
 */
#include "engine/render/LineRenderer.h"

#include "engine/render/DrawList.h"
#include "engine/render/RenderMaterial.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// A sharp joint would spike far out; its miter is capped at this many half widths.
constexpr float MiterLimit = 4;

float length(Vec2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

// A zero vector comes back as zero, which jointOffset reads as having no direction on that side.
Vec2 normalized(Vec2 v) {
    const float l = length(v);
    return l > 0 ? v * (1.0f / l) : Vec2{};
}

Vec2 perpendicular(Vec2 v) {
    return {-v.y, v.x};
}

Color mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Offset from a point to one edge of the strip: along the bisector of the joint, scaled so
// the edges of both segments keep their width.
Vec2 jointOffset(Vec2 before, Vec2 after, float halfWidth) {
    // Line ends and repeated points lack a direction on one side; borrowing the other cuts the
    // strip square there.
    if (before == Vec2{}) {
        before = after;
    }
    if (after == Vec2{}) {
        after = before;
    }
    Vec2 tangent = normalized(before + after);
    // Segments that double straight back cancel out, so the incoming direction stands in for the
    // bisector.
    if (tangent == Vec2{}) {
        tangent = before;
    }
    const Vec2 normal = perpendicular(tangent);
    const Vec2 edge = perpendicular(before);
    // This is the cosine of half the turn: a 90 degree corner gives 0.707 and a stretch of 1.41.
    // Below 0.25 the miter limit takes over, and the small floor prevents a division by zero.
    const float cosine = normal.x * edge.x + normal.y * edge.y;
    const float stretch = std::min(1.0f / std::max(cosine, 1e-6f), MiterLimit);
    return normal * (halfWidth * stretch);
}

} // namespace

void LineRenderer::setPositionCount(int count) {
    positions.resize(static_cast<std::size_t>(std::max(count, 0)));
}

void LineRenderer::setPosition(int index, Vec3 point) {
    // An index outside the list is ignored; setting a point does not grow it.
    if (index >= 0 && index < positionCount()) {
        positions[static_cast<std::size_t>(index)] = point;
    }
}

void LineRenderer::collect(DrawList& list) const {
    const std::size_t n = positions.size();
    // Also protects the unsigned n - 1 below, which would wrap for an empty list.
    if (n < 2) {
        return;
    }
    const Material& material = materialOf(*this);
    const Color tint = material.tint();
    const Affine2& toWorld = list.localToWorld();
    auto worldPoint = [&](std::size_t i) {
        return useWorldSpace ? positions[i].xy() : toWorld.apply(positions[i].xy());
    };
    auto direction = [&](std::size_t segment) {
        return normalized(worldPoint(segment + 1) - worldPoint(segment));
    };

    float total = 0;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        total += length(worldPoint(i + 1) - worldPoint(i));
    }

    DrawList::Space space = list.addTriangles(material.mainTexture.get(), 2 * n, 6 * (n - 1));
    const Affine2& view = list.worldToTarget();
    float travelled = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2 p = worldPoint(i);
        if (i > 0) {
            travelled += length(p - worldPoint(i - 1));
        }
        // Points at distances 0, 1 and 4 get 0, 0.25 and 1. When all points coincide, the index is
        // used instead of dividing by zero.
        const float t = total > 0 ? travelled / total : static_cast<float>(i) / static_cast<float>(n - 1);
        const float halfWidth = 0.5f * (startWidth + (endWidth - startWidth) * t);
        const Vec2 before = i > 0 ? direction(i - 1) : Vec2{};
        const Vec2 after = i + 1 < n ? direction(i) : Vec2{};
        const Vec2 offset = jointOffset(before, after, halfWidth);
        const Rgba8 color = Rgba8::from(mix(startColor, endColor, t) * tint);
        const Vec2 left = view.apply(p + offset);
        const Vec2 right = view.apply(p - offset);
        space.vertices[2 * i] = {left.x, left.y, color, t, 0};
        space.vertices[2 * i + 1] = {right.x, right.y, color, t, 1};
    }
    for (std::size_t s = 0; s + 1 < n; ++s) {
        const int a = static_cast<int>(2 * s);
        // Neighbouring quads share the vertex pair at their joint, so no gap opens: segment 1 has
        // a = 2 and uses 2, 3, 5 and 2, 5, 4.
        const int quad[6] = {a, a + 1, a + 3, a, a + 3, a + 2};
        std::copy(std::begin(quad), std::end(quad),
                  space.indices.begin() + static_cast<std::ptrdiff_t>(6 * s));
    }
}

} // namespace engine

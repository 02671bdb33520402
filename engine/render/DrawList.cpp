/*
 * Gathers a frame's triangles into flat arrays of items, vertices and indices. After begin empties
 * them, each new item copies the clip and sort key of the context set last. Sorting moves only the
 * items, which find their vertices and indices by offset. The same code splits a clip into
 * drawable rectangles and turns immediate lines into quads.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>

namespace engine {

Rgba8 Rgba8::from(Color c) {
    auto byte = [](float v) {
        // Clamping comes before the cast so the result fits a byte: 1.2 gives 255, and 0.5 gives
        // 127.5, rounded to 128.
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

namespace {

// Rectangles that do not meet give a zero or negative side, so callers must test empty() before
// using the result.
PixelRect intersection(const PixelRect& a, const PixelRect& b) {
    const int left = std::max(a.x, b.x), top = std::max(a.y, b.y);
    const int right = std::min(a.x + a.width, b.x + b.width),
              bottom = std::min(a.y + a.height, b.y + b.height);
    return {left, top, right - left, bottom - top};
}

} // namespace

ClipRegions clipRegions(const Clip& clip, int targetWidth, int targetHeight) {
    const PixelRect whole{0, 0, targetWidth, targetHeight};
    const PixelRect& r = clip.rect;
    std::array<PixelRect, 4> candidates{};
    int count = 0;
    if (!clip.inverted) {
        candidates[count++] = r;
    } else {
        // The bands above and below take the full width, those beside only the rectangle's height,
        // so none overlap and nothing is drawn twice. In a 100x100 target, {20, 30, 40, 10} leaves
        // {0, 0, 100, 30}, {0, 40, 100, 60}, {0, 30, 20, 10} and {60, 30, 40, 10}.
        candidates[count++] = {0, 0, whole.width, r.y};
        candidates[count++] = {0, r.y + r.height, whole.width, whole.height - (r.y + r.height)};
        candidates[count++] = {0, r.y, r.x, r.height};
        candidates[count++] = {r.x + r.width, r.y, whole.width - (r.x + r.width), r.height};
    }
    ClipRegions regions;
    for (int i = 0; i < count; ++i) {
        const PixelRect visible = intersection(candidates[static_cast<std::size_t>(i)], whole);
        if (!visible.empty()) {
            regions.parts[static_cast<std::size_t>(regions.count++)] = visible;
        }
    }
    return regions;
}

void DrawList::begin(const Affine2& worldToTarget, Vec2 targetSize) {
    view = worldToTarget;
    target = targetSize;
    current = Context{{}, worldToTarget, {}, std::nullopt};
    itemList.clear();
    vertexList.clear();
    indexList.clear();
}

DrawList::Space DrawList::addTriangles(const Texture* texture, std::size_t vertexCount,
                                       std::size_t indexCount) {
    DrawItem item;
    item.texture = texture;
    item.firstVertex = static_cast<std::uint32_t>(vertexList.size());
    item.vertexCount = static_cast<std::uint32_t>(vertexCount);
    item.firstIndex = static_cast<std::uint32_t>(indexList.size());
    item.indexCount = static_cast<std::uint32_t>(indexCount);
    item.clip = current.clip;
    item.key = current.key;
    // Replaces the context's sequence with the insertion index. std::sort is not stable, so this
    // is what keeps items of equal layer, order and z in the order they were added.
    item.key.sequence = static_cast<std::uint32_t>(itemList.size());
    itemList.push_back(item);
    // Growing the vectors may move them, so spans from an earlier call must be filled before the
    // next item is added.
    vertexList.resize(vertexList.size() + vertexCount);
    indexList.resize(indexList.size() + indexCount);
    return {std::span(vertexList).subspan(item.firstVertex, vertexCount),
            std::span(indexList).subspan(item.firstIndex, indexCount)};
}

void DrawList::addQuad(const Texture* texture, const std::array<Vec2, 4>& corners,
                       const std::array<Vec2, 4>& uvs, Rgba8 color) {
    Space space = addTriangles(texture, 4, 6);
    for (std::size_t i = 0; i < 4; ++i) {
        space.vertices[i] = {corners[i].x, corners[i].y, color, uvs[i].x, uvs[i].y};
    }
    constexpr std::array<int, 6> TwoTriangles{0, 1, 2, 0, 2, 3};
    std::copy(TwoTriangles.begin(), TwoTriangles.end(), space.indices.begin());
    const bool axisAligned = corners[0].y == corners[1].y && corners[1].x == corners[2].x &&
                             corners[2].y == corners[3].y && corners[3].x == corners[0].x;
    itemList.back().plainQuad = axisAligned;
}

void DrawList::sort() {
    std::sort(itemList.begin(), itemList.end(),
              [](const DrawItem& p, const DrawItem& q) { return p.key < q.key; });
}

void ImmediateDraw::line(Vec2 from, Vec2 to, Color color) {
    const Affine2& view = list.worldToTarget();
    const Vec2 a = view.apply(from);
    const Vec2 b = view.apply(to);
    const Vec2 d = b - a;
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    if (length == 0.0f) {
        return;
    }
    // Worked out in target pixels, after the view, so zoom has no effect: for d = {10, 0} this is
    // half a pixel up or down, making the quad one pixel wide.
    const Vec2 half = Vec2{-d.y, d.x} * (0.5f / length);
    // Drops the clip left by the last renderer, which would otherwise cut the line.
    list.setContext({{}, view, {}, std::nullopt});
    list.addQuad(nullptr, {a + half, b + half, b - half, a - half}, {}, Rgba8::from(color));
}

} // namespace engine

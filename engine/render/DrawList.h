#pragma once
#include "engine/core/Math.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace engine {

class Texture;

struct Rgba8 {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    friend bool operator==(Rgba8, Rgba8) = default;
    static Rgba8 from(Color c);
};

// One corner of a triangle: target pixels (origin top left, y down), colour, texture coordinate.
struct Vertex {
    float x = 0, y = 0;
    Rgba8 color;
    float u = 0, v = 0;
    friend bool operator==(const Vertex&, const Vertex&) = default;
};

// Target pixels, origin top left, y down.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
    friend bool operator==(PixelRect, PixelRect) = default;
};

// Draw only inside the rectangle, or, inverted, only outside it.
struct Clip {
    PixelRect rect;
    bool inverted = false;
    friend bool operator==(const Clip&, const Clip&) = default;
};

// The parts of a target of that size where a clipped item may draw, in target pixels: the
// rectangle itself, or up to four bands around it when inverted; empty parts are left out.
struct ClipRegions {
    std::array<PixelRect, 4> parts;
    int count = 0;
};
ClipRegions clipRegions(const Clip& clip, int targetWidth, int targetHeight);

// Back to front: sorting layer, order in layer, farther first (larger world z), tree order.
struct SortKey {
    int layer = 0;
    int order = 0;
    float z = 0;
    std::uint32_t sequence = 0;
    friend bool operator<(const SortKey& p, const SortKey& q) {
        if (p.layer != q.layer) {
            return p.layer < q.layer;
        }
        if (p.order != q.order) {
            return p.order < q.order;
        }
        if (p.z != q.z) {
            return p.z > q.z;
        }
        return p.sequence < q.sequence;
    }
};

// Triangles that share a texture and a clip. Indices count from the item's first vertex.
struct DrawItem {
    const Texture* texture = nullptr;
    std::uint32_t firstVertex = 0, vertexCount = 0;
    std::uint32_t firstIndex = 0, indexCount = 0;
    std::optional<Clip> clip;
    SortKey key;
    // Four corners (top left, top right, bottom right, bottom left) of an axis-aligned rectangle
    // in one colour: a backend may copy it instead of rasterising triangles.
    bool plainQuad = false;
};

// The triangles of one frame. The frame walk sets the context of each renderer before asking
// it for its triangles; the buffers keep their memory from frame to frame.
class DrawList {
  public:
    void begin(const Affine2& worldToTarget, Vec2 targetSize);

    struct Context {
        Affine2 localToWorld;
        Affine2 localToTarget;
        SortKey key;
        std::optional<Clip> clip;
    };
    void setContext(const Context& context) { current = context; }
    const Affine2& worldToTarget() const { return view; }
    const Affine2& localToWorld() const { return current.localToWorld; }
    const Affine2& localToTarget() const { return current.localToTarget; }
    Vec2 targetSize() const { return target; }

    struct Space {
        std::span<Vertex> vertices;
        std::span<int> indices;
    };
    // Room for one item under the current context; the caller fills both spans.
    Space addTriangles(const Texture* texture, std::size_t vertexCount, std::size_t indexCount);
    // Corners in target pixels and texture coordinates, both in the order top left, top right,
    // bottom right, bottom left.
    void addQuad(const Texture* texture, const std::array<Vec2, 4>& corners, const std::array<Vec2, 4>& uvs,
                 Rgba8 color);

    // Puts the items in drawing order. Items added afterwards (post-draw lines) come last.
    void sort();

    std::span<const DrawItem> items() const { return itemList; }
    std::span<const Vertex> vertices() const { return vertexList; }
    std::span<const int> indices() const { return indexList; }
    std::span<const Vertex> verticesOf(const DrawItem& item) const {
        return std::span(vertexList).subspan(item.firstVertex, item.vertexCount);
    }
    std::span<const int> indicesOf(const DrawItem& item) const {
        return std::span(indexList).subspan(item.firstIndex, item.indexCount);
    }

  private:
    Affine2 view;
    Vec2 target;
    Context current;
    std::vector<DrawItem> itemList;
    std::vector<Vertex> vertexList;
    std::vector<int> indexList;
};

// Lines drawn after the camera has drawn the scene, over everything, in world units.
class ImmediateDraw {
  public:
    explicit ImmediateDraw(DrawList& target) : list(target) {}
    // One pixel wide, whatever the zoom.
    void line(Vec2 from, Vec2 to, Color color);

  private:
    DrawList& list;
};

} // namespace engine

#pragma once
#include "engine/core/Renderer.h"

#include <vector>

namespace engine {

// Triangles in the object's local space. Colours and texture coordinates are optional; when
// given, there is one per vertex.
struct Mesh {
    std::vector<Vec3> vertices;
    std::vector<int> triangles;
    std::vector<Color> colors;
    std::vector<Vec2> uv;

    // Every triangle index points at a vertex and the per-vertex lists fit the vertices.
    bool valid() const;
};

// Draws its mesh, tinted by the main material and textured by its texture if it has one.
// A mesh that is not valid draws nothing.
class MeshRenderer : public Renderer {
  public:
    Mesh mesh;

    void collect(DrawList& list) const override;
};

} // namespace engine

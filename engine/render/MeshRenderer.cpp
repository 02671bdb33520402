/*
 * Copies a mesh into the draw list as one item, moving its vertices to target pixels and tinting
 * their colours. Validation comes before any room is reserved, so a refused mesh leaves no
 * half-filled item behind.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/DrawList.h"
#include "engine/render/RenderMaterial.h"

#include <algorithm>

namespace engine {

bool Mesh::valid() const {
    const auto count = static_cast<int>(vertices.size());
    const bool indicesInRange =
        std::all_of(triangles.begin(), triangles.end(), [count](int i) { return i >= 0 && i < count; });
    return triangles.size() % 3 == 0 && indicesInRange &&
           (colors.empty() || colors.size() == vertices.size()) &&
           (uv.empty() || uv.size() == vertices.size());
}

void MeshRenderer::collect(DrawList& list) const {
    // Checked on each collect because the mesh is public and can change between frames; the
    // per-vertex reads below rely on matching list sizes.
    if (mesh.triangles.empty() || !mesh.valid()) {
        return;
    }
    const Material& material = materialOf(*this);
    const Color tint = material.tint();
    const Affine2& m = list.localToTarget();
    DrawList::Space space =
        list.addTriangles(material.mainTexture.get(), mesh.vertices.size(), mesh.triangles.size());
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
        const Vec2 p = m.apply(mesh.vertices[i].xy());
        const Color c = mesh.colors.empty() ? tint : mesh.colors[i] * tint;
        const Vec2 uv = mesh.uv.empty() ? Vec2{} : mesh.uv[i];
        space.vertices[i] = {p.x, p.y, Rgba8::from(c), uv.x, uv.y};
    }
    // Copied without an offset, since an item's indices count from its own first vertex.
    std::copy(mesh.triangles.begin(), mesh.triangles.end(), space.indices.begin());
}

} // namespace engine

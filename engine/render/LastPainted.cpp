/*
 * Tells whether a frame would paint what was painted last, by comparing its draw list and surround
 * with copies of the last frame that differed. Any difference replaces those copies with the new
 * frame. Vertices and indices are copied by value, so the list can be refilled between frames.
 */
#include "engine/render/LastPainted.h"

#include "engine/render/Texture.h"

#include <algorithm>
#include <iterator>

namespace engine {
namespace {

// The sort key only put the items in order; once sorted, the order alone is what paints.
bool paintsAlike(const DrawItem& p, const DrawItem& q) {
    return p.texture == q.texture && p.firstVertex == q.firstVertex && p.vertexCount == q.vertexCount &&
           p.firstIndex == q.firstIndex && p.indexCount == q.indexCount && p.clip == q.clip &&
           p.plainQuad == q.plainQuad;
}

std::uint64_t versionOf(const DrawItem& item) {
    // Zero marks an item without a texture; Texture counts its versions from 1.
    return item.texture ? item.texture->version() : 0;
}

} // namespace

bool LastPainted::repeats(const DrawList& list, const Surround& surround) {
    const auto drawn = list.items();
    const auto sameVersions = [&] {
        return std::equal(
            drawn.begin(), drawn.end(), textureVersions.begin(), textureVersions.end(),
            [](const DrawItem& item, std::uint64_t version) { return versionOf(item) == version; });
    };
    // Without kept, an empty first frame could match the empty copies. Texture::setImage leaves
    // the texture's address alone and changes only its version, so equal items still need
    // sameVersions.
    const bool same =
        kept && surround == around &&
        std::equal(drawn.begin(), drawn.end(), items.begin(), items.end(), paintsAlike) && sameVersions() &&
        std::equal(list.vertices().begin(), list.vertices().end(), vertices.begin(), vertices.end()) &&
        std::equal(list.indices().begin(), list.indices().end(), indices.begin(), indices.end());
    if (!same) {
        keep(list, surround);
    }
    return same;
}

void LastPainted::keep(const DrawList& list, const Surround& surround) {
    kept = true;
    around = surround;
    items.assign(list.items().begin(), list.items().end());
    textureVersions.clear();
    std::transform(items.begin(), items.end(), std::back_inserter(textureVersions), versionOf);
    vertices.assign(list.vertices().begin(), list.vertices().end());
    indices.assign(list.indices().begin(), list.indices().end());
}

} // namespace engine

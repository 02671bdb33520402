#pragma once
#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

#include <cstdint>
#include <vector>

namespace engine {

// The last frame a backend painted, to tell a frame that would paint the same pixels: a backend
// called on every display refresh then leaves the picture as it is while nothing on screen
// changes, and the world's clock, timers and tweens run as before. Textures count by identity and
// version, which together name their pixels.
class LastPainted {
  public:
    // What lies around the draw list on the output: its size in pixels, the letterboxed area the
    // design fills, the colours behind and beside it.
    struct Surround {
        int outputWidth = 0, outputHeight = 0;
        PixelRect area;
        Color background, bars;
        friend bool operator==(const Surround&, const Surround&) = default;
    };

    // True when this frame paints what was painted last; otherwise it becomes the last painted.
    bool repeats(const DrawList& list, const Surround& surround);

  private:
    void keep(const DrawList& list, const Surround& surround);

    bool kept = false;
    Surround around;
    std::vector<DrawItem> items;
    std::vector<std::uint64_t> textureVersions;
    std::vector<Vertex> vertices;
    std::vector<int> indices;
};

} // namespace engine

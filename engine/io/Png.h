#pragma once
#include "engine/io/Image.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace engine {

// The largest image a decode accepts. The header is read first and an image beyond these is
// refused before any pixel memory is taken, so hostile bytes stay cheap.
struct PngLimits {
    int maxSide = 8192;
    std::size_t maxPixels = 4096u * 4096u;
};

// PNG through Debian's libpng, which is built to take hostile input: images from the network and
// from the cache go through the same decoder as our own art.
class Png {
  public:
    using Limits = PngLimits;
    static constexpr Limits DefaultLimits{};
    static constexpr int MaxSide = DefaultLimits.maxSide;
    static constexpr std::size_t MaxPixels = DefaultLimits.maxPixels;

    // Any PNG (palette, grey, 16-bit, with or without alpha) comes back as 8-bit RGBA.
    static std::optional<Image> decode(std::span<const std::uint8_t> bytes, Limits limits = DefaultLimits);
    // Nothing for an image whose size is out of range or whose pixel buffer does not match it.
    static std::optional<std::vector<std::uint8_t>> encode(const Image& image);
};

} // namespace engine

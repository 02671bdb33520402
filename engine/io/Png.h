#pragma once
#include "engine/io/Image.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace engine {

class Png {
  public:
    // Bigger images are refused before any pixel memory is taken, so hostile bytes stay cheap.
    static constexpr int MaxSide = 8192;
    static constexpr std::size_t MaxPixels = 4096u * 4096u;

    // Any PNG (palette, grey, 16-bit, with or without alpha) comes back as 8-bit RGBA.
    static std::optional<Image> decode(std::span<const std::uint8_t> bytes);
    // Nothing for an image whose size is out of range or whose pixel buffer does not match it.
    static std::optional<std::vector<std::uint8_t>> encode(const Image& image);
};

} // namespace engine

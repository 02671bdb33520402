#pragma once
#include <cstdint>
#include <vector>

namespace engine {

// Pixels in memory: rows from the top, four bytes (red, green, blue, alpha) per pixel.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

} // namespace engine

#include "engine/io/Png.h"

#include <climits>

// The browser build's PNG for pictures in memory (the art's files are decoded by the browser
// itself, BrowserPicture): libpng has no build for it here, so Debian's stb_image reads and
// writes, with the same limits checked from the header before any pixel memory is taken. Our own
// private copy, so it cannot clash with another one linked in.
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_MAX_DIMENSIONS 8192
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#define STBI_WRITE_NO_STDIO
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace engine {
namespace {

constexpr int Channels = 4;

bool sizeAllowed(int width, int height, Png::Limits limits) {
    return width > 0 && height > 0 && width <= limits.maxSide && height <= limits.maxSide &&
           static_cast<std::size_t>(width) * static_cast<std::size_t>(height) <= limits.maxPixels;
}

std::size_t byteCount(int width, int height) {
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * Channels;
}

void appendTo(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

} // namespace

std::optional<Image> Png::decode(std::span<const std::uint8_t> bytes, Limits limits) {
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        return std::nullopt;
    }
    auto length = static_cast<int>(bytes.size());
    int width = 0;
    int height = 0;
    int channels = 0;
    if (!stbi_info_from_memory(bytes.data(), length, &width, &height, &channels) ||
        !sizeAllowed(width, height, limits)) {
        return std::nullopt;
    }
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), length, &width, &height, &channels, Channels);
    if (pixels == nullptr) {
        return std::nullopt;
    }
    Image image{width, height, std::vector<std::uint8_t>(pixels, pixels + byteCount(width, height))};
    stbi_image_free(pixels);
    return image;
}

std::optional<std::vector<std::uint8_t>> Png::encode(const Image& image) {
    if (!sizeAllowed(image.width, image.height, DefaultLimits) ||
        image.rgba.size() != byteCount(image.width, image.height)) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> out;
    int ok = stbi_write_png_to_func(appendTo, &out, image.width, image.height, Channels, image.rgba.data(),
                                    image.width * Channels);
    if (ok == 0) {
        return std::nullopt;
    }
    return out;
}

} // namespace engine

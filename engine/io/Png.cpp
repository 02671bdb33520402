#include "engine/io/Png.h"

#include <png.h>

namespace engine {
namespace {

constexpr int Channels = 4;

bool sizeAllowed(std::uint32_t width, std::uint32_t height, Png::Limits limits) {
    const auto side = static_cast<std::uint32_t>(limits.maxSide);
    return width > 0 && height > 0 && width <= side && height <= side &&
           static_cast<std::size_t>(width) * static_cast<std::size_t>(height) <= limits.maxPixels;
}

std::size_t byteCount(std::uint32_t width, std::uint32_t height) {
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * Channels;
}

// Frees libpng's reader on every way out, the early refusals included.
struct ReadImage {
    png_image image{};
    ReadImage() { image.version = PNG_IMAGE_VERSION; }
    ~ReadImage() { png_image_free(&image); }
    ReadImage(const ReadImage&) = delete;
    ReadImage& operator=(const ReadImage&) = delete;
};

} // namespace

std::optional<Image> Png::decode(std::span<const std::uint8_t> bytes, Limits limits) {
    if (bytes.empty()) {
        return std::nullopt;
    }
    ReadImage reader;
    png_image& png = reader.image;
    // Reads the signature and the header only.
    if (png_image_begin_read_from_memory(&png, bytes.data(), bytes.size()) == 0 ||
        !sizeAllowed(png.width, png.height, limits)) {
        return std::nullopt;
    }
    png.format = PNG_FORMAT_RGBA;
    // Without a colour-space chunk, 16-bit values are taken as sRGB like 8-bit ones, not as
    // linear light, so a 16-bit file shows the colours an 8-bit copy of it would.
    png.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
    std::vector<std::uint8_t> rgba(byteCount(png.width, png.height));
    if (png_image_finish_read(&png, nullptr, rgba.data(), 0, nullptr) == 0) {
        return std::nullopt;
    }
    return Image{static_cast<int>(png.width), static_cast<int>(png.height), std::move(rgba)};
}

std::optional<std::vector<std::uint8_t>> Png::encode(const Image& image) {
    if (image.width <= 0 || image.height <= 0) {
        return std::nullopt;
    }
    const auto width = static_cast<std::uint32_t>(image.width);
    const auto height = static_cast<std::uint32_t>(image.height);
    if (!sizeAllowed(width, height, DefaultLimits) || image.rgba.size() != byteCount(width, height)) {
        return std::nullopt;
    }
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = width;
    png.height = height;
    png.format = PNG_FORMAT_RGBA;
    // Screenshots and cache copies are written often and read rarely: speed over size.
    png.flags = PNG_IMAGE_FLAG_FAST;
    png_alloc_size_t size = 0;
    if (png_image_write_get_memory_size(png, size, 0, image.rgba.data(), 0, nullptr) == 0) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> out(size);
    if (png_image_write_to_memory(&png, out.data(), &size, 0, image.rgba.data(), 0, nullptr) == 0) {
        return std::nullopt;
    }
    out.resize(size);
    return out;
}

} // namespace engine

#pragma once
#include "engine/io/Image.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

namespace engine {

// What a backend made of a texture (a GPU or software texture of its own renderer).
class TextureUpload {
  public:
    virtual ~TextureUpload() = default;
};

// RGBA pixels that renderers draw with. Texture coordinates run from (0, 0) at the top-left
// pixel to (1, 1) at the bottom right, in the image's own row order, so a sheet's first frame
// is its top-left cell at offset (0, 0).
class Texture {
  public:
    explicit Texture(Image pixels);

    static std::shared_ptr<Texture> fromImage(Image pixels);
    // A PNG file; nothing (and a log line) when it cannot be read or decoded.
    static std::shared_ptr<Texture> load(const std::filesystem::path& file);
    // A built-in image by resource name; loaded once and shared while anyone holds it.
    static std::shared_ptr<Texture> resource(std::string_view name);

    int width() const { return pixels.width; }
    int height() const { return pixels.height; }
    const Image& image() const { return pixels; }
    // New pixels; backends upload them again before the next draw.
    void setImage(Image replacement);
    std::uint64_t version() const { return revision; }

    // Linear filtering when scaled; off gives hard pixel edges.
    bool smooth = true;

    // One slot for the backend that draws this texture. The owner id tells a backend whether
    // the upload is its own; a different backend replaces it.
    struct UploadSlot {
        std::uint64_t ownerId = 0;
        std::uint64_t version = 0;
        std::unique_ptr<TextureUpload> upload;
    };
    UploadSlot& uploadSlot() const { return slot; }

  private:
    Image pixels;
    std::uint64_t revision = 1;
    mutable UploadSlot slot;
};

} // namespace engine

#pragma once
#include "engine/MemoryTally.h"
#include "engine/io/Image.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <thread>
#include <vector>

namespace engine {

// What a backend made of a texture (a GPU or software texture of its own renderer).
class TextureUpload {
  public:
    virtual ~TextureUpload() = default;
};

// One drawing of a texture, in a file, at `scale` pixels per pixel of the picture at scale 1 (the
// game's art: per design pixel).
struct ScaledFile {
    int scale = 1;
    std::filesystem::path file;
    int width = 0; // pixels of the file
    int height = 0;
};

// RGBA pixels that renderers draw with. Texture coordinates run from (0, 0) at the top-left
// pixel to (1, 1) at the bottom right, in the image's own row order, so a sheet's first frame
// is its top-left cell at offset (0, 0).
class Texture {
  public:
    explicit Texture(Image pixels);

    static std::shared_ptr<Texture> fromImage(Image pixels);
    // A PNG file whose size is known beforehand. It is decoded only when its pixels are first
    // asked for, so art that is never drawn costs neither start-up time nor memory. A file that
    // cannot be read, or is not of that size, gives empty pixels and a log line.
    static std::shared_ptr<Texture> fromFile(std::filesystem::path file, int width, int height);
    // The same picture drawn at several scales, one file each; its size is the first set's, in
    // that set's pixels. The set nearest the output's scale is the one decoded (nearestArtScale).
    static std::shared_ptr<Texture> fromFiles(std::vector<ScaledFile> sets);
    // A built-in image by resource name; loaded once and shared while anyone holds it.
    static std::shared_ptr<Texture> resource(std::string_view name);
    // Decoding for a backend that uploads pixels of its own making, a few files at a time: each decoded set
    // goes to `use` on the thread that decoded it, with its texture's index in `textures`, and
    // the texture keeps nothing. Then, when given, `finished` gets that index on the calling
    // thread, as soon as it comes while other files are still decoding. Textures whose set is
    // in memory already (or made in code, or unreadable) are not decoded; a file that cannot be
    // read is logged and not read again.
    using DecodedUse = std::function<void(std::size_t index, Image decoded)>;
    using Finished = std::function<void(std::size_t index)>;
    static void decodeEach(std::span<const Texture* const> textures, float outputScale, const DecodedUse& use,
                           const Finished& finished = {});

    int width() const { return size.width; }
    int height() const { return size.height; }
    // Decodes the file first when the pixels are not in memory.
    const Image& image() const { return imageNear(1); }
    // The pixels of the set nearest `outputScale` (output pixels per pixel at scale 1), decoded
    // when another set or none is in memory. Pixels made in code come as they are.
    const Image& imageNear(float outputScale) const;
    // The scale of the set those pixels are of; 1 for pixels made in code.
    int scaleNear(float outputScale) const;
    // The size of that set as its file is listed, known before it is decoded; the size of pixels
    // made in code.
    int widthNear(float outputScale) const;
    int heightNear(float outputScale) const;
    // The file of the set nearest `outputScale` while its pixels are still to be read from it, for
    // a backend that has files decoded elsewhere (a browser); null when they are in memory, for
    // pixels made in code, and for a file found unreadable before.
    const ScaledFile* fileToRead(float outputScale) const;
    // The scale width() and height() count at: the first set's; 1 for pixels made in code.
    int sizeScale() const { return sets.empty() ? 1 : sets.front().scale; }
    // Made from files, so drawn from the set that suits the output's scale.
    bool followsOutputScale() const { return !sets.empty(); }
    // New pixels; backends upload them again before the next draw.
    void setImage(Image replacement);
    // Unique in the program: no two textures, living or gone, share a version, so a texture and
    // its version name one picture.
    std::uint64_t version() const { return revision; }

    // For a backend that holds its own copy now: pixels that can be decoded again from their
    // file are let go. Pixels made in code stay.
    void releasePixels() const;
    bool pixelsInMemory() const { return pixels.has_value(); }

    // Linear filtering when scaled; off gives hard pixel edges.
    bool smooth = true;

    // One slot for the backend that draws this texture. The owner id tells a backend whether
    // the upload is its own; a different backend replaces it.
    struct UploadSlot {
        std::uint64_t ownerId = 0;
        std::uint64_t version = 0;
        // The output scale the upload was made for.
        float outputScale = 1;
        std::unique_ptr<TextureUpload> upload;
    };
    UploadSlot& uploadSlot() const { return slot; }

  private:
    friend class TexturePrefetch;
    class DecodeRun;
    struct Size {
        int width = 0;
        int height = 0;
    };
    // A decode of one set that a TexturePrefetch started.
    struct Prefetched {
        const ScaledFile* set = nullptr;
        std::future<std::optional<Image>> decoded;
    };
    Texture(std::vector<ScaledFile> files, Size known);
    // The prefetched decode of that set, taken from the texture; null when none was started.
    std::unique_ptr<Prefetched> takePrefetched(const ScaledFile* set) const;
    // The set's pixels: the prefetched decode's when there is one, else decoded now.
    static std::optional<Image> decoded(const ScaledFile& set, std::unique_ptr<Prefetched> ahead);
    // The set drawn at that output scale; null for pixels made in code.
    const ScaledFile* setNear(float outputScale) const;
    bool waitsForFile(const ScaledFile* set) const {
        return set && (!pixels || pixelsSet != set) && !unreadable;
    }
    // Safe on any thread: reads only the set's file name and size.
    static std::optional<Image> decodeFile(const ScaledFile& set);
    static std::uint64_t freshRevision();
    void keep(const ScaledFile& set, std::optional<Image> decoded) const;
    // Every change of the pixels in memory goes through here, so they are counted.
    void hold(std::optional<Image> image) const;

    std::vector<ScaledFile> sets;
    Size size;
    mutable std::optional<Image> pixels;
    mutable MemoryTally::Share pixelBytes{MemoryUse::Originals};
    // Which set the pixels in memory are of.
    mutable const ScaledFile* pixelsSet = nullptr;
    // A file that failed once is not read again on every draw.
    mutable bool unreadable = false;
    std::uint64_t revision = freshRevision();
    mutable UploadSlot slot;
    mutable std::unique_ptr<Prefetched> prefetched;
};

// Decodes textures before they are first drawn, on threads of its own, while the program does
// other work (the start-up builds its scene meanwhile). A texture that is drawn, or asked for its
// pixels, before its file is decoded waits for that decode rather than starting another; one
// drawn at a scale that wants another set decodes that set as usual. The threads are joined when
// the prefetch goes.
class TexturePrefetch {
  public:
    TexturePrefetch(std::vector<std::shared_ptr<Texture>> textures, float outputScale);
    ~TexturePrefetch();
    TexturePrefetch(const TexturePrefetch&) = delete;
    TexturePrefetch& operator=(const TexturePrefetch&) = delete;

  private:
    std::vector<std::thread> threads;
};

} // namespace engine

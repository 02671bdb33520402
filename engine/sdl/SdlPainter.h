#pragma once
#include "engine/core/Math.h"
#include "engine/io/Image.h"
#include "engine/render/DrawList.h"

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace engine {

class SdlUpload;
class Texture;

// Puts a draw list on an SDL renderer, GPU or software. Unrotated rectangles in one colour go
// through SDL's copy path (much faster in software); everything else is textured triangles. In
// software, a region copied at another size is drawn from a copy resized once and kept while it
// is drawn at that size.
// Textures are uploaded on first use and kept on the Texture until it changes, or until it has
// not been drawn for a while (a page no longer shown): then the upload goes and is made again
// when it is next drawn. Textures made from files are uploaded from the set nearest the output
// scale, resized once to that scale when the set's differs, so sprites at their own size are
// copied pixel for pixel.
class SdlPainter {
  public:
    // Textures are kept in SDL's native pixel order, and offscreen targets should be too: its
    // software blitters are several times faster on it than on RGBA byte order.
    static constexpr Uint32 PixelFormat = SDL_PIXELFORMAT_ARGB8888;
    // Paints without drawing a texture before its upload goes: ten seconds at 60 frames a second,
    // so a page shown again soon, or a window opened now and then, keeps its art.
    static constexpr std::uint64_t IdlePaintsBeforeRelease = 600;

    explicit SdlPainter(SDL_Renderer* target);
    ~SdlPainter();
    SdlPainter(const SdlPainter&) = delete;
    SdlPainter& operator=(const SdlPainter&) = delete;

    // Output pixels per unit of a texture's size (per design pixel, for the game's art). A new
    // scale uploads the file-made textures again, once each, as they are next drawn.
    void setOutputScale(float scale);
    float outputScale() const { return scale; }

    // Clears the whole output to black (the bars), fills the viewport with the background and
    // draws the list, whose pixels count from the viewport's top left.
    void paint(const DrawList& list, const SDL_Rect& viewport, Color background);
    // The whole output as it is now.
    std::optional<Image> readPixels() const;

  private:
    bool needsUpload(const Texture& texture) const;
    // Files of textures that are drawn for the first time are decoded together up front, each
    // made ready for upload on the thread that decoded it.
    void uploadNewTextures(const DrawList& list, const SDL_Rect& viewport);
    void keepUpload(const Texture& texture, SDL_Texture* made);
    // Null when the texture cannot be uploaded.
    SdlUpload* uploadFor(const Texture& texture);
    void drawClipped(const DrawList& list, const DrawItem& item, const SDL_Rect& viewport);
    struct QuadCopy;
    // Nothing when the quad's texture coordinates are not whole texture pixels: then it goes as
    // triangles.
    std::optional<QuadCopy> quadCopy(const DrawList& list, const DrawItem& item, SdlUpload* uploaded);
    void drawCopy(const QuadCopy& copy);
    void drawTriangles(const DrawList& list, const DrawItem& item, SDL_Texture* texture);
    void releaseIdleUploads();

    SDL_Renderer* renderer;
    std::uint64_t id;
    // Counts paints, so copies resized for drawing know when they were last drawn.
    std::uint64_t frame = 0;
    bool resizesOnce;
    float scale = 1;
    // Every upload this painter made that is still on its texture. Uploads outlive the painter on
    // their textures; this tells them whether the renderer that owns their SDL texture is still
    // there to destroy it.
    std::shared_ptr<std::vector<SdlUpload*>> uploads;
};

} // namespace engine

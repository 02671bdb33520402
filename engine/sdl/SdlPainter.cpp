#include "engine/sdl/SdlPainter.h"

#include "engine/Log.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace engine {
namespace {

static_assert(sizeof(Rgba8) == sizeof(SDL_Color), "vertex colours go to SDL as they are");

class SdlUpload : public TextureUpload {
  public:
    SdlUpload(SDL_Texture* made, std::weak_ptr<char> painter)
        : texture(made), painterAlive(std::move(painter)) {}
    ~SdlUpload() override {
        // A destroyed renderer has already freed its textures.
        if (!painterAlive.expired()) {
            SDL_DestroyTexture(texture);
        }
    }
    SDL_Texture* const texture;

  private:
    std::weak_ptr<char> painterAlive;
};

std::uint64_t nextPainterId() {
    static std::uint64_t counter = 0;
    return ++counter;
}

// Converted to SDL's native order a band of rows at a time, so an upload never holds a second
// whole copy of the image.
void copyPixels(SDL_Texture* target, const Image& image) {
    constexpr int BandRows = 64;
    const int pitch = image.width * 4;
    std::vector<std::uint8_t> band(static_cast<std::size_t>(pitch) * BandRows);
    for (int top = 0; top < image.height; top += BandRows) {
        const int rows = std::min(BandRows, image.height - top);
        const std::uint8_t* from =
            image.rgba.data() + static_cast<std::size_t>(top) * static_cast<std::size_t>(pitch);
        SDL_ConvertPixels(image.width, rows, SDL_PIXELFORMAT_RGBA32, from, pitch, SdlPainter::PixelFormat,
                          band.data(), pitch);
        const SDL_Rect area{0, top, image.width, rows};
        SDL_UpdateTexture(target, &area, band.data(), pitch);
    }
}

// The pixels resized with SDL's own linear filter, the one its renderer would use on every draw.
std::optional<Image> resized(const Image& image, int width, int height) {
    Image out{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4)};
    SDL_Surface* from =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.rgba.data()), image.width,
                                           image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
    SDL_Surface* to = SDL_CreateRGBSurfaceWithFormatFrom(out.rgba.data(), width, height, 32, width * 4,
                                                         SDL_PIXELFORMAT_RGBA32);
    const bool done = from && to && SDL_SoftStretchLinear(from, nullptr, to, nullptr) == 0;
    SDL_FreeSurface(from);
    SDL_FreeSurface(to);
    if (!done) {
        Log::write(std::string("resizing a texture failed: ") + SDL_GetError());
        return std::nullopt;
    }
    return out;
}

int pixelsAt(int size, float outputScale, int sizeScale) {
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(size) * outputScale /
                                                    static_cast<float>(sizeScale))));
}

// A file-made texture at `outputScale`: its nearest set, resized when that set was drawn at
// another scale.
SDL_Texture* upload(SDL_Renderer* renderer, const Texture& texture, float outputScale) {
    const Image* image = &texture.imageNear(outputScale);
    std::optional<Image> scaled;
    if (texture.followsOutputScale() && static_cast<float>(texture.scaleNear(outputScale)) != outputScale &&
        image->width > 0 && image->height > 0) {
        scaled = resized(*image, pixelsAt(texture.width(), outputScale, texture.sizeScale()),
                         pixelsAt(texture.height(), outputScale, texture.sizeScale()));
        if (scaled) {
            image = &*scaled;
        }
    }
    if (image->width <= 0 || image->height <= 0) {
        return nullptr;
    }
    SDL_Texture* t = SDL_CreateTexture(renderer, SdlPainter::PixelFormat, SDL_TEXTUREACCESS_STATIC,
                                       image->width, image->height);
    if (!t) {
        Log::write(std::string("texture upload failed: ") + SDL_GetError());
        return nullptr;
    }
    copyPixels(t, *image);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, texture.smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    // The SDL texture keeps the pixels now (in the software renderer, its own copy in memory).
    texture.releasePixels();
    return t;
}

// A texture coordinate span in whole texture pixels, when it is one.
bool wholePixels(float from, float to, int size, int& start, int& extent) {
    const float a = std::min(from, to) * static_cast<float>(size);
    const float b = std::max(from, to) * static_cast<float>(size);
    const float ra = std::round(a), rb = std::round(b);
    if (std::abs(a - ra) > 1e-3f || std::abs(b - rb) > 1e-3f || ra < 0 || rb > static_cast<float>(size)) {
        return false;
    }
    start = static_cast<int>(ra);
    extent = static_cast<int>(rb - ra);
    return extent > 0;
}

// Whole pixels: the software renderer truncates anyway, and a width that truncates one pixel
// short would send an unscaled sprite down the much slower scaling blit. For the same reason a
// side within half a pixel of the texture's own takes the texture's: art resized to an output
// scale is a fraction of a pixel off its drawn size.
SDL_FRect copyTarget(const Vertex& a, const Vertex& c, int sourceWidth, int sourceHeight) {
    const float left = std::round(std::min(a.x, c.x)), top = std::round(std::min(a.y, c.y));
    const auto side = [](float from, float to, float start, int source) {
        const float exact = std::abs(to - from);
        if (source > 0 && std::abs(exact - static_cast<float>(source)) <= 0.5f) {
            return static_cast<float>(source);
        }
        return std::round(std::max(from, to)) - start;
    };
    return {left, top, side(a.x, c.x, left, sourceWidth), side(a.y, c.y, top, sourceHeight)};
}

// Entirely outside the viewport (whose own pixels the list counts in): nothing of it can show.
bool offViewport(const DrawList& list, const DrawItem& item, const SDL_Rect& viewport) {
    const std::span<const Vertex> v = list.verticesOf(item);
    if (v.empty()) {
        return true;
    }
    float left = v[0].x, right = v[0].x, top = v[0].y, bottom = v[0].y;
    for (const Vertex& corner : v) {
        left = std::min(left, corner.x);
        right = std::max(right, corner.x);
        top = std::min(top, corner.y);
        bottom = std::max(bottom, corner.y);
    }
    return right <= 0 || bottom <= 0 || left >= static_cast<float>(viewport.w) ||
           top >= static_cast<float>(viewport.h);
}

} // namespace

SdlPainter::SdlPainter(SDL_Renderer* target)
    : renderer(target), id(nextPainterId()), alive(std::make_shared<char>(0)) {}

SdlPainter::~SdlPainter() = default;

void SdlPainter::setOutputScale(float outputScale) {
    scale = outputScale > 0 ? outputScale : 1;
}

bool SdlPainter::needsUpload(const Texture& texture) const {
    const Texture::UploadSlot& slot = texture.uploadSlot();
    return slot.ownerId != id || slot.version != texture.version() || !slot.upload ||
           (texture.followsOutputScale() && slot.outputScale != scale);
}

void SdlPainter::decodeNewTextures(const DrawList& list, const SDL_Rect& viewport) {
    std::vector<const Texture*> fresh;
    for (const DrawItem& item : list.items()) {
        if (item.texture && needsUpload(*item.texture) && !offViewport(list, item, viewport)) {
            fresh.push_back(item.texture);
        }
    }
    Texture::decodeTogether(fresh, scale);
}

SDL_Texture* SdlPainter::textureFor(const Texture& texture) {
    Texture::UploadSlot& slot = texture.uploadSlot();
    if (needsUpload(texture)) {
        slot.upload.reset();
        SDL_Texture* t = upload(renderer, texture, scale);
        slot.upload = t ? std::make_unique<SdlUpload>(t, alive) : nullptr;
        slot.ownerId = id;
        slot.version = texture.version();
        slot.outputScale = scale;
    }
    auto* sdl = static_cast<SdlUpload*>(slot.upload.get());
    return sdl ? sdl->texture : nullptr;
}

void SdlPainter::paint(const DrawList& list, const SDL_Rect& viewport, Color background) {
    SDL_RenderSetViewport(renderer, nullptr);
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    int outputWidth = 0, outputHeight = 0;
    SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight);
    if (viewport.x > 0 || viewport.y > 0 || viewport.w < outputWidth || viewport.h < outputHeight) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
    }
    const Rgba8 bg = Rgba8::from(background);
    SDL_SetRenderDrawColor(renderer, bg.r, bg.g, bg.b, bg.a);
    SDL_RenderFillRect(renderer, &viewport);
    SDL_RenderSetViewport(renderer, &viewport);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    // What lies off the viewport (the frame bars, a page slid away) is neither decoded nor drawn.
    decodeNewTextures(list, viewport);
    for (const DrawItem& item : list.items()) {
        if (!offViewport(list, item, viewport)) {
            drawClipped(list, item, viewport);
        }
    }
    SDL_RenderSetClipRect(renderer, nullptr);
}

void SdlPainter::drawClipped(const DrawList& list, const DrawItem& item, const SDL_Rect& viewport) {
    SDL_Texture* texture = nullptr;
    if (item.texture) {
        texture = textureFor(*item.texture);
        if (!texture) {
            return;
        }
    }
    if (!item.clip) {
        SDL_RenderSetClipRect(renderer, nullptr);
        drawItem(list, item, texture);
        return;
    }
    const ClipRegions regions = clipRegions(*item.clip, viewport.w, viewport.h);
    for (int i = 0; i < regions.count; ++i) {
        const PixelRect& part = regions.parts[static_cast<std::size_t>(i)];
        const SDL_Rect area{part.x, part.y, part.width, part.height};
        SDL_RenderSetClipRect(renderer, &area);
        drawItem(list, item, texture);
    }
}

void SdlPainter::drawItem(const DrawList& list, const DrawItem& item, SDL_Texture* texture) {
    if (!(item.plainQuad && copyQuad(list, item, texture))) {
        drawTriangles(list, item, texture);
    }
}

bool SdlPainter::copyQuad(const DrawList& list, const DrawItem& item, SDL_Texture* texture) {
    const std::span<const Vertex> v = list.verticesOf(item);
    const Vertex& a = v[0];
    const Vertex& c = v[2];
    if (!texture) {
        const SDL_FRect target = copyTarget(a, c, 0, 0);
        SDL_SetRenderDrawColor(renderer, a.color.r, a.color.g, a.color.b, a.color.a);
        SDL_RenderFillRectF(renderer, &target);
        return true;
    }
    int textureWidth = 0, textureHeight = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &textureWidth, &textureHeight);
    SDL_Rect source;
    if (!wholePixels(a.u, c.u, textureWidth, source.x, source.w) ||
        !wholePixels(a.v, c.v, textureHeight, source.y, source.h)) {
        return false;
    }
    const SDL_FRect target = copyTarget(a, c, source.w, source.h);
    int flip = SDL_FLIP_NONE;
    if ((c.x < a.x) != (c.u < a.u)) {
        flip |= SDL_FLIP_HORIZONTAL;
    }
    if ((c.y < a.y) != (c.v < a.v)) {
        flip |= SDL_FLIP_VERTICAL;
    }
    SDL_SetTextureColorMod(texture, a.color.r, a.color.g, a.color.b);
    SDL_SetTextureAlphaMod(texture, a.color.a);
    if (flip == SDL_FLIP_NONE) {
        SDL_RenderCopyF(renderer, texture, &source, &target);
    } else {
        SDL_RenderCopyExF(renderer, texture, &source, &target, 0, nullptr,
                          static_cast<SDL_RendererFlip>(flip));
    }
    return true;
}

void SdlPainter::drawTriangles(const DrawList& list, const DrawItem& item, SDL_Texture* texture) {
    const std::span<const Vertex> v = list.verticesOf(item);
    const std::span<const int> indices = list.indicesOf(item);
    if (texture) {
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
    }
    constexpr int Stride = sizeof(Vertex);
    SDL_RenderGeometryRaw(renderer, texture, &v[0].x, Stride, reinterpret_cast<const SDL_Color*>(&v[0].color),
                          Stride, &v[0].u, Stride, static_cast<int>(v.size()), indices.data(),
                          static_cast<int>(indices.size()), sizeof(int));
}

std::optional<Image> SdlPainter::readPixels() const {
    SDL_RenderSetViewport(renderer, nullptr);
    SDL_RenderSetClipRect(renderer, nullptr);
    int width = 0, height = 0;
    if (SDL_GetRendererOutputSize(renderer, &width, &height) != 0 || width <= 0 || height <= 0) {
        return std::nullopt;
    }
    Image image{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4)};
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, image.rgba.data(), width * 4) != 0) {
        Log::write(std::string("reading the picture failed: ") + SDL_GetError());
        return std::nullopt;
    }
    return image;
}

} // namespace engine

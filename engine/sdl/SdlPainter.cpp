#include "engine/sdl/SdlPainter.h"

#include "engine/CodePages.h"
#include "engine/Heap.h"
#include "engine/Log.h"
#include "engine/MemoryTally.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace engine {
namespace {

static_assert(sizeof(Rgba8) == sizeof(SDL_Color), "vertex colours go to SDL as they are");

std::size_t bytesOf(SDL_Texture* texture) {
    int width = 0, height = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &width, &height);
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
}

} // namespace

// The uploaded texture, and in software the copies of its regions at the sizes they were last
// drawn at. It lives on its Texture; the painter that made it lists it, so that it can let the
// pixels of art not drawn for a while go.
class SdlUpload : public TextureUpload {
  public:
    using Registry = std::vector<SdlUpload*>;

    SdlUpload(SDL_Texture* made, const std::shared_ptr<Registry>& painter, std::uint64_t frame)
        : texture(made), lastDrawn(frame), painterUploads(painter),
          counted(MemoryUse::DrawnTextures, bytesOf(made)) {
        painter->push_back(this);
    }
    ~SdlUpload() override {
        // A destroyed renderer has already freed its textures.
        if (const std::shared_ptr<Registry> uploads = painterUploads.lock()) {
            release();
            std::erase(*uploads, this);
        }
    }
    SdlUpload(const SdlUpload&) = delete;
    SdlUpload& operator=(const SdlUpload&) = delete;

    // The region `source` at `width` x `height`, from a copy made when that size is asked for a
    // third time with no more than a frame between asks, and kept while it is drawn. A size asked
    // for once or twice, as each frame of a zoom and the turn at its top ask, gets no copy (null):
    // it is stretched as it is drawn, the same work as resizing it for that frame, without a
    // second copy held beside the texture. Sizes not asked for in this frame or the one before
    // are let go first.
    SDL_Texture* resizedCopy(SDL_Renderer* renderer, const SDL_Rect& source, int width, int height,
                             std::uint64_t frame) {
        constexpr int AsksBeforeCopy = 3;
        forgetSizesBefore(frame);
        const auto asked = std::find_if(resized.begin(), resized.end(), [&](const Resized& copy) {
            return SDL_RectEquals(&copy.source, &source) && copy.width == width && copy.height == height;
        });
        if (asked == resized.end()) {
            resized.push_back({source, width, height, nullptr, frame, 1});
            return nullptr;
        }
        asked->lastFrame = frame;
        if (!asked->texture && ++asked->asks >= AsksBeforeCopy) {
            asked->texture = resize(renderer, source, width, height);
            recount();
        }
        return asked->texture;
    }

    // Copies and sizes asked for before the frame ahead of `frame` go; true when a copy went.
    bool forgetSizesBefore(std::uint64_t frame) {
        bool copyWent = false;
        std::erase_if(resized, [frame, &copyWent](const Resized& copy) {
            if (copy.lastFrame + 1 >= frame) {
                return false;
            }
            if (copy.texture) {
                SDL_DestroyTexture(copy.texture);
                copyWent = true;
            }
            return true;
        });
        if (copyWent) {
            recount();
        }
        return copyWent;
    }

    // Its SDL textures go; the painter uploads the Texture again when it is next drawn.
    void release() {
        for (const Resized& copy : resized) {
            if (copy.texture) {
                SDL_DestroyTexture(copy.texture);
            }
        }
        resized.clear();
        if (texture) {
            SDL_DestroyTexture(std::exchange(texture, nullptr));
        }
        recount();
    }
    bool released() const { return texture == nullptr; }

    SDL_Texture* texture;
    // The painter's frame count when it was last drawn.
    std::uint64_t lastDrawn;

  private:
    struct Resized {
        SDL_Rect source;
        int width = 0, height = 0;
        SDL_Texture* texture = nullptr; // none while the size is new
        std::uint64_t lastFrame = 0;
        int asks = 0;
    };

    // Stretched by the renderer itself onto a texture of its own, so the pixels are the ones
    // it would otherwise stretch into a scratch surface on every draw.
    SDL_Texture* resize(SDL_Renderer* renderer, const SDL_Rect& source, int width, int height) const {
        SDL_Texture* made =
            SDL_CreateTexture(renderer, SdlPainter::PixelFormat, SDL_TEXTUREACCESS_TARGET, width, height);
        if (!made) {
            return nullptr;
        }
        SDL_ScaleMode scaleMode = SDL_ScaleModeLinear;
        SDL_GetTextureScaleMode(texture, &scaleMode);
        SDL_Texture* const drawing = SDL_GetRenderTarget(renderer);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
        const bool done = SDL_SetRenderTarget(renderer, made) == 0 &&
                          SDL_RenderCopy(renderer, texture, &source, nullptr) == 0;
        SDL_SetRenderTarget(renderer, drawing);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        if (!done) {
            SDL_DestroyTexture(made);
            return nullptr;
        }
        SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(made, scaleMode);
        return made;
    }

    void recount() {
        std::size_t bytes = texture ? bytesOf(texture) : 0;
        for (const Resized& copy : resized) {
            bytes += copy.texture ? bytesOf(copy.texture) : 0;
        }
        counted.set(bytes);
    }

    std::weak_ptr<Registry> painterUploads;
    std::vector<Resized> resized;
    MemoryTally::Share counted;
};

namespace {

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

// The pixels (four bytes each, in `format`) resized with SDL's own linear filter, the one its
// renderer would use on every draw. Safe on any thread; SDL_GetError() tells why it failed.
std::optional<Image> resized(const Image& image, int width, int height,
                             Uint32 format = SDL_PIXELFORMAT_RGBA32) {
    Image out{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4)};
    SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(image.rgba.data()), image.width, image.height, 32, image.width * 4, format);
    SDL_Surface* to =
        SDL_CreateRGBSurfaceWithFormatFrom(out.rgba.data(), width, height, 32, width * 4, format);
    const bool done = from && to && SDL_SoftStretchLinear(from, nullptr, to, nullptr) == 0;
    SDL_FreeSurface(from);
    SDL_FreeSurface(to);
    if (!done) {
        return std::nullopt;
    }
    return out;
}

int pixelsAt(int size, float outputScale, int sizeScale) {
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(size) * outputScale /
                                                    static_cast<float>(sizeScale))));
}

// A file-made set drawn at another scale than the output's is resized to it once.
bool resizesFor(const Texture& texture, float outputScale) {
    return texture.followsOutputScale() && static_cast<float>(texture.scaleNear(outputScale)) != outputScale;
}

bool resizesFor(const Texture& texture, const Image& image, float outputScale) {
    return resizesFor(texture, outputScale) && image.width > 0 && image.height > 0;
}

// The texture's size in output pixels at that scale.
SDL_Point sizeAt(const Texture& texture, float outputScale) {
    return {pixelsAt(texture.width(), outputScale, texture.sizeScale()),
            pixelsAt(texture.height(), outputScale, texture.sizeScale())};
}

std::optional<Image> resizedFor(const Texture& texture, const Image& image, float outputScale,
                                Uint32 format = SDL_PIXELFORMAT_RGBA32) {
    const SDL_Point size = sizeAt(texture, outputScale);
    return resized(image, size.x, size.y, format);
}

void logFailedResize() {
    Log::write(std::string("resizing a texture failed: ") + SDL_GetError());
}

SDL_Texture* emptyTexture(SDL_Renderer* renderer, const Texture& texture, int width, int height) {
    SDL_Texture* t =
        SDL_CreateTexture(renderer, SdlPainter::PixelFormat, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!t) {
        Log::write(std::string("texture upload failed: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, texture.smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    return t;
}

// A texture at `outputScale` from the pixels it holds: its nearest set, resized when that set
// was drawn at another scale.
SDL_Texture* upload(SDL_Renderer* renderer, const Texture& texture, float outputScale) {
    const Image* image = &texture.imageNear(outputScale);
    std::optional<Image> scaled;
    if (resizesFor(texture, *image, outputScale)) {
        scaled = resizedFor(texture, *image, outputScale);
        if (scaled) {
            image = &*scaled;
        } else {
            logFailedResize();
        }
    }
    if (image->width <= 0 || image->height <= 0) {
        return nullptr;
    }
    SDL_Texture* t = emptyTexture(renderer, texture, image->width, image->height);
    if (t) {
        copyPixels(t, *image);
        // The SDL texture keeps the pixels now (in the software renderer, its own copy in memory).
        texture.releasePixels();
    }
    return t;
}

// A decoded set made ready for upload on the thread that decoded it: resized to the output
// scale and in SDL's pixel order, so the frame loop only copies it into a texture.
struct Prepared {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
    bool resizeFailed = false;
};

// Converted where they lie (each pixel keeps its four bytes), then resized into the buffer
// that is uploaded: no more whole copies than the resize needs.
Prepared prepared(const Texture& texture, Image decoded, float outputScale) {
    const int pitch = decoded.width * 4;
    SDL_ConvertPixels(decoded.width, decoded.height, SDL_PIXELFORMAT_RGBA32, decoded.rgba.data(), pitch,
                      SdlPainter::PixelFormat, decoded.rgba.data(), pitch);
    Prepared ready;
    if (resizesFor(texture, decoded, outputScale)) {
        if (std::optional<Image> scaled =
                resizedFor(texture, decoded, outputScale, SdlPainter::PixelFormat)) {
            decoded = std::move(*scaled);
        } else {
            ready.resizeFailed = true;
        }
    }
    ready.width = decoded.width;
    ready.height = decoded.height;
    ready.pixels = std::move(decoded.rgba);
    return ready;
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
// An edge that reaches a sliver into the viewport counts as outside: art laid against the
// design area (the frame bars) lands there by rounding, and would be decoded for nothing.
bool offViewport(const DrawList& list, const DrawItem& item, const SDL_Rect& viewport) {
    constexpr float Sliver = 1e-3f;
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
    return right <= Sliver || bottom <= Sliver || left >= static_cast<float>(viewport.w) - Sliver ||
           top >= static_cast<float>(viewport.h) - Sliver;
}

// Software rendering stretches a scaled copy into a scratch surface on every draw; drawn from a
// copy made once at that size, it blits instead.
bool keepsResizedCopies(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0 &&
           (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
}

} // namespace

// A plain quad as SDL's copy takes it: a region of a texture (none: a filled rectangle) onto a
// rectangle of whole pixels.
struct SdlPainter::QuadCopy {
    SDL_Texture* texture = nullptr;
    SDL_Rect source{};
    SDL_FRect target{};
    Rgba8 color;
    SDL_RendererFlip flip = SDL_FLIP_NONE;
};

SdlPainter::SdlPainter(SDL_Renderer* target)
    : renderer(target), id(nextPainterId()), resizesOnce(keepsResizedCopies(target)),
      uploads(std::make_shared<std::vector<SdlUpload*>>()) {}

SdlPainter::~SdlPainter() = default;

void SdlPainter::setOutputScale(float outputScale) {
    scale = outputScale > 0 ? outputScale : 1;
}

bool SdlPainter::needsUpload(const Texture& texture) const {
    const Texture::UploadSlot& slot = texture.uploadSlot();
    return slot.ownerId != id || slot.version != texture.version() || !slot.upload ||
           static_cast<const SdlUpload&>(*slot.upload).released() ||
           (texture.followsOutputScale() && slot.outputScale != scale);
}

void SdlPainter::uploadNewTextures(const DrawList& list, const SDL_Rect& viewport) {
    std::vector<const Texture*> fresh;
    for (const DrawItem& item : list.items()) {
        if (item.texture && needsUpload(*item.texture) && !offViewport(list, item, viewport) &&
            std::find(fresh.begin(), fresh.end(), item.texture) == fresh.end()) {
            fresh.push_back(item.texture);
        }
    }
    // Decoding lifts the heap by a picture or two for a moment: the code pages gathered since the
    // last release go first, so that the two highs do not add up. Not at the first frame, whose
    // code start-up has only just brought in.
    if (frame > 1 && std::any_of(fresh.begin(), fresh.end(), [](const Texture* t) {
            return t->followsOutputScale() && !t->pixelsInMemory();
        })) {
        CodePages::release();
    }
    // Each texture is uploaded as soon as its pixels are ready, while the larger ones still
    // decode. Its SDL texture is made only then: made ahead, it would sit beside another decode's
    // original and resized copy, which is the start-up's highest moment.
    std::vector<std::optional<Prepared>> ready(fresh.size());
    bool uploadedAny = false;
    const auto prepare = [&](std::size_t i, Image decoded) {
        ready[i] = prepared(*fresh[i], std::move(decoded), scale);
    };
    const auto uploadReady = [&](std::size_t i) {
        if (ready[i]->resizeFailed) {
            logFailedResize();
        }
        SDL_Texture* t = emptyTexture(renderer, *fresh[i], ready[i]->width, ready[i]->height);
        if (t) {
            SDL_UpdateTexture(t, nullptr, ready[i]->pixels.data(), ready[i]->width * 4);
        }
        keepUpload(*fresh[i], t);
        ready[i].reset();
        uploadedAny = true;
    };
    // The rest (in memory already, or unreadable) uploadFor() takes as it is.
    Texture::decodeEach(fresh, scale, prepare, uploadReady);
    // The decodes' working copies are gone now.
    if (uploadedAny) {
        Heap::returnFree();
    }
}

void SdlPainter::keepUpload(const Texture& texture, SDL_Texture* made) {
    Texture::UploadSlot& slot = texture.uploadSlot();
    slot.upload = made ? std::make_unique<SdlUpload>(made, uploads, frame) : nullptr;
    slot.ownerId = id;
    slot.version = texture.version();
    slot.outputScale = scale;
}

SdlUpload* SdlPainter::uploadFor(const Texture& texture) {
    if (needsUpload(texture)) {
        texture.uploadSlot().upload.reset();
        keepUpload(texture, upload(renderer, texture, scale));
    }
    return static_cast<SdlUpload*>(texture.uploadSlot().upload.get());
}

void SdlPainter::paint(const DrawList& list, const SDL_Rect& viewport, Color background) {
    ++frame;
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
    uploadNewTextures(list, viewport);
    for (const DrawItem& item : list.items()) {
        if (!offViewport(list, item, viewport)) {
            drawClipped(list, item, viewport);
        }
    }
    SDL_RenderSetClipRect(renderer, nullptr);
    releaseIdleUploads();
}

void SdlPainter::releaseIdleUploads() {
    // Once a second at 60 frames a second is soon enough, for copies at sizes no longer drawn too.
    constexpr std::uint64_t Every = 60;
    if (frame % Every != 0) {
        return;
    }
    bool released = false;
    for (SdlUpload* upload : *uploads) {
        // A zoom's last size, or a sprite back at its own size, keeps no copy.
        released = upload->forgetSizesBefore(frame) || released;
        if (!upload->released() && upload->lastDrawn + IdlePaintsBeforeRelease < frame) {
            upload->release();
            released = true;
        }
    }
    if (released) {
        Heap::returnFree();
    }
}

void SdlPainter::drawClipped(const DrawList& list, const DrawItem& item, const SDL_Rect& viewport) {
    SdlUpload* uploaded = nullptr;
    if (item.texture) {
        uploaded = uploadFor(*item.texture);
        if (!uploaded) {
            return;
        }
        uploaded->lastDrawn = frame;
    }
    const std::optional<QuadCopy> copy = item.plainQuad ? quadCopy(list, item, uploaded) : std::nullopt;
    const auto draw = [&] {
        if (copy) {
            drawCopy(*copy);
        } else {
            drawTriangles(list, item, uploaded ? uploaded->texture : nullptr);
        }
    };
    if (!item.clip) {
        SDL_RenderSetClipRect(renderer, nullptr);
        draw();
        return;
    }
    const ClipRegions regions = clipRegions(*item.clip, viewport.w, viewport.h);
    for (int i = 0; i < regions.count; ++i) {
        const PixelRect& part = regions.parts[static_cast<std::size_t>(i)];
        const SDL_Rect area{part.x, part.y, part.width, part.height};
        SDL_RenderSetClipRect(renderer, &area);
        draw();
    }
}

std::optional<SdlPainter::QuadCopy> SdlPainter::quadCopy(const DrawList& list, const DrawItem& item,
                                                         SdlUpload* uploaded) {
    const std::span<const Vertex> v = list.verticesOf(item);
    const Vertex& a = v[0];
    const Vertex& c = v[2];
    QuadCopy copy;
    copy.color = a.color;
    if (!uploaded) {
        copy.target = copyTarget(a, c, 0, 0);
        return copy;
    }
    copy.texture = uploaded->texture;
    int textureWidth = 0, textureHeight = 0;
    SDL_QueryTexture(copy.texture, nullptr, nullptr, &textureWidth, &textureHeight);
    if (!wholePixels(a.u, c.u, textureWidth, copy.source.x, copy.source.w) ||
        !wholePixels(a.v, c.v, textureHeight, copy.source.y, copy.source.h)) {
        return std::nullopt;
    }
    copy.target = copyTarget(a, c, copy.source.w, copy.source.h);
    int flip = SDL_FLIP_NONE;
    if ((c.x < a.x) != (c.u < a.u)) {
        flip |= SDL_FLIP_HORIZONTAL;
    }
    if ((c.y < a.y) != (c.v < a.v)) {
        flip |= SDL_FLIP_VERTICAL;
    }
    copy.flip = static_cast<SDL_RendererFlip>(flip);
    const int width = static_cast<int>(copy.target.w), height = static_cast<int>(copy.target.h);
    // Only the linear stretch is the same made once as made on every draw.
    if (resizesOnce && item.texture->smooth && width > 0 && height > 0 &&
        (width != copy.source.w || height != copy.source.h)) {
        if (SDL_Texture* resized = uploaded->resizedCopy(renderer, copy.source, width, height, frame)) {
            copy.texture = resized;
            copy.source = {0, 0, width, height};
        }
    }
    return copy;
}

void SdlPainter::drawCopy(const QuadCopy& copy) {
    if (!copy.texture) {
        SDL_SetRenderDrawColor(renderer, copy.color.r, copy.color.g, copy.color.b, copy.color.a);
        SDL_RenderFillRectF(renderer, &copy.target);
        return;
    }
    SDL_SetTextureColorMod(copy.texture, copy.color.r, copy.color.g, copy.color.b);
    SDL_SetTextureAlphaMod(copy.texture, copy.color.a);
    if (copy.flip == SDL_FLIP_NONE) {
        SDL_RenderCopyF(renderer, copy.texture, &copy.source, &copy.target);
    } else {
        SDL_RenderCopyExF(renderer, copy.texture, &copy.source, &copy.target, 0, nullptr, copy.flip);
    }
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

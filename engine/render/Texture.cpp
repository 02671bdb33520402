#include "engine/render/Texture.h"

#include "engine/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Png.h"
#include "engine/io/Resources.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace engine {
namespace {

// A browser build without threads decodes everything on the frame loop.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool HasThreads = false;
#else
constexpr bool HasThreads = true;
#endif

} // namespace

Texture::Texture(Image image) : size{image.width, image.height}, pixels(std::move(image)) {}

Texture::Texture(std::filesystem::path source, Size known) : file(std::move(source)), size(known) {}

std::shared_ptr<Texture> Texture::fromImage(Image image) {
    return std::make_shared<Texture>(std::move(image));
}

std::shared_ptr<Texture> Texture::fromFile(std::filesystem::path file, int width, int height) {
    return std::shared_ptr<Texture>(new Texture(std::move(file), Size{width, height}));
}

std::shared_ptr<Texture> Texture::resource(std::string_view name) {
    static std::map<std::string, std::weak_ptr<Texture>, std::less<>> loaded;
    if (auto it = loaded.find(name); it != loaded.end()) {
        if (auto shared = it->second.lock()) {
            return shared;
        }
    }
    auto image = Resources::image(name);
    if (!image) {
        Log::write("texture resource not found: " + std::string(name));
        return nullptr;
    }
    auto texture = fromImage(std::move(*image));
    loaded.insert_or_assign(std::string(name), texture);
    return texture;
}

void Texture::decodeTogether(std::span<const Texture* const> textures) {
    std::vector<const Texture*> pending;
    for (const Texture* texture : textures) {
        if (texture->waitsForFile() && std::find(pending.begin(), pending.end(), texture) == pending.end()) {
            pending.push_back(texture);
        }
    }
    std::vector<std::optional<Image>> decoded(pending.size());
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i = next++; i < pending.size(); i = next++) {
            decoded[i] = pending[i]->decodeFile();
        }
    };
    {
        // Each decode holds about three copies of its image at its peak, so only a few at once.
        constexpr std::size_t MostAtOnce = 4;
        const std::size_t helpers = std::min(
            {pending.size(), MostAtOnce, static_cast<std::size_t>(std::thread::hardware_concurrency())});
        std::vector<std::thread> threads;
        for (std::size_t i = 1; HasThreads && i < helpers; ++i) {
            threads.emplace_back(work);
        }
        work();
        for (std::thread& thread : threads) {
            thread.join();
        }
    }
    for (std::size_t i = 0; i < pending.size(); ++i) {
        pending[i]->keep(std::move(decoded[i]));
    }
}

const Image& Texture::image() const {
    if (!pixels) {
        keep(unreadable ? std::nullopt : decodeFile());
    }
    return *pixels;
}

std::optional<Image> Texture::decodeFile() const {
    const auto bytes = Files::readBytes(file);
    auto image = bytes ? Png::decode(*bytes) : std::nullopt;
    if (!image || image->width != size.width || image->height != size.height) {
        return std::nullopt;
    }
    return image;
}

void Texture::keep(std::optional<Image> decoded) const {
    if (!decoded && !unreadable) {
        Log::write("texture not loaded: " + file.string());
        unreadable = true;
    }
    pixels = decoded ? std::move(*decoded) : Image{};
}

void Texture::setImage(Image replacement) {
    size = {replacement.width, replacement.height};
    pixels = std::move(replacement);
    file.clear();
    ++revision;
}

void Texture::releasePixels() const {
    if (!file.empty()) {
        pixels.reset();
    }
}

} // namespace engine

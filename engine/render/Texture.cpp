#include "engine/render/Texture.h"

#include "engine/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Png.h"
#include "engine/io/Resources.h"

#include <map>
#include <string>

namespace engine {

Texture::Texture(Image image) : pixels(std::move(image)) {}

std::shared_ptr<Texture> Texture::fromImage(Image image) {
    return std::make_shared<Texture>(std::move(image));
}

std::shared_ptr<Texture> Texture::load(const std::filesystem::path& file) {
    auto bytes = Files::readBytes(file);
    auto image = bytes ? Png::decode(*bytes) : std::nullopt;
    if (!image) {
        Log::write("texture not loaded: " + file.string());
        return nullptr;
    }
    return fromImage(std::move(*image));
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

void Texture::setImage(Image replacement) {
    pixels = std::move(replacement);
    ++revision;
}

} // namespace engine

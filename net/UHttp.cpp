#include "net/UHttp.h"

#include "core/events/EventData.h"
#include "data/Constant.h"
#include "data/GameData.h"
#include "engine/Log.h"
#include "engine/core/Background.h"
#include "engine/core/World.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"
#include "engine/io/Png.h"
#include "engine/io/Resources.h"
#include "engine/render/Texture.h"

#include <cstdio>

using data::Constant;
using data::GameData;

namespace net {

namespace {

engine::HttpOptions& limits() {
    static engine::HttpOptions options;
    return options;
}

// Cache names come from the server (icon names) and from addresses, so only a plain name that
// stays directly inside the cache folder is accepted: no separator, no "." or "..", no NUL.
bool isPlainFileName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

bool succeeded(const engine::HttpRequest& transfer) {
    return transfer.isDone() && transfer.error().empty();
}

constexpr engine::Png::Limits ImageLimits{UHttp::MaxImageSide, static_cast<std::size_t>(UHttp::MaxImageSide) *
                                                                   UHttp::MaxImageSide};

struct ReceivedImage {
    std::optional<engine::Image> picture;
    bool cached = false;
};

// Runs in the background: only the bytes and the file name, nothing of the scene.
ReceivedImage decodeAndCache(const std::vector<std::uint8_t>& bytes, const std::filesystem::path& cacheCopy) {
    ReceivedImage received{engine::Png::decode(bytes, ImageLimits), false};
    if (received.picture && !cacheCopy.empty()) {
        const auto png = engine::Png::encode(*received.picture);
        received.cached = png && engine::Files::writeBytes(cacheCopy, *png);
    }
    return received;
}

// curl takes file addresses percent-encoded; spaces or "#" in a folder name would break them.
std::string fileAddress(const std::filesystem::path& file) {
    std::error_code ec;
    const std::string path = std::filesystem::absolute(file, ec).string();
    std::string address = "file://";
    for (unsigned char c : ec ? file.string() : path) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           std::string_view("/-._~").find(static_cast<char>(c)) != std::string_view::npos;
        if (plain) {
            address += static_cast<char>(c);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            address += escaped;
        }
    }
    return address;
}

} // namespace

// --- choosing the source ------------------------------------------------------------------------

void UHttp::Read(const std::string& FileName, int Type, bool check, bool isResources,
                 const std::string& Path) {
    if (isResources) {
        if (Type == image) {
            ReadResourcesImage(FileName);
        } else if (Type == json) {
            ReadResourcesJSON(FileName);
        }
        return;
    }
    if (check) {
        readWithCheck(FileName, Type, Path);
        return;
    }
    // Without the check only texts are served: downloaded when a folder is given, else cached.
    if (Type == json) {
        readFrom(Path.empty() ? Source::Cache : Source::Web, FileName, Type, Path);
    }
}

void UHttp::readWithCheck(const std::string& FileName, int Type, const std::string& Path) {
    if (Type == image || Type == json) {
        readFrom(CheckLocalFile(FileName) ? Source::Cache : Source::Web, FileName, Type, Path);
    }
}

void UHttp::readFrom(Source source, const std::string& FileName, int Type, const std::string& Path) {
    if (source == Source::Cache) {
        if (!isPlainFileName(FileName) || !ensureCacheFolder()) {
            failLater();
            return;
        }
        follow(engine::HttpRequest::get(fileAddress(cacheFolder() / FileName), limits()),
               [this, Type](const engine::HttpRequest& transfer) {
                   Type == image ? finishImage(transfer, {}) : finishCachedText(transfer);
               });
        return;
    }
    const std::string address = webAddress(FileName, Type, Path);
    // Images are cached under their own name, texts under the last component of the address.
    const std::string cacheName = Type == image ? FileName : GetFileName(address, json).value_or("");
    if (!isPlainFileName(cacheName) || address.find('\0') != std::string::npos) {
        failLater();
        return;
    }
    follow(engine::HttpRequest::get(address, limits()),
           [this, Type, cacheName](const engine::HttpRequest& transfer) {
               if (Type == image) {
                   // A folder that cannot be made fails the cache write, which only costs a
                   // download next time.
                   ensureCacheFolder();
                   finishImage(transfer, cacheFolder() / cacheName);
               } else {
                   finishWebText(transfer, cacheName);
               }
           });
}

std::string UHttp::webAddress(const std::string& FileName, int Type, const std::string& Path) {
    if (!Path.empty()) {
        return Path + FileName;
    }
    if (FileName.find("http") != std::string::npos) {
        return FileName;
    }
    const GameData& game = GameData::getInstance();
    return Type == image ? Constant::ImageServiceHost + game.ImagesFilePath + FileName
                         : Constant::TxtServiceHost + game.ConfigFilePath + FileName;
}

void UHttp::follow(engine::HttpRequest request, std::function<void(const engine::HttpRequest&)> finish) {
    auto transfer = std::make_shared<engine::HttpRequest>(std::move(request));
    world().startRoutine(*this, [this, transfer, finish = std::move(finish)] {
        transfer->poll();
        if (!transfer->isDone()) {
            return false;
        }
        // A loader disposed earlier in this frame answers nothing.
        if (!deleted()) {
            finish(*transfer);
        }
        return true;
    });
}

// Refused reads answer in a later frame like every other read, so the user's set-up after
// Read() is complete before the handler runs.
void UHttp::failLater() {
    world().startRoutine(*this, [this] {
        if (!deleted()) {
            dispatchError();
        }
        return true;
    });
}

// --- finishing ----------------------------------------------------------------------------------

void UHttp::finishWebText(const engine::HttpRequest& transfer, const std::string& cacheName) {
    if (!succeeded(transfer)) {
        dispatchError();
        return;
    }
    // The caller takes a completed text read as "the file is kept locally" (the level list is
    // read back from the cache later), so a text that could not be cached is a failed read.
    if (!SaveTxtToLocal(cacheName, transfer.text())) {
        engine::Log::write("UHttp: could not cache " + cacheName);
        dispatchError();
        return;
    }
    dispatchText(transfer.text());
}

void UHttp::finishCachedText(const engine::HttpRequest& transfer) {
    if (succeeded(transfer)) {
        dispatchText(transfer.text());
    } else {
        dispatchError();
    }
}

void UHttp::finishImage(const engine::HttpRequest& transfer, const std::filesystem::path& cacheCopy) {
    if (!succeeded(transfer)) {
        dispatchError();
        return;
    }
    auto pending = engine::runInBackground(
        [bytes = std::vector<std::uint8_t>(transfer.bytes().begin(), transfer.bytes().end()), cacheCopy] {
            return decodeAndCache(bytes, cacheCopy);
        });
    world().startRoutine(*this, [this, pending, cacheCopy] {
        if (!pending->ready()) {
            return false;
        }
        if (deleted()) {
            return true;
        }
        ReceivedImage received = pending->take();
        if (!received.picture) {
            dispatchError();
            return true;
        }
        // The picture is in hand either way; an uncached image is only downloaded again.
        if (!cacheCopy.empty() && !received.cached) {
            engine::Log::write("UHttp: could not cache " + cacheCopy.filename().string());
        }
        texture = engine::Texture::fromImage(std::move(*received.picture));
        dispatchCompleted();
        return true;
    });
}

void UHttp::dispatchText(const std::string& text) {
    dispatchEvent(EVENT_HTTP_LOCDCOMPLTE,
                  engine::Value(Corvel::Core::Events::EventData(engine::Value(text))));
}

void UHttp::dispatchCompleted() {
    dispatchEvent(EVENT_HTTP_LOCDCOMPLTE);
}

void UHttp::dispatchError() {
    dispatchEvent(EVENT_HTTP_ERROR);
}

void UHttp::Dispose() {
    texture.reset();
    DisplayObject::Dispose();
}

// --- built-in resources -------------------------------------------------------------------------

// Built-in resources are named by their file, extension included, so the name is used as given.
// A missing resource is a failed read rather than a completion without content.
void UHttp::ReadResourcesImage(const std::string& Url) {
    auto found = engine::Texture::resource(Url);
    if (!found) {
        dispatchError();
        return;
    }
    texture = std::move(found);
    dispatchCompleted();
}

void UHttp::ReadResourcesJSON(const std::string& Url) {
    auto text = engine::Resources::text(Url);
    if (!text) {
        dispatchError();
        return;
    }
    dispatchText(*text);
}

// --- the cache folder ---------------------------------------------------------------------------

std::filesystem::path UHttp::cacheFolder() {
    return engine::Paths::persistentDataPath() / "Resources";
}

std::string UHttp::GetLocalDataPath() {
    return cacheFolder().string() + "/";
}

bool UHttp::ensureCacheFolder() {
    return engine::Files::folderExists(cacheFolder()) || engine::Files::createFolder(cacheFolder());
}

bool UHttp::CheckLocalFile(const std::string& fileName) {
    if (!engine::Files::folderExists(cacheFolder())) {
        engine::Files::createFolder(cacheFolder());
        return false;
    }
    return isPlainFileName(fileName) && engine::Files::fileExists(cacheFolder() / fileName);
}

bool UHttp::SaveImageToLocal(const std::string& fileName, std::span<const std::uint8_t> pngData) {
    return isPlainFileName(fileName) && ensureCacheFolder() &&
           engine::Files::writeBytes(cacheFolder() / fileName, pngData);
}

// The write replaces the file whole, so an old copy is never lost before the new one is there.
bool UHttp::SaveTxtToLocal(const std::string& fileName, const std::string& txt) {
    return isPlainFileName(fileName) && ensureCacheFolder() &&
           engine::Files::writeText(cacheFolder() / fileName, txt + "\n");
}

std::optional<std::string> UHttp::GetFileName(std::string_view Name, int Type) {
    if (Type == image) {
        const auto dot = Name.rfind('.');
        return std::string(dot == std::string_view::npos ? Name : Name.substr(0, dot));
    }
    if (Type == json) {
        const auto slash = Name.rfind('/');
        return std::string(slash == std::string_view::npos ? Name : Name.substr(slash + 1));
    }
    return std::nullopt;
}

engine::HttpOptions UHttp::transferLimits() {
    return limits();
}

void UHttp::setTransferLimits(const engine::HttpOptions& options) {
    limits() = options;
}

void UHttp::reset() {
    limits() = engine::HttpOptions{};
}

} // namespace net

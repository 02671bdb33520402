#pragma once
#include "core/display/DisplayObject.h"
#include "engine/io/Http.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine {
class Texture;
}

namespace net {

// Reads one text file or one image, from the file service, from the local cache or from the
// built-in resources, and answers with one of two events. Downloads are kept in the cache folder
// under their file names, so a file fetched once is read locally from then on.
//
// Use: put it on a fresh scene object, listen for both events, call Read once, and Dispose the
// loader in both handlers.
class UHttp : public Corvel::Core::Display::DisplayObject {
  public:
    static constexpr std::string_view EVENT_HTTP_LOCDCOMPLTE = "http_locd_comleted";
    static constexpr std::string_view EVENT_HTTP_ERROR = "http_locd_error";
    static constexpr int image = 1;
    static constexpr int json = 2;
    // The largest picture drawn from a download is the popup's 72-pixel image row; 512 pixels
    // leaves room for a window seven times the design size. Larger images are refused from their
    // header, before any pixel is decoded.
    static constexpr int MaxImageSide = 512;

    // `Path` is the web folder ending in "/", or empty for none.
    void Read(const std::string& FileName, int Type, bool check, bool isResources,
              const std::string& Path = "");
    // The image delivered by the last image read; null before one succeeded.
    std::shared_ptr<engine::Texture> GetTexture() const { return texture; }
    void Dispose() override;

    // Both return false when the name is not a plain cache file name or the write failed.
    static bool SaveImageToLocal(const std::string& fileName, std::span<const std::uint8_t> pngData);
    static bool SaveTxtToLocal(const std::string& fileName, const std::string& txt);

    void ReadResourcesImage(const std::string& Url);
    void ReadResourcesJSON(const std::string& Url);

    // `image`: the name without its last extension; `json`: the last path component; nothing for
    // any other type.
    static std::optional<std::string> GetFileName(std::string_view Name, int Type);
    // The cache folder, ending in "/".
    static std::string GetLocalDataPath();
    // Creates the cache folder when it is missing (and then answers false).
    static bool CheckLocalFile(const std::string& fileName);

    // Connect and total timeouts and the largest body, for every loader.
    static engine::HttpOptions transferLimits();
    static void setTransferLimits(const engine::HttpOptions& limits);
    // The limits as a fresh process has them.
    static void reset();

  private:
    enum class Source { Web, Cache };

    void readWithCheck(const std::string& FileName, int Type, const std::string& Path);
    void readFrom(Source source, const std::string& FileName, int Type, const std::string& Path);
    // Starts polling `request` from the frame loop and hands it to `finish` once it is done.
    void follow(engine::HttpRequest request, std::function<void(const engine::HttpRequest&)> finish);
    void failLater();

    void finishWebText(const engine::HttpRequest& transfer, const std::string& cacheName);
    void finishCachedText(const engine::HttpRequest& transfer);
    // Decodes the received image (and, for a download, writes its cache copy) in the background;
    // `cacheCopy` is empty for an image read from the cache. The answer comes in a later frame.
    void finishImage(const engine::HttpRequest& transfer, const std::filesystem::path& cacheCopy);

    void dispatchText(const std::string& text);
    void dispatchCompleted();
    void dispatchError();

    static std::string webAddress(const std::string& FileName, int Type, const std::string& Path);
    static std::filesystem::path cacheFolder();
    static bool ensureCacheFolder();

    std::shared_ptr<engine::Texture> texture;
};

} // namespace net

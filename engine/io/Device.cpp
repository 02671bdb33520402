/*
 * Provides a per-folder device id and the name of the build's platform. uniqueId() answers from a
 * cached value while the user data folder stays the same; otherwise it reads the id file there, or
 * draws a new id and tries to save it.
 */
#include "engine/io/Device.h"

#include "engine/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <random>

namespace engine {
namespace {

constexpr std::size_t IdLength = 32;

struct KnownId {
    std::filesystem::path folder;
    std::string id;
};

bool isWellFormed(const std::string& id) {
    return id.size() == IdLength && std::all_of(id.begin(), id.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

std::optional<std::string> storedId(const std::filesystem::path& file) {
    auto text = Files::readText(file, 4096);
    if (!text) {
        return std::nullopt;
    }
    // Drops the line end that saving adds. If the text holds nothing but line ends, npos + 1 wraps
    // to 0 and the empty result fails the check below.
    auto id = text->substr(0, text->find_last_not_of("\r\n") + 1);
    if (!isWellFormed(id)) {
        return std::nullopt;
    }
    return id;
}

std::string freshId() {
    static constexpr char Digits[] = "0123456789abcdef";
    std::random_device source;
    std::string id;
    while (id.size() < IdLength) {
        auto bits = source();
        // Takes the lowest four bits first: 0x1234abcd yields "dcba4321". At eight digits a draw,
        // an id needs four draws.
        for (int nibble = 0; nibble < 8 && id.size() < IdLength; ++nibble, bits >>= 4) {
            id += Digits[bits & 0xf];
        }
    }
    return id;
}

std::string loadOrCreateId(const std::filesystem::path& folder) {
    auto file = folder / "device-id";
    // A missing, oversized or malformed file counts as no id, and a new one is written over it.
    if (auto id = storedId(file)) {
        return *id;
    }
    auto id = freshId();
    if (!Files::createFolder(folder) || !Files::writeText(file, id + "\n")) {
        Log::write("Device: could not save the device id in " + file.string());
    }
    return id;
}

} // namespace

std::string Device::uniqueId() {
    static KnownId known;
    auto folder = Paths::userDataDir();
    // The folder is compared as well, so a change of data folder during the run switches to that
    // folder's id.
    if (known.id.empty() || known.folder != folder) {
        known = {folder, loadOrCreateId(folder)};
    }
    return known.id;
}

// Android is tested by name before the fallback, which answers "Linux" for every platform not
// listed.
std::string Device::platformName() {
#if defined(__ANDROID__)
    return "Android";
#elif defined(__APPLE__)
    return "macOS";
#elif defined(_WIN32)
    return "Windows";
#elif defined(__EMSCRIPTEN__)
    return "Web";
#else
    return "Linux";
#endif
}

} // namespace engine

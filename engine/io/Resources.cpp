/*
 * Turns asset names into paths under the data folder and loads them as text or decoded images.
 * Both kinds of request go through the same lookup, which checks how the name is spelled first and
 * then where the path really leads, so a refused name ends as an empty optional.
 */
#include "engine/io/Resources.h"

#include "engine/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"
#include "engine/io/Png.h"

#include <algorithm>

namespace engine {
namespace {

bool isPlainRelativeName(std::string_view name) {
    if (name.empty() || name.find('\0') != std::string_view::npos ||
        name.find('\\') != std::string_view::npos) {
        return false;
    }
    std::filesystem::path path(name);
    return path.is_relative() &&
           std::none_of(path.begin(), path.end(), [](const auto& part) { return part == ".."; });
}

// Links inside the asset folder may still point elsewhere; compare where things really are.
bool staysInside(const std::filesystem::path& folder, const std::filesystem::path& file) {
    // weakly_canonical accepts a path whose tail does not exist, so a missing file is not refused
    // here and locate may return a path with no file behind it.
    std::error_code ec;
    auto realFolder = std::filesystem::weakly_canonical(folder, ec);
    auto realFile = ec ? std::filesystem::path() : std::filesystem::weakly_canonical(file, ec);
    if (ec) {
        return false;
    }
    // Compares whole path parts, not characters: "/data2/x" seen from "/data" gives "../data2/x"
    // and is refused, where a prefix test would let it through.
    auto relative = realFile.lexically_relative(realFolder);
    return !relative.empty() && *relative.begin() != "..";
}

std::string printable(std::string_view name) {
    std::string shown;
    for (char c : name) {
        // A NUL becomes two visible characters, so the name stays whole in the log.
        shown += c == '\0' ? std::string("\\0") : std::string(1, c);
    }
    return shown;
}

} // namespace

std::optional<std::filesystem::path> Resources::locate(std::string_view name) {
    auto folder = Paths::dataPath();
    if (isPlainRelativeName(name)) {
        auto file = folder / std::filesystem::path(name);
        if (staysInside(folder, file)) {
            return file;
        }
    }
    Log::write("Resources: refused the name \"" + printable(name) + "\"");
    return std::nullopt;
}

std::optional<std::string> Resources::text(std::string_view name) {
    auto file = locate(name);
    return file ? Files::readText(*file) : std::nullopt;
}

std::optional<Image> Resources::image(std::string_view name) {
    auto file = locate(name);
    auto bytes = file ? Files::readBytes(*file) : std::nullopt;
    return bytes ? Png::decode(*bytes) : std::nullopt;
}

} // namespace engine

#pragma once
#include "engine/io/Image.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The built-in assets, by name relative to Paths::dataPath(), e.g. "images/foo.png". Names that
// could reach outside that folder (absolute, "..", NUL, backslash, a link leading out) are
// refused with a log line.
class Resources {
  public:
    static std::optional<std::string> text(std::string_view name);
    static std::optional<Image> image(std::string_view name);
    // The file a name stands for, or nothing when the name is refused.
    static std::optional<std::filesystem::path> locate(std::string_view name);
};

} // namespace engine

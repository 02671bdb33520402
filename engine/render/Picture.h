#pragma once
#include "engine/io/Image.h"

#include <filesystem>

namespace engine {

// Writes a picture as PNG; false (and a log line) when it cannot.
bool writePng(const Image& image, const std::filesystem::path& file);

} // namespace engine

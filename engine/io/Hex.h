#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Lowercase hex of the bytes, and back (strict: even length, 0-9 a-f only).
std::string hexOf(std::string_view bytes);
std::optional<std::string> bytesOfHex(std::string_view hex);

} // namespace engine

/*
 * Writes each byte as two hex digits, high half first, and reads such text back, giving nothing at
 * all if one character is bad.
 */
#include "engine/io/Hex.h"

#include <cstdint>

namespace engine {

std::string hexOf(std::string_view bytes) {
    static constexpr std::string_view Digits = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        // A plain char may be negative, and shifting it would then index outside Digits.
        const auto b = static_cast<std::uint8_t>(c);
        out.push_back(Digits[b >> 4]);
        out.push_back(Digits[b & 0x0F]);
    }
    return out;
}

std::optional<std::string> bytesOfHex(std::string_view hex) {
    const auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') {
            return c - '0';
        }
        return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    };
    if (hex.size() % 2 != 0) {
        return std::nullopt;
    }
    std::string out;
    out.reserve(hex.size() / 2);
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int high = nibble(hex[i]);
        const int low = nibble(hex[i + 1]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        // For "e9" the halves are 14 and 9, giving 14 * 16 + 9 = 233.
        out.push_back(static_cast<char>(high << 4 | low));
    }
    return out;
}

} // namespace engine

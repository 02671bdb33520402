#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace orbtangle {

// A name the player gives themselves for the rankings.
inline constexpr std::size_t LongestName = 16;

// What the overlay says when a typed name cannot be taken.
inline constexpr const char* NameLengthRefused = "1 to 16 characters, please.";
inline constexpr const char* NameGlyphRefused = "Letters, digits, spaces and . , ! ? : ( ) - _ ' & only.";

// The typed name without the spaces around it, or why it cannot be taken. Only what the game's
// faces draw is taken, so control characters, markup and broken UTF-8 are refused too.
struct NameCheck {
    std::string name;
    std::optional<std::string> refusal;
};
NameCheck checkName(std::string_view typed);

// A name as the faces can draw it: any glyph they lack (another player's name may hold one)
// shows as "?".
std::string drawableName(std::string_view name);

} // namespace orbtangle

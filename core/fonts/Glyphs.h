#pragma once
// Header only: the image generator lays its glyph sheets out by the same rule as the game.
#include <algorithm>
#include <cstddef>
#include <string_view>
#include <vector>

namespace Corvel::Core::Fonts {

// The glyphs of the game's two faces, in the order of their sheets. New glyphs go at the end:
// the texts' layouts name glyphs by their place.
inline constexpr std::string_view GlyphOrder =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789,.!?: +\xC3\x97/()-_'&";

// Texts and glyph orders are UTF-8: one glyph is one UTF-8 sequence, so that a letter beyond
// ASCII (the "×" of a combo) takes one glyph like any other. A stray byte counts as one glyph.
inline std::vector<std::string_view> splitGlyphs(std::string_view text) {
    std::vector<std::string_view> glyphs;
    std::size_t at = 0;
    while (at < text.size()) {
        const auto lead = static_cast<unsigned char>(text[at]);
        std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        length = std::min(length, text.size() - at);
        glyphs.push_back(text.substr(at, length));
        at += length;
    }
    return glyphs;
}

// The glyph's place in the order, or npos.
inline std::size_t glyphPosition(std::string_view order, std::string_view glyph) {
    std::size_t index = 0;
    for (std::string_view g : splitGlyphs(order)) {
        if (g == glyph) {
            return index;
        }
        ++index;
    }
    return std::string_view::npos;
}

} // namespace Corvel::Core::Fonts

/*
 * Checks a typed name against its length and the glyphs the game's fonts hold, and makes any name
 * drawable by replacing the glyphs they lack.
 */
#include "host/PlayerName.h"

#include "core/fonts/Glyphs.h"

namespace orbtangle {
namespace {

using Corvel::Core::Fonts::GlyphOrder;
using Corvel::Core::Fonts::glyphPosition;
using Corvel::Core::Fonts::splitGlyphs;

// "×" is the combo's sign, not a letter of a name.
bool nameGlyph(std::string_view glyph) {
    return glyph != "\xC3\x97" && glyphPosition(GlyphOrder, glyph) != std::string_view::npos;
}

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    // For "  Al B " the first letter is at 2 and the last at 5, so 5 - 2 + 1 = 4 characters remain
    // and the inner space stays.
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

} // namespace

NameCheck checkName(std::string_view typed) {
    const std::string_view name = trimmed(typed);
    const auto glyphs = splitGlyphs(name);
    // Length is counted in glyphs after trimming, so spaces around a name use up none of the 16.
    if (glyphs.empty() || glyphs.size() > LongestName) {
        return {std::string(name), NameLengthRefused};
    }
    for (std::string_view glyph : glyphs) {
        if (!nameGlyph(glyph)) {
            return {std::string(name), NameGlyphRefused};
        }
    }
    return {std::string(name), std::nullopt};
}

std::string drawableName(std::string_view name) {
    std::string shown;
    for (std::string_view glyph : splitGlyphs(name)) {
        shown += glyphPosition(GlyphOrder, glyph) != std::string_view::npos ? glyph : "?";
    }
    return shown;
}

} // namespace orbtangle

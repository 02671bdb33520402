#pragma once
#include <cstdint>

namespace Corvel::Core::Fonts {

// One laid-out character: its glyph index in the text's character set and its advance in
// Flash pixels, the text's scale already applied.
struct FontUO {
    FontUO(std::int32_t glyphIndex, float advance) : index(glyphIndex), width(advance) {}

    std::int32_t index;
    float width;
};

} // namespace Corvel::Core::Fonts

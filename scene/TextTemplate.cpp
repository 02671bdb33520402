#include "scene/TextTemplate.h"

#include "core/fonts/Glyphs.h"
#include "core/fonts/ImageText.h"
#include "engine/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "scene/Art.h"

#include <algorithm>
#include <string>
#include <vector>

namespace scene {

using Corvel::Core::Fonts::ImageText;

namespace {

struct Face {
    std::vector<ImageText::GlyphTemplate> glyphs;
    std::vector<float> widths;
};

// Glyph i is frame i + 1 of the face's sheet, drawn at its cell size around its centre.
ImageText::GlyphTemplate sheetGlyph(const std::string& name, int frame) {
    return ImageText::GlyphTemplate([name, frame](engine::World& world) -> engine::SceneObject& {
        return makeSprite(world, "glyph", name, nullptr, {.frame = frame});
    });
}

// Holds a glyph's place in the row without drawing anything.
ImageText::GlyphTemplate blankGlyph() {
    return ImageText::GlyphTemplate(
        [](engine::World& world) -> engine::SceneObject& { return world.create("glyph"); });
}

// The face always covers the whole glyph order, so a missing or short font table draws blanks
// (with one log line for the face) instead of failing every text that uses it.
Face faceOf(const std::string& name) {
    const FontInfo* font = Art::shared().font(name);
    const std::size_t drawn = font ? Corvel::Core::Fonts::splitGlyphs(font->fontMode).size() : 0;
    const std::size_t wanted = Corvel::Core::Fonts::splitGlyphs(ImageText::DefaultFontMode).size();
    const std::size_t count = std::max(drawn, wanted);
    if (drawn < wanted) {
        engine::Log::write("art: font " + name + " has " + std::to_string(drawn) + " of " +
                           std::to_string(count) + " glyphs; the others draw nothing");
    }
    Face face;
    for (std::size_t index = 0; index < count; ++index) {
        face.glyphs.push_back(index < drawn ? sheetGlyph(name, static_cast<int>(index) + 1) : blankGlyph());
    }
    if (font) {
        face.widths = font->widths;
    }
    // Entries missing from the table fall back to the width rules.
    face.widths.resize(count, 0.0f);
    return face;
}

const Face& font1() {
    static const Face face = faceOf("font1");
    return face;
}

const Face& font2() {
    static const Face face = faceOf("font2");
    return face;
}

} // namespace

engine::Template<ImageText> imageTextTemplate() {
    return engine::Template<ImageText>([](engine::World& world) -> ImageText& {
        auto& text = world.create("ImageText").addComponent<ImageText>();
        text.fontList = font1().glyphs;
        text.widthList = font1().widths;
        text.font2List = font2().glyphs;
        text.width2List = font2().widths;
        return text;
    });
}

} // namespace scene

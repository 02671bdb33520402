#include "scene/TextTemplate.h"

#include "core/fonts/ImageText.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "scene/Art.h"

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
Face faceOf(const std::string& name) {
    Face face;
    const FontInfo* font = Art::shared().font(name);
    if (!font) {
        return face;
    }
    face.widths = font->widths;
    for (std::size_t index = 0; index < font->fontMode.size(); ++index) {
        const int frame = static_cast<int>(index) + 1;
        face.glyphs.emplace_back([name, frame](engine::World& world) -> engine::SceneObject& {
            return makeSprite(world, "glyph", name, nullptr, {.frame = frame});
        });
    }
    // Tables shorter than the glyph order fall back to the width rules.
    face.widths.resize(face.glyphs.size(), 0.0f);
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

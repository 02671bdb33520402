#include "scene/TextTemplate.h"
#include "core/fonts/ImageText.h"
#include "core/utils/ParamTable.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "scene/Art.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Corvel::Core::Fonts::ImageText;
using Corvel::Core::Utils::paramTable;

float advance(const std::string& face, char c) {
    const scene::FontInfo* font = scene::Art::shared().font(face);
    return font->widths.at(font->fontMode.find(c));
}

class TextTemplate : public ::testing::Test {
  protected:
    ImageText& text(const std::string& face, const std::string& content,
                    Corvel::Core::Utils::ParamTable layout = paramTable({{"fontWidth", 15.0f}})) {
        ImageText& t = scene::imageTextTemplate().instantiate(world);
        t.Init(face, content, layout);
        return t;
    }
    engine::World world;
};

TEST_F(TextTemplate, ASpaceAdvancesAsFarAsTheFacesOwnSpace) {
    for (const std::string face : {"font1", "font2"}) {
        ASSERT_NE(scene::Art::shared().font(face), nullptr);
        const float expected = advance(face, 'a') + advance(face, ' ') + advance(face, 'b');
        EXPECT_FLOAT_EQ(text(face, "a b").FontWidth(), expected) << face;
    }
    // The body face's space is narrower than the framework's default blank of 8 pixels.
    EXPECT_LT(advance("font2", ' '), 6);
    // A layout that asks for its own blank width still gets it.
    EXPECT_FLOAT_EQ(text("font2", " ", paramTable({{"fontWidth", 15.0f}, {"blankWidth", 12.0f}})).FontWidth(),
                    12);
}

// "games/apps" once lost its slash: a character outside the glyph order draws as the blank.
TEST_F(TextTemplate, TheSlashIsAGlyphOfBothFacesNotTheBlank) {
    for (const std::string face : {"font1", "font2"}) {
        ImageText& t = text(face, "/ ");
        const auto& glyphs = t.sceneObject().children();
        ASSERT_EQ(glyphs.size(), 2u) << face;
        const auto frameOf = [](const engine::SceneObject& glyph) {
            const auto* sprite = glyph.getComponent<engine::SpriteRenderer>();
            return sprite ? sprite->materials().at(0).textureOffset : engine::Vec2{-1, -1};
        };
        EXPECT_NE(frameOf(*glyphs[0]), frameOf(*glyphs[1])) << face;
    }
}

} // namespace

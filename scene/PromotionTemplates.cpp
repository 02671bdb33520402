/*
 * Builds the promotion widget as a small tree: a press area holding the frame, an icon with a
 * scale animation, and a strip for text. The widget template wires these three into the FlowAds
 * component and gives it a further template for the scrolling text. That text template takes over
 * the stage's glyph and width lists, wrapping each glyph factory so that its sprite shows only
 * inside a mask. Nothing exists in the scene until a template is instantiated in a world.
 */
#include "scene/PromotionTemplates.h"

#include "core/display/DisplayObjectContainer.h"
#include "core/display/SimpleButton.h"
#include "core/display/anim/AnimScale.h"
#include "core/fonts/MoveImageTxt.h"
#include "engine/core/Collider.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "promotion/FlowAds.h"
#include "scene/Art.h"
#include "scene/Controls.h"
#include "scene/TextTemplate.h"

#include <vector>

namespace scene {

using Corvel::Core::Display::DisplayObjectContainer;
using Corvel::Core::Display::SimpleButton;
using Corvel::Core::Display::Anim::AnimScale;
using Corvel::Core::Fonts::ImageText;
using Corvel::Core::Fonts::MoveImageTxt;

namespace {

constexpr std::string_view WidgetLayer = "FlowAd";
// Design pixels: the icon, its frame, and the text strip under them.
constexpr float IconSide = 56;
constexpr float FrameSide = 70;
constexpr float StripY = 50;
// The press area covers the frame and the strip.
constexpr engine::Vec2 PressArea{1.3f, 1.05f};
// In engine units of 100 pixels with y upwards, the area runs from 0.525 - 0.17 = 0.355 above the
// centre to 0.695 below it. That takes in the frame's half height of 0.35 and the strip's origin
// at 0.5.
constexpr engine::Vec2 PressAreaOffset{0, -0.17f};

// With the orders used below, the icon at 2 draws over the frame and the text background at 0.
SpriteOptions onWidgetLayer(int order) {
    return {.sortingLayer = std::string(WidgetLayer), .sortingOrder = order};
}

// Scales a sprite so that one frame of its image is `side` design pixels wide.
void fitWidth(engine::SceneObject& sprite, std::string_view image, float side) {
    // An image missing from the catalog counts as already `side` wide, so its factor is 1.
    // Otherwise both axes get the same factor, which keeps the proportions: a frame 140 wide
    // fitted to 70 is scaled by 0.5.
    const ImageInfo* info = Art::shared().image(image);
    const float width = info ? info->frameDesignSize().x : side;
    const float factor = width > 0 ? side / width : 1;
    sprite.setLocalScale({factor, factor, 1});
}

// The wrapper keeps its own copy of the glyph factory and changes the object after it is built. A
// blank glyph has no renderer and passes through unchanged.
ImageText::GlyphTemplate maskedGlyph(ImageText::GlyphTemplate glyph) {
    return ImageText::GlyphTemplate([glyph](engine::World& world) -> engine::SceneObject& {
        engine::SceneObject& object = glyph.instantiate(world);
        if (auto* renderer = object.getComponent<engine::Renderer>()) {
            renderer->maskInteraction = engine::MaskInteraction::VisibleInsideMask;
        }
        return object;
    });
}

// Order and count are kept, because the width lists are copied as they are and entry i must still
// belong to glyph i.
std::vector<ImageText::GlyphTemplate> masked(const std::vector<ImageText::GlyphTemplate>& glyphs) {
    std::vector<ImageText::GlyphTemplate> clipped;
    clipped.reserve(glyphs.size());
    for (const auto& glyph : glyphs) {
        clipped.push_back(maskedGlyph(glyph));
    }
    return clipped;
}

SimpleButton& pressArea(engine::World& world, engine::SceneObject& widget) {
    auto& button = placed<SimpleButton>(world, "Btn", &widget);
    // The collider sits on the button and the frame is its child, so the scale fitted to the frame
    // does not resize the press area.
    auto& collider = button.sceneObject().addComponent<engine::BoxCollider2D>();
    collider.size = PressArea;
    collider.offset = PressAreaOffset;
    engine::SceneObject& frame =
        makeSprite(world, "Frame", "widget_frame", &button.sceneObject(), onWidgetLayer(0));
    fitWidth(frame, "widget_frame", FrameSide);
    return button;
}

AnimScale& pulsingIcon(engine::World& world, engine::SceneObject& widget) {
    engine::SceneObject& object =
        makeSprite(world, "Icon", "app_icon_placeholder", &widget, onWidgetLayer(2));
    // Whatever size the downloaded icon has, it fills the frame.
    object.getComponent<engine::SpriteRenderer>()->size = engine::Vec2{IconSide / 100, IconSide / 100};
    // The animation is on the icon's own object, so scaling it leaves the frame and the strip
    // alone.
    return object.addComponent<AnimScale>();
}

DisplayObjectContainer& textStrip(engine::World& world, engine::SceneObject& widget) {
    auto& strip = placed<DisplayObjectContainer>(world, "appInfo", &widget, {0, StripY});
    engine::SceneObject& background =
        makeSprite(world, "TextBg", "widget_text_bg", &strip.sceneObject(), onWidgetLayer(0));
    fitWidth(background, "widget_text_bg", promotion::FlowAds::TextShowWidth + 8);
    return strip;
}

} // namespace

engine::Template<MoveImageTxt> widgetTextTemplate() {
    return engine::Template<MoveImageTxt>([](engine::World& world) -> MoveImageTxt& {
        auto& text = world.create("AppInfoText").addComponent<MoveImageTxt>();
        // The faces come from the stage's text template, read off a throwaway copy.
        ImageText& faces = imageTextTemplate().instantiate(world);
        text.fontList = masked(faces.fontList);
        text.widthList = faces.widthList;
        text.font2List = masked(faces.font2List);
        text.width2List = faces.width2List;
        // By now the lists have been copied out, so the donor object can go without leaving a
        // stray text in the world.
        faces.sceneObject().destroy();
        return text;
    });
}

engine::Template<promotion::FlowAds> flowAdsWidgetTemplate() {
    return engine::Template<promotion::FlowAds>([](engine::World& world) -> promotion::FlowAds& {
        engine::SceneObject& object = world.create("FlowAds");
        auto& widget = object.addComponent<promotion::FlowAds>();
        widget.Btn = &pressArea(world, object);
        widget.ImageAnim = &pulsingIcon(world, object);
        widget.appInfo = &textStrip(world, object);
        widget.Fonts_link = widgetTextTemplate();
        return widget;
    });
}

} // namespace scene

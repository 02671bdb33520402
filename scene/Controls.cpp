/*
 * Assembles pictures and buttons from sprites and display objects on the page layer. A picture is
 * one object carrying both sprite and display object, while a button is a pressable parent with
 * its face as a child, linked through _button_display. Sizes come from the shared Art catalog.
 */
#include "scene/Controls.h"

#include "core/display/MovieClip.h"
#include "core/display/SimpleButton.h"
#include "core/display/TweenButton.h"
#include "engine/core/Collider.h"
#include "engine/render/SpriteRenderer.h"
#include "scene/Art.h"

namespace scene {

using Corvel::Core::Display::DisplayObject;
using Corvel::Core::Display::MovieClip;

namespace {

SpriteOptions onPageLayer(int order, int frame = 1) {
    return {.frame = frame, .sortingLayer = std::string(PageLayer), .sortingOrder = order};
}

} // namespace

DisplayObject& picture(engine::World& world, std::string name, std::string_view image,
                       engine::SceneObject* parent, engine::Vec2 flash, int order) {
    auto& shown =
        makeSprite(world, std::move(name), image, parent, onPageLayer(order)).addComponent<DisplayObject>();
    shown.SetFlashPostion(flash.x, flash.y);
    return shown;
}

template <class T>
T& button(engine::World& world, std::string name, std::string_view image, engine::SceneObject* parent,
          engine::Vec2 flash) {
    auto& pressable = placed<T>(world, std::move(name), parent, flash);
    auto& face =
        makeSprite(world, "face", image, &pressable.sceneObject(), onPageLayer(PageOrder::ButtonFace))
            .template addComponent<MovieClip>();
    pressable._button_display = &face;
    const ImageInfo* info = Art::shared().image(image);
    // For an unknown image the button gets one column and a collider of 1 by 1 unit, so it still
    // has an area to press.
    pressable._button_movie_col = info ? info->cols : 1;
    auto& collider = pressable.sceneObject().template addComponent<engine::BoxCollider2D>();
    // Design pixels become engine units: a frame of 120 by 50 gives 1.2 by 0.5.
    collider.size = info ? info->frameDesignSize() * 0.01f : engine::Vec2{1, 1};
    return pressable;
}

// The template's body is in this source file, so other sources can link only to the kinds
// instantiated here; a further kind needs its own line.
template Corvel::Core::Display::SimpleButton& button(engine::World&, std::string, std::string_view,
                                                     engine::SceneObject*, engine::Vec2);
template Corvel::Core::Display::TweenButton& button(engine::World&, std::string, std::string_view,
                                                    engine::SceneObject*, engine::Vec2);

} // namespace scene

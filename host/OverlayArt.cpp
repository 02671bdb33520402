/*
 * Supplies the drawing pieces the overlay's parts share: containers, plain rectangles and lines of
 * bitmap text. Each visible piece is put on one sorting layer, where its order number decides what
 * covers what. Sizes come in design pixels and are scaled by 0.01 to world units.
 */
#include "host/OverlayArt.h"

#include "core/display/Stage.h"
#include "core/fonts/ImageText.h"
#include "core/utils/ParamTable.h"
#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"
#include "scene/Controls.h"

namespace orbtangle::overlay {

using Corvel::Core::Display::DisplayObjectContainer;
using Corvel::Core::Fonts::ImageText;

// Walks the whole subtree, and objects without a renderer are passed through. Children added
// afterwards are not covered, so call it once the subtree is complete.
void raise(engine::SceneObject& object, int order) {
    if (auto* renderer = object.getComponent<engine::Renderer>()) {
        renderer->sortingLayerName = Layer;
        renderer->sortingOrder = order;
    }
    for (const auto& child : object.children()) {
        raise(*child, order);
    }
}

// Gives one colour to the object and everything below it, replacing any colours the children had.
void tint(engine::SceneObject& object, engine::Color colour) {
    if (auto* renderer = object.getComponent<engine::Renderer>()) {
        renderer->mainMaterial().mainColor = colour;
    }
    for (const auto& child : object.children()) {
        tint(*child, colour);
    }
}

DisplayObjectContainer& holderIn(DisplayObjectContainer& parent, std::string name, engine::Vec2 flash) {
    auto& holder =
        scene::placed<DisplayObjectContainer>(parent.world(), std::move(name), &parent.sceneObject(), flash);
    // The holder is already under the parent's scene object; this enters it in the display list as
    // well.
    parent.addChild(&holder, true);
    return holder;
}

void fill(engine::SceneObject& object, engine::Vec2 designSize, engine::Color colour, int order) {
    auto& shape = object.addComponent<engine::SpriteRenderer>();
    shape.size = designSize * 0.01f;
    shape.mainMaterial().mainColor = colour;
    // This reaches existing children too, so fill an object before giving it parts that need
    // another order.
    raise(object, order);
}

ImageText* caption(DisplayObjectContainer& holder, const std::string& text, const CaptionStyle& style) {
    Corvel::Core::Display::Stage* stageNow = holder.stage();
    // The text template comes from the stage, so a holder that is not on one gets no caption and
    // the caller receives null.
    engine::SceneObject* copy = stageNow ? stageNow->GetInstantiateObject("Font") : nullptr;
    auto* line = copy ? copy->getComponent<ImageText>() : nullptr;
    if (!line) {
        return nullptr;
    }
    holder.addChild(line, true);
    line->Init(style.font, text,
               Corvel::Core::Utils::paramTable({{"offY", -14.0f},
                                                {"fontWidth", style.font == "font1" ? 17.0f : 15.0f},
                                                {"sortLayer", Layer},
                                                {"sortId", ContentOrder},
                                                {"rowWidth", 1000.0f},
                                                {"align", style.align}}));
    // White stands for no tint and leaves the colours of the new line as they are.
    if (style.colour != engine::Color{1, 1, 1, 1}) {
        tint(line->sceneObject(), style.colour);
    }
    return line;
}

} // namespace orbtangle::overlay

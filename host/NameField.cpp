/*
 * Draws the name box and runs the editing of the name in it. A draft exists only while the player
 * types, and its presence is what marks the field as editing; without it the kept name is shown.
 * Input methods change the draft or the note and set a dirty flag, and the next update redraws the
 * text once for all of them. A commit checks the draft before it replaces the kept name, while a
 * cancel just drops it. The parts have to be built before any of this shows on screen.
 */
#include "host/NameField.h"

#include "core/display/Stage.h"
#include "core/events/MouseEvent.h"
#include "core/fonts/ImageText.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "engine/core/Collider.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "host/DesignSpace.h"
#include "host/OverlayArt.h"
#include "host/PlayerName.h"
#include "sound/SoundManage.h"

#include <cmath>

using data::GameConfig;
using data::GameData;

namespace orbtangle {
namespace {

using Corvel::Core::Fonts::ImageText;

constexpr float TextLeft = -NameField::BoxSize.x / 2 + 12;
constexpr float LabelY = -32;
constexpr float MessageY = 32;
constexpr engine::Vec2 CaretSize{3, 22};
// The caret shows for half of every second while the player types.
constexpr float CaretPeriod = 1.0f;

const engine::Color BoxColour{1, 1, 1, 0.14f};
const engine::Color EditedBoxColour{1, 1, 1, 0.28f};
const engine::Color Dim{0.72f, 0.70f, 0.86f, 1};
const engine::Color Refusal{1.0f, 0.55f, 0.55f, 1};
const engine::Color Fine{0.55f, 1.0f, 0.62f, 1};

// A plain scene object at a Flash offset from the field's centre.
engine::SceneObject& partAt(engine::World& world, std::string name, engine::SceneObject& field,
                            engine::Vec2 flash) {
    engine::SceneObject& part = world.create(std::move(name), &field);
    // A hundred design pixels make one world unit, and Flash's y runs down: the label's offset of
    // (-138, -32) lands at (-1.38, 0.32).
    part.setLocalPosition({flash.x * 0.01f, -flash.y * 0.01f, 0});
    return part;
}

const std::string& keptName() {
    return GameData::getInstance().Phone_Name;
}

} // namespace

void NameField::build() {
    engine::World& w = world();
    engine::SceneObject& root = sceneObject();
    sceneObject().addComponent<engine::BoxCollider2D>().size = BoxSize * 0.01f;
    engine::SceneObject& face = partAt(w, "Box", root, {});
    overlay::fill(face, BoxSize, BoxColour, overlay::ContentOrder);
    boxFace = &face;
    engine::SceneObject& bar = partAt(w, "Caret", root, {});
    overlay::fill(bar, CaretSize, engine::Color{1, 1, 1, 1}, overlay::CaretOrder);
    caret = &bar;
    overlay::caption(overlay::holderIn(*this, "Label", {-BoxSize.x / 2, LabelY}), Label,
                     {.align = ImageText::alignLeft, .colour = overlay::Gold});
    // Each redraw empties this holder, so the label and the box, which stay, are made outside it.
    textHolder = &overlay::holderIn(*this, "Text", {});
    addEventListener(Corvel::Core::Events::MouseEvent::MOUSE_UP,
                     Corvel::Core::Events::EventHandlerFunction::bind(this, &NameField::beginEditing));
    redraw();
}

// The reference may point into the draft, which commit and cancel destroy; copy the text to keep
// it past those calls.
const std::string& NameField::text() const {
    return edited ? *edited : keptName();
}

engine::Rect NameField::box() const {
    const auto* collider = sceneObject().getComponent<engine::BoxCollider2D>();
    if (!collider) {
        // Without the collider that build adds there is no box to report, so the rectangle is
        // empty.
        return {};
    }
    const engine::Rect bounds = collider->worldBounds();
    // The world's y goes up, the design's down: the world's top left is the lower corner.
    const engine::Vec2 topLeft = worldToDesign(world(), {bounds.x, bounds.y + bounds.height});
    const engine::Vec2 bottomRight = worldToDesign(world(), {bounds.x + bounds.width, bounds.y});
    return {topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y};
}

void NameField::beginEditing() {
    if (edited) {
        return;
    }
    if (auto* effects = stage() ? stage()->Sound.get() : nullptr) {
        effects->PlaySound(GameConfig::ButtonClip, 1, 0, 0);
    }
    // Editing starts from the kept name, so the player amends it instead of retyping. Even an
    // empty string here counts as editing.
    edited = keptName();
    note.clear();
    caretClock = 0;
    dirty = true;
}

void NameField::type(std::string_view typed) {
    if (!edited) {
        return;
    }
    for (std::string_view glyph : Corvel::Core::Fonts::splitGlyphs(typed)) {
        // The limit counts glyphs, not bytes, and what goes past it is dropped without a message.
        if (Corvel::Core::Fonts::splitGlyphs(*edited).size() >= LongestName) {
            break;
        }
        *edited += glyph;
    }
    dirty = true;
}

void NameField::replaceText(std::string_view typed) {
    if (edited) {
        // Clears the string but keeps the draft, as type ignores its input when there is none. The
        // length limit applies here through type as well.
        edited->clear();
        type(typed);
    }
}

void NameField::erase() {
    if (edited && !edited->empty()) {
        // Cuts the whole last glyph so that no broken UTF-8 is left: "A×" is three bytes, its last
        // glyph two, and one byte remains.
        edited->resize(edited->size() - Corvel::Core::Fonts::splitGlyphs(*edited).back().size());
        dirty = true;
    }
}

bool NameField::commit() {
    if (!edited) {
        return false;
    }
    const NameCheck check = checkName(*edited);
    // Set ahead of the check because both outcomes change the note, and a refusal returns early.
    dirty = true;
    if (check.refusal) {
        note = *check.refusal;
        return false;
    }
    // The checked name goes in, without the spaces around it, not the raw draft.
    GameData::getInstance().renamePlayer(check.name);
    edited.reset();
    note = Kept;
    return true;
}

void NameField::cancel() {
    edited.reset();
    note.clear();
    dirty = true;
}

void NameField::onUpdate() {
    DisplayObjectContainer::onUpdate();
    if (dirty) {
        redraw();
    }
    caretClock += world().deltaTime();
    // At a clock of 2.3 the remainder is 0.3 and the caret shows; at 2.7 it is 0.7 and the caret
    // is hidden. Editing resets the clock, so the caret begins in its visible half.
    showCaret(edited && std::fmod(caretClock, CaretPeriod) < CaretPeriod / 2);
}

void NameField::redraw() {
    dirty = false;
    DisplayObjectContainer* holder = textHolder.get();
    if (!holder) {
        return;
    }
    holder->removeAllChild(true);
    // The invitation shows only outside editing; a draft emptied by the player stays blank.
    const bool invitation = !edited && keptName().empty();
    ImageText* line = overlay::caption(
        overlay::holderIn(*holder, "Name", {TextLeft, 0}),
        invitation ? std::string(Invitation) : drawableName(text()),
        {.align = ImageText::alignLeft, .colour = invitation ? Dim : engine::Color{1, 1, 1, 1}});
    if (!note.empty()) {
        // The colour is chosen by comparing the note with Kept, so any other text is drawn as a
        // refusal.
        overlay::caption(overlay::holderIn(*holder, "Message", {0, MessageY}), note,
                         {.colour = note == Kept ? Fine : Refusal});
    }
    if (auto* face = boxFace.get()) {
        overlay::tint(*face, edited ? EditedBoxColour : BoxColour);
    }
    if (auto* bar = caret.get()) {
        // An empty draft counts as zero width, which puts the caret at -126 + 0 + 3 = -123 design
        // pixels, just inside the left edge.
        const float width = line && edited && !edited->empty() ? line->FontWidth() : 0;
        bar->setLocalPosition({(TextLeft + width + 3) * 0.01f, 0, 0});
    }
}

void NameField::showCaret(bool shown) {
    if (auto* bar = caret.get(); bar && bar->activeSelf() != shown) {
        bar->setActive(shown);
    }
}

} // namespace orbtangle

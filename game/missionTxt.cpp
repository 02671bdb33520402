/*
 * Builds two captions once and then switches between them by activating one scene object and
 * deactivating the other. init creates both through captionHolder and must run while the banner is
 * on a stage, because the stage is used there without a check. Later changes go through
 * gotoAndStop, which creates nothing.
 */
#include "game/missionTxt.h"

#include "core/display/Stage.h"
#include "core/fonts/ImageText.h"
#include "engine/core/SceneObject.h"

namespace game {

using Corvel::Core::Display::DisplayObjectContainer;
using Corvel::Core::Fonts::ImageText;

namespace {

constexpr float CaptionScale = 0.8f;

} // namespace

void missionTxt::init() {
    MissTxt = &captionHolder("Mission");
    CompletedTxt = &captionHolder("Completed");
    // Both holders exist by now, so this leaves just the first one active.
    gotoAndStop(1);
}

DisplayObjectContainer& missionTxt::captionHolder(std::string_view text) {
    Corvel::Core::Display::Stage& stageNow = *stage();
    auto& holder = stageNow.GetObject().addComponent<DisplayObjectContainer>();
    addChild(&holder, true);
    holder.SetFlashPostion(0, 0);
    engine::SceneObject* copy = stageNow.GetInstantiateObject("Font");
    // If no Font copy comes back, or it carries no ImageText, the holder is still returned, only
    // without lettering.
    if (auto* caption = copy ? copy->getComponent<ImageText>() : nullptr) {
        holder.addChild(caption, true);
        // At the display face's full size "Completed" would run from one end of the ribbon to
        // the other; scaled after adding, since adding keeps the size on screen.
        holder.setScale(CaptionScale);
        caption->Init("font1", text,
                      Corvel::Core::Utils::paramTable({{"offY", -12.0f},
                                                       {"fontWidth", 17.0f},
                                                       {"sortLayer", "GroundLayer"},
                                                       {"sortId", 7},
                                                       {"align", ImageText::alignCenter}}));
    }
    return holder;
}

void missionTxt::gotoAndStop(std::int32_t n) {
    // Before init both references are empty, and the call then changes nothing.
    if (auto* mission = MissTxt.get()) {
        mission->sceneObject().setActive(n == 1);
    }
    if (auto* completed = CompletedTxt.get()) {
        completed->sceneObject().setActive(n != 1);
    }
}

} // namespace game

/*
 * Connects a window to the stage and page around it. Captions, the click sound and the widget are
 * looked up through stage() at each call, and reports go to rootObject() by method name. Without a
 * stage, sound or widget the call does nothing, while an unanswered report is logged. The
 * usesWidget flag matters only in Dispose, which hides the widget; showing it is left to
 * offerAdverts.
 */
#include "game/GameWindow.h"

#include "core/display/DisplayObjectContainer.h"
#include "core/display/SimpleButton.h"
#include "core/display/Stage.h"
#include "core/events/MouseEvent.h"
#include "core/fonts/ImageText.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "data/publicMethods.h"
#include "engine/Log.h"
#include "engine/core/SceneObject.h"
#include "sound/SoundManage.h"

using data::GameConfig;
using data::GameData;
using data::publicMethods;

namespace game {

using Corvel::Core::Fonts::ImageText;
using Corvel::Core::Utils::paramTable;
using Corvel::Core::Utils::ParamTable;

namespace {

constexpr float WidgetX = 240;
constexpr float WidgetY = 100;
constexpr int DrawRange = 10;

} // namespace

ParamTable GameWindow::captionLayout(Caption kind) {
    ParamTable layout = paramTable({{"offY", -14.0f},
                                    {"fontWidth", kind == Caption::Title ? 17.0f : 15.0f},
                                    {"sortLayer", "win"},
                                    {"sortId", 3},
                                    {"align", ImageText::alignCenter}});
    // Both body kinds use font width 15; only the wide one sets a row width, and the others leave
    // that key out.
    if (kind == Caption::WideBody) {
        Corvel::Core::Utils::setParam(layout, "rowWidth", 400.0f);
    }
    return layout;
}

void GameWindow::writeCaption(Corvel::Core::Display::DisplayObjectContainer* holder, std::string_view text,
                              Caption kind) {
    if (Corvel::Core::Display::Stage* stageNow = stage()) {
        // Adding keeps the caption's size on screen; it takes its holder's scale instead, so that
        // the window's template sizes its captions (the big buttons' are drawn larger).
        stageNow->addCaption(holder, "font2", text, captionLayout(kind),
                             [](ImageText& caption) { caption.setScale(1); });
    }
}

void GameWindow::onRelease(Corvel::Core::Display::SimpleButton* button,
                           Corvel::Core::Events::EventHandlerFunction handler) {
    if (!button) {
        return;
    }
    button->addEventListener(Corvel::Core::Events::MouseEvent::MOUSE_UP,
                             Corvel::Core::Events::EventHandlerFunction::keyed(
                                 this, button->sceneObject().name(), [this, handler = std::move(handler)] {
                                     // Asked at each release rather than when the listener is
                                     // added, so a window that starts closing later still ignores
                                     // its buttons.
                                     if (!closing()) {
                                         handler();
                                     }
                                 }));
}

void GameWindow::playClick() const {
    Corvel::Core::Display::Stage* stageNow = stage();
    if (auto* effects = stageNow ? stageNow->Sound.get() : nullptr) {
        effects->PlaySound(GameConfig::ButtonClip, 1, 0, 0);
    }
}

void GameWindow::reportToPage(std::string_view method, const engine::Value& arg) {
    DisplayObject* page = rootObject();
    // A missing page and a method the page does not answer end alike: a log line, and the window
    // carries on.
    if (!page || !page->call(method, arg)) {
        engine::Log::write("game window: no page answers " + std::string(method));
    }
}

void GameWindow::offerAdverts(std::int32_t level, std::int32_t fromLevel, std::int32_t drawAtLeast) {
    // With drawAtLeast 7 the draws 7, 8 and 9 pass; 0 lets every draw through and 10 none. Below
    // fromLevel no number is drawn at all.
    if (level >= fromLevel && publicMethods::getRandom(0, DrawRange) >= drawAtLeast) {
        GameData::getInstance().ShowInterstitial();
    }
    callWidget("ShowFlowAds", engine::Value(engine::List{WidgetX, WidgetY}));
}

void GameWindow::callWidget(std::string_view name, const engine::Value& arg) const {
    Corvel::Core::Display::Stage* stageNow = stage();
    if (auto* widget = stageNow ? stageNow->FlowAdsObject() : nullptr) {
        widget->call(name, arg);
    }
}

void GameWindow::Dispose() {
    // A repeated call stops here, so a window already deleted cannot hide the widget again. The
    // widget is hidden before the base class disposes of the window because callWidget needs
    // stage() to find it.
    if (deleted()) {
        return;
    }
    if (usesWidget) {
        callWidget("HideFlowAds", {});
    }
    WindowsBase::Dispose();
}

} // namespace game

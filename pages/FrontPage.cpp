/*
 * Carries the behaviour the front pages have in common. A derived page adds its buttons and writes
 * its captions through these helpers, and its registerHandlers is called from the first OnShow to
 * hook release handlers to the buttons. Those handlers ask for the click sound, then change page
 * through the stage, flip the sound or turn to GameData. The helpers skip their stage or button
 * work when the stage or button is missing.
 */
#include "pages/FrontPage.h"

#include "core/display/SimpleButton.h"
#include "core/display/Stage.h"
#include "core/display/TweenButton.h"
#include "core/events/MouseEvent.h"
#include "core/fonts/ImageText.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "engine/core/SceneObject.h"

#include <utility>

using data::GameConfig;
using data::GameData;

using Corvel::Core::Display::DisplayObjectContainer;
using Corvel::Core::Display::SimpleButton;
using Corvel::Core::Events::EventHandlerFunction;
using Corvel::Core::Events::MouseEvent;
using Corvel::Core::Fonts::ImageText;
using Corvel::Core::Utils::ParamTable;
using Corvel::Core::Utils::paramTable;

namespace pages {

FrontPage::FrontPage(std::string name, float x, float y)
    : pageName(std::move(name)), flowAdsX(x), flowAdsY(y) {}

ParamTable FrontPage::buttonCaption(float offY) {
    return paramTable({{"offY", offY},
                       {"fontWidth", 17.0f},
                       {"sortLayer", "GroundLayer"},
                       {"sortId", 3},
                       {"align", ImageText::alignCenter}});
}

ParamTable FrontPage::ruleLine() {
    return paramTable({{"offY", -14.0f},
                       {"rowWidth", 420.0f},
                       {"fontWidth", 15.0f},
                       {"rowHeight", 28.0f},
                       {"sortLayer", "GroundLayer"},
                       {"sortId", 3},
                       {"align", ImageText::alignCenter}});
}

void FrontPage::SoundBtnHandle() {
    // The click is asked for while the old setting still stands; the mark comes last because
    // showSoundMark reads the flag after the flip.
    playButtonSound();
    flipSoundSwitch();
    showSoundMark();
}

void FrontPage::RankHandle() {
    playButtonSound();
    GameData::getInstance().ShowLeaderBoard();
}

void FrontPage::MoreHandle() {
    playButtonSound();
    GameData::getInstance().ShowMoreGame();
}

void FrontPage::PlayHandle() {
    goForwardTo(GameConfig::MAIN_INDEX);
}

void FrontPage::goForwardTo(std::int32_t page) {
    playButtonSound();
    if (auto* stageNow = stage()) {
        stageNow->GoToPage(page);
    }
}

void FrontPage::goBackTo(std::int32_t page) {
    playButtonSound();
    if (auto* stageNow = stage()) {
        stageNow->BackToPage(page);
    }
}

void FrontPage::showSoundMark() const {
    if (auto* mark = SoundX.get()) {
        mark->setVisible(!GameData::getInstance().sound);
    }
}

void FrontPage::addSharedButtons() {
    addChild(SoundBtn.get(), true);
    addChild(RankBtn.get(), true);
}

void FrontPage::writeCaption(DisplayObjectContainer* holder, std::string_view text, const std::string& face,
                             const ParamTable& Para) {
    if (auto* stageNow = stage()) {
        stageNow->addCaption(holder, face, text, Para);
    }
}

void FrontPage::onRelease(SimpleButton* button, EventHandlerFunction handler) {
    // A button the template left unset is skipped, so callers can pass it on without checking.
    if (button) {
        button->addEventListener(MouseEvent::MOUSE_UP, std::move(handler));
    }
}

void FrontPage::registerSharedHandlers() {
    onRelease(SoundBtn.get(), EventHandlerFunction::bind(this, &FrontPage::SoundBtnHandle));
    onRelease(RankBtn.get(), EventHandlerFunction::bind(this, &FrontPage::RankHandle));
}

void FrontPage::OnShow(const ParamTable& Para) {
    if (init) {
        return;
    }
    // Set before the rest runs, so a repeated or nested call returns above and the handlers are
    // not registered twice.
    init = true;
    PageName = pageName;
    PageInterface::OnShow(Para);
    // Reaches the derived page, which has to call registerSharedHandlers itself or the sound and
    // rank buttons stay dead.
    registerHandlers();
    offerPrompt();
    showFlowAds(flowAdsX, flowAdsY);
}

void FrontPage::Dispose() {
    if (deleted()) {
        return;
    }
    // Events are cleared before the base teardown; the check above keeps both from running on a
    // page already marked deleted.
    clearEvents();
    PageInterface::Dispose();
}

} // namespace pages

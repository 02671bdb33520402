#include "pages/MenuPage.h"

#include "core/display/ScreenAdaptation.h"
#include "core/display/SimpleButton.h"
#include "core/display/TweenButton.h"
#include "data/GameConfig.h"
#include "data/GameData.h"

using data::GameConfig;
using data::GameData;

using Corvel::Core::Display::ScreenAdaptation;
using Corvel::Core::Events::EventHandlerFunction;

namespace pages {

MenuPage::MenuPage() : FrontPage("MenuPage", 70, 40) {}

void MenuPage::OnInit(std::int32_t pageIndex) {
    PageInterface::OnInit(pageIndex);
    GameData& data = GameData::getInstance();
    showSoundMark();
    if (GameData::IsDebug) {
        data.InAdShow = 1;
    }
    addSharedButtons();
    if (auto* icon = Icon.get()) {
        addChild(icon, true);
        icon->setY(icon->y() - ScreenAdaptation::clip_flash_height / 2);
    }
    addChildAdapte(PlayButton.get(), true);
    addChildAdapte(HelpButton.get(), true);
    addChildAdapte(HighButton.get(), true);
    if (auto* play = PlayButton.get(); play && data.LeaderBoardType == "Tern") {
        play->setY(play->y() + TernPlayShift);
    }
    const auto caption = buttonCaption(-12);
    writeCaption(PlayTxt.get(), "Play Game", "font1", caption);
    writeCaption(HelpTxt.get(), "Help", "font1", caption);
    writeCaption(HighTxt.get(), "HighScore", "font1", caption);
}

void MenuPage::registerHandlers() {
    registerSharedHandlers();
    onRelease(PlayButton.get(), EventHandlerFunction::bind(this, &FrontPage::PlayHandle));
    onRelease(HelpButton.get(), EventHandlerFunction::bind(this, &MenuPage::HelpHandle));
    onRelease(HighButton.get(), EventHandlerFunction::bind(this, &MenuPage::HighHandle));
}

void MenuPage::HelpHandle() {
    goForwardTo(GameConfig::HELP_INDEX);
}

void MenuPage::HighHandle() {
    goForwardTo(GameConfig::HIGH_INDEX);
}

} // namespace pages

/*
 * Lays out the menu and lets onUpdate carry out whatever has to wait: the early seed request, a
 * replay to open, and the outcome of a Daily press. Help and HighScore change page directly, while
 * DailyHandle only sets waitingForDay and asks GameData for a seed. Later updates read
 * dailyRequest and nextGame, and either go to the game page or show the offline caption for a
 * while.
 */
#include "pages/MenuPage.h"

#include "core/display/ScreenAdaptation.h"
#include "core/display/SimpleButton.h"
#include "core/display/Stage.h"
#include "core/display/TweenButton.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "engine/core/World.h"

#include <utility>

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
        // Takes half the clip height off the template's y: with a height of 800, a y of 300
        // becomes -100.
        icon->setY(icon->y() - ScreenAdaptation::clip_flash_height / 2);
    }
    addChildAdapte(PlayButton.get(), true);
    addChildAdapte(HelpButton.get(), true);
    addChildAdapte(HighButton.get(), true);
    addChildAdapte(DailyButton.get(), true);
    if (auto* play = PlayButton.get(); play && data.LeaderBoardType == "Tern") {
        // Done after addChildAdapte, so the shift is added to the position the button has by then.
        play->setY(play->y() + TernPlayShift);
    }
    const auto caption = buttonCaption(-12);
    writeCaption(PlayTxt.get(), "Play Game", "font1", caption);
    writeCaption(HelpTxt.get(), "Help", "font1", caption);
    writeCaption(HighTxt.get(), "HighScore", "font1", caption);
    writeDailyCaption(DailyCaption);
    // The member starts as Asked, so updates request no seed until this line arms the sequence.
    seedAsk = SeedAsk::AfterFirstFrame;
    watchOnOpen = data.nextGame && data.nextGame->kind == data::GameKind::Watch;
}

// The first update comes before the menu's first frame: the seed is asked for at the next, as
// the first transfer opens the network library (two dozen libraries and the TLS stack's set-up),
// which would hold that frame back by some 15 ms.
void MenuPage::askSeedOnceShown() {
    if (seedAsk == SeedAsk::AfterFirstFrame) {
        seedAsk = SeedAsk::AtNextUpdate;
    } else if (seedAsk == SeedAsk::AtNextUpdate) {
        seedAsk = SeedAsk::Asked;
        GameData::getInstance().askSeedAhead();
    }
}

void MenuPage::writeDailyCaption(const char* text) {
    // Recorded even when the template has no DailyTxt, so dailyCaption() still follows the state.
    // The holder is emptied before writing, or the new word would lie over the old one.
    dailyShown = text;
    if (auto* holder = DailyTxt.get()) {
        holder->removeAllChild(true);
        writeCaption(holder, text, "font1", buttonCaption(-12));
    }
}

void MenuPage::registerHandlers() {
    registerSharedHandlers();
    onRelease(PlayButton.get(), EventHandlerFunction::bind(this, &FrontPage::PlayHandle));
    onRelease(HelpButton.get(), EventHandlerFunction::bind(this, &MenuPage::HelpHandle));
    onRelease(HighButton.get(), EventHandlerFunction::bind(this, &MenuPage::HighHandle));
    onRelease(DailyButton.get(), EventHandlerFunction::bind(this, &MenuPage::DailyHandle));
}

void MenuPage::HelpHandle() {
    goForwardTo(GameConfig::HELP_INDEX);
}

void MenuPage::HighHandle() {
    goForwardTo(GameConfig::HIGH_INDEX);
}

void MenuPage::DailyHandle() {
    // One request at a time: further presses are ignored until the answer or refusal clears the
    // flag. A press while the caption still says Offline is accepted.
    if (waitingForDay) {
        return;
    }
    playButtonSound();
    waitingForDay = true;
    GameData::getInstance().askDailySeed();
}

void MenuPage::onUpdate() {
    FrontPage::onUpdate();
    GameData& data = GameData::getInstance();
    askSeedOnceShown();
    // The exchange clears the flag as it reads it, so the game page is asked for once and not
    // again at each update while the menu is still alive.
    if (std::exchange(watchOnOpen, false)) {
        if (auto* stageNow = stage()) {
            stageNow->GoToPage(GameConfig::MAIN_INDEX);
        }
        return;
    }
    const double now = world().clock().now();
    // A refusal at 10.0 s sets offlineUntil to 12.5, and the first update at or after that time
    // restores the caption. This runs before the waiting check, since a refusal has already ended
    // the waiting.
    if (offlineUntil && now >= *offlineUntil) {
        offlineUntil.reset();
        writeDailyCaption(DailyCaption);
    }
    if (!waitingForDay) {
        return;
    }
    // Clearing waitingForDay in both branches makes each answer count once. The kind is checked as
    // well, because nextGame can hold a game that is not the daily one, such as a replay to watch.
    if (data.dailyRequest == GameData::DailyRequest::Refused) {
        waitingForDay = false;
        data.forgetDailySeed();
        offlineUntil = now + OfflineSeconds;
        writeDailyCaption(OfflineCaption);
    } else if (data.nextGame && data.nextGame->kind == data::GameKind::Daily) {
        waitingForDay = false;
        if (auto* stageNow = stage()) {
            stageNow->GoToPage(GameConfig::MAIN_INDEX);
        }
    }
}

void MenuPage::Dispose() {
    // A day's seed that comes after the player went elsewhere starts no game.
    if (waitingForDay) {
        GameData::getInstance().forgetDailySeed();
    }
    FrontPage::Dispose();
}

} // namespace pages

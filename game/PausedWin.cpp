/*
 * Fills the pause window and turns its buttons into an answer for the page. The captions and the
 * level are set in init, WindowsIn connects the buttons and offers adverts, and a choice that ends
 * the pause goes to HideWindow as a word.
 */
#include "game/PausedWin.h"

#include "data/GameData.h"
#include "pages/PageInterface.h"

using data::GameData;

namespace game {

using Corvel::Core::Events::EventHandlerFunction;

namespace {

// Interstitials at any level, one time in two.
constexpr std::int32_t InterstitialFromLevel = 0;
constexpr std::int32_t InterstitialDraw = 5;

} // namespace

void PausedWin::init(std::int32_t level) {
    // Kept for WindowsIn, which passes it to offerAdverts, so init has to come first.
    levelnum = level;
    writeCaption(ShowMoreTxt.get(), "View our other games/apps", Caption::Body);
    writeCaption(ResumeTxt.get(), "Resume", Caption::Body);
    writeCaption(RankTxt.get(), "Ranking", Caption::Body);
    writeCaption(MenuTxt.get(), "Back Menu", Caption::Body);
    Init(0, {});
}

void PausedWin::WindowsIn(const std::string&) {
    onRelease(Resume.get(), EventHandlerFunction::bind(this, &PausedWin::ResumeHandle));
    onRelease(Rank.get(), EventHandlerFunction::bind(this, &PausedWin::RankHandle));
    onRelease(Menu.get(), EventHandlerFunction::bind(this, &PausedWin::MenuHandle));
    offerAdverts(levelnum, InterstitialFromLevel, InterstitialDraw);
}

void PausedWin::ResumeHandle() {
    playClick();
    HideWindow("resume");
}

void PausedWin::MenuHandle() {
    playClick();
    HideWindow("menu");
}

// Unlike Resume and Menu this does not call HideWindow, so looking at the ranking does not itself
// answer the pause.
void PausedWin::RankHandle() {
    GameData::getInstance().ShowLeaderBoard();
}

void PausedWin::MoreHandle() {
    playClick();
    GameData::getInstance().ShowMoreGame();
}

void PausedWin::FeedBackHandle() {
    playClick();
    // Feedback is handled by the page; without one the press does nothing beyond the click.
    if (PageInterface* page = root()) {
        page->FeedBackHandle();
    }
}

void PausedWin::WindowsOut(const std::string& Type) {
    reportToPage("PausedWin_out", Type);
}

} // namespace game

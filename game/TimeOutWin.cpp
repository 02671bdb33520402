/*
 * Offers a new game or the menu once time is out: init writes the captions and keeps the level,
 * WindowsIn connects the two buttons and offers adverts for that level, and each button hides the
 * window with its own word.
 */
#include "game/TimeOutWin.h"

#include "data/GameData.h"

using data::GameData;

namespace game {

using Corvel::Core::Events::EventHandlerFunction;

namespace {

// Interstitials from level 4 on, four times in ten.
constexpr std::int32_t InterstitialFromLevel = 4;
constexpr std::int32_t InterstitialDraw = 6;

} // namespace

void TimeOutWin::init(std::int32_t level) {
    levelnum = level;
    writeCaption(ShowMoreTxt.get(), "press more view our more game!", Caption::WideBody);
    writeCaption(AgainTxt.get(), "Play Again", Caption::Title);
    writeCaption(BackTxt.get(), "Back Menu", Caption::Title);
    Init(0, {});
}

void TimeOutWin::WindowsIn(const std::string&) {
    onRelease(Again.get(), EventHandlerFunction::bind(this, &TimeOutWin::PlayAgainHandle));
    onRelease(Back.get(), EventHandlerFunction::bind(this, &TimeOutWin::BackHandle));
    offerAdverts(levelnum, InterstitialFromLevel, InterstitialDraw);
}

void TimeOutWin::PlayAgainHandle() {
    playClick();
    HideWindow("again");
}

void TimeOutWin::BackHandle() {
    playClick();
    HideWindow("back");
}

void TimeOutWin::MoreHandle() {
    playClick();
    GameData::getInstance().ShowMoreGame();
}

void TimeOutWin::WindowsOut(const std::string& Type) {
    // The name is spelled with a capital O here but as "PausedWin_out" in the pause window, so
    // neither can be derived from the other's pattern.
    reportToPage("TimeOutWin_Out", Type);
}

} // namespace game

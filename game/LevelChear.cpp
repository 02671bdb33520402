/*
 * Fills the level-cleared window and passes its buttons on. init must get the level before the
 * window comes in, since WindowsIn hands levelnum to offerAdverts and only then connects the two
 * buttons. "Next" just hides the window; the next level starts from the report WindowsOut sends,
 * which MainPage::call answers through LevelComplete_Out.
 */
#include "game/LevelChear.h"

#include "data/GameData.h"
#include "pages/GameScoreScript.h"

using data::GameData;

namespace game {

using Corvel::Core::Events::EventHandlerFunction;

namespace {

// Interstitials from level 3 on, four times in ten.
constexpr std::int32_t InterstitialFromLevel = 3;
constexpr std::int32_t InterstitialDraw = 6;

} // namespace

void LevelChear::init(std::int32_t level, std::int32_t Bouns) {
    writeCaption(BounsTxt.get(), "Time Bouns:", Caption::Title);
    writeCaption(NextTxt.get(), "Next Level", Caption::Title);
    writeCaption(RankTxt.get(), "Ranking", Caption::Title);
    levelnum = level;
    if (auto* number = TimeBounsNum.get()) {
        number->init();
        // With a bonus of zero or less the number stays as its own init() left it.
        if (Bouns > 0) {
            number->setNumber(Bouns);
        }
    }
    Init(0, {});
}

void LevelChear::WindowsIn(const std::string&) {
    onRelease(Next.get(), EventHandlerFunction::bind(this, &LevelChear::NextLevelHandle));
    onRelease(Rank.get(), EventHandlerFunction::bind(this, &LevelChear::RankHandle));
    offerAdverts(levelnum, InterstitialFromLevel, InterstitialDraw);
}

void LevelChear::NextLevelHandle() {
    playClick();
    HideWindow("test");
}

void LevelChear::RankHandle() {
    playClick();
    GameData::getInstance().ShowLeaderBoard();
}

void LevelChear::MoreHandle() {
    playClick();
    GameData::getInstance().ShowMoreGame();
}

void LevelChear::WindowsOut(const std::string&) {
    reportToPage("LevelComplete_Out");
}

} // namespace game

/*
 * Checks the windows and small displays around the board: the level-cleared and pause windows, the
 * progress bar, the mission banner and the sound switch. Level-cleared windows are built straight
 * from their template and disposed of by the test, while the pause window is opened and answered
 * by taps at design coordinates. Calls to adverts and the leaderboard are counted in the fixture's
 * log, which is cleared just before the part being measured.
 */
#include "GamePageTestSupport.h"

#include "core/display/MovieClip.h"
#include "core/display/SimpleButton.h"
#include "game/GameMission.h"
#include "game/LevelChear.h"
#include "game/PausedWin.h"
#include "game/missionTxt.h"
#include "pages/GameScoreScript.h"
#include "scene/GameTemplates.h"

using data::GameConfig;
using data::GameData;

namespace {

using namespace gametest;

// Seconds to wait for a window to finish scaling in, and then for its answer to a press to take
// effect. Tapping sooner could miss a button that is still growing.
constexpr double WindowOpens = 0.6;
constexpr double WindowAnswers = 0.8;
constexpr int Openings = 40;

struct InterstitialCase {
    const char* name;
    int level;
    int fewest; // interstitials in Openings level-cleared windows
    int most;
};

void PrintTo(const InterstitialCase& c, std::ostream* out) {
    *out << c.name;
}

class LevelClearedAdverts : public GamePageTest, public ::testing::WithParamInterface<InterstitialCase> {};

// Four in ten of 40 openings is 16, and the cases from level three on accept 8 to 26 to leave room
// for chance. The flow advert is not left to chance: it must be shown and hidden exactly once per
// opening.
TEST_P(LevelClearedAdverts, ComeOnlyFromLevelThreeOnAboutFourTimesInTen) {
    const InterstitialCase& c = GetParam();
    log.clear();
    for (int i = 0; i < Openings; ++i) {
        auto& window = scene::levelChearTemplate().instantiate(*world);
        page->addChild(&window, true);
        window.init(c.level, 100);
        stepSeconds(WindowOpens);
        window.Dispose();
        step();
    }
    const long shown = pagetest::countOf(log, "bridge.ShowInterstitial");
    EXPECT_GE(shown, c.fewest);
    EXPECT_LE(shown, c.most);
    EXPECT_EQ(pagetest::countOf(log, "flow.ShowFlowAds 240,100"), Openings);
    EXPECT_EQ(pagetest::countOf(log, "flow.HideFlowAds"), Openings);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelClearedAdverts,
                         ::testing::Values(InterstitialCase{"LevelOne", 1, 0, 0},
                                           InterstitialCase{"LevelTwo", 2, 0, 0},
                                           InterstitialCase{"LevelThree", 3, 8, 26},
                                           InterstitialCase{"LevelSeven", 7, 8, 26}),
                         pagetest::CaseName{});

TEST_F(GamePageTest, TheLevelClearedWindowShowsItsBonusOnlyWhenThereIsOne) {
    for (int bonus : {0, 345}) {
        auto& window = scene::levelChearTemplate().instantiate(*world);
        page->addChild(&window, true);
        window.init(1, bonus);
        // No frame is stepped after init, so the bonus has to be there at once and not count up
        // over time.
        EXPECT_EQ(window.TimeBounsNum->currentScore, bonus) << bonus;
        window.Dispose();
        step();
    }
}

TEST_F(GamePageTest, ThePauseWindowsRankingOpensTheLeaderboardAndStaysOpen) {
    tap(420, 40);
    stepSeconds(WindowOpens);
    ASSERT_NE(page->PausedWin_object, nullptr);
    log.clear();
    tap(240, 435);
    stepSeconds(WindowAnswers);
    EXPECT_EQ(pagetest::countOf(log, "bridge.ShowLeaderBoard"), 1);
    EXPECT_NE(page->PausedWin_object, nullptr);
    EXPECT_TRUE(page->gamepause);
}

TEST_F(GamePageTest, ThePauseWindowsBackMenuLeavesForTheMenu) {
    tap(420, 40);
    stepSeconds(WindowOpens);
    tap(240, 520);
    // The extra 0.8 s covers the change of page that follows the window's answer, the same wait
    // the fixture uses after opening a page.
    stepSeconds(WindowAnswers + 0.8);
    EXPECT_EQ(manager().GAME_STATE, GameConfig::MENU_INDEX);
}

TEST_F(GamePageTest, TheProgressBarEasesTowardsTheMeterAndStopsWhilePaused) {
    game::GameMission& bar = *page->GameMission_Object;
    bar.prevPer = 0;
    bar.ChangeTimer(1);
    // Each call moves the bar a tenth of the way to its target: 0 + (1 - 0) / 10 = 0.1, then 0.1 +
    // (5 - 0.1) / 10 = 0.59. The last call would give 0.05 - 0.305, below zero, and is held at 0.
    EXPECT_FLOAT_EQ(bar.prevPer, 0.1f);
    bar.ChangeTimer(5);
    EXPECT_FLOAT_EQ(bar.prevPer, 0.59f);
    bar.prevPer = 0.05f;
    bar.ChangeTimer(-3);
    EXPECT_FLOAT_EQ(bar.prevPer, 0);
}

TEST_F(GamePageTest, TheBannerReadsMissionWhilePlayingAndCompletedOnceThrough) {
    game::missionTxt& banner = *page->mission_mc;
    EXPECT_TRUE(banner.MissTxt->sceneObject().activeSelf());
    EXPECT_FALSE(banner.CompletedTxt->sceneObject().activeSelf());
    // A meter of 120 is past level one's target of 110, so the level counts as completed.
    page->arrangeLevel(1, 120, page->timebonus());
    stepSeconds(0.2);
    EXPECT_FALSE(banner.MissTxt->sceneObject().activeSelf());
    EXPECT_TRUE(banner.CompletedTxt->sceneObject().activeSelf());
    EXPECT_LT(page->PausedButton->alpha(), 1.0f);
}

TEST_F(GamePageTest, TheSoundSwitchFlipsTheSoundAndItsIcon) {
    tap(52, 752);
    EXPECT_FALSE(GameData::getInstance().sound);
    EXPECT_EQ(page->SoundMc->currentFrame(), 2);
    stepSeconds(0.5);
    // The second tap also puts the shared sound setting back for the tests that follow.
    tap(52, 752);
    EXPECT_TRUE(GameData::getInstance().sound);
    EXPECT_EQ(page->SoundMc->currentFrame(), 1);
}

} // namespace

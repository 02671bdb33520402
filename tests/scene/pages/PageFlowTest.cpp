/*
 * Plays through the menu, help, high-score and game pages as a player would, by tapping at button
 * positions and letting each slide finish. The real page templates run on the stage, while the
 * sound, the widget and the bridge are recording fakes that write to one log. Tests then compare
 * the page shown, the saved or shared state, and the logged calls. The last group opens a fresh
 * menu for each leader board type and compares button positions.
 */
#include "core/display/SimpleButton.h"
#include "core/display/TweenButton.h"
#include "engine/audio/AudioSource.h"
#include "pages/GameScoreScript.h"
#include "pages/HelpPage.h"
#include "pages/HighPage.h"
#include "pages/MenuPage.h"
#include "scene/pages/PageTestSupport.h"

using data::GameConfig;
using data::GameData;

namespace pagetest {
namespace {

// The real page templates, driven by pointer input at the buttons' design positions.
class PageFlow : public StageTest {
  protected:
    // Design pixels with y pointing down; tap() turns them into screen coordinates, so 395 is
    // pressed at 800 - 395 = 405.
    static constexpr engine::Vec2 PlayAt{240, 395};
    static constexpr engine::Vec2 HelpAt{240, 479};
    static constexpr engine::Vec2 HighAt{240, 562};
    static constexpr engine::Vec2 SoundAt{58, 735};
    static constexpr engine::Vec2 HelpBackAt{240, 555};
    static constexpr engine::Vec2 HighBackAt{240, 632};
    // A slide and the button's lock after a release are both over by then.
    static constexpr double Settle = 0.7;

    void SetUp() override {
        buildScene();
        // Past the start-up server contact.
        stepSeconds(0.4);
    }
    void tapAndSettle(engine::Vec2 at) {
        tap(at.x, at.y);
        stepSeconds(Settle);
    }
    // Gives null when the current page is of another type, so comparing the result with null also
    // tells which page is open.
    template <class Page> Page* shown() { return dynamic_cast<Page*>(currentPage()); }
};

TEST_F(PageFlow, TheMenuIsShownAtStartUpWithTheWidgetInItsCorner) {
    auto* menu = shown<pages::MenuPage>();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->PageName, "MenuPage");
    EXPECT_EQ(countOf(log, "flow.ShowFlowAds 70,40"), 1);
    EXPECT_FALSE(menu->SoundX->visible());
}

TEST_F(PageFlow, HelpSlidesInAndBackLeadsToTheMenu) {
    tapAndSettle(HelpAt);
    auto* help = shown<pages::HelpPage>();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->PageName, "HelpPage");
    EXPECT_EQ(countOf(log, "flow.ShowFlowAds 60,40"), 1);
    EXPECT_EQ(countOf(log, "sound 1 on"), 1);

    tapAndSettle(HelpBackAt);
    EXPECT_NE(shown<pages::MenuPage>(), nullptr);
    EXPECT_EQ(manager().GAME_BEFORE_STATE, GameConfig::HELP_INDEX);
}

TEST_F(PageFlow, TheHighScorePageShowsTheSavedBest) {
    // Written before the page opens, so that the page finds the value when it is built and shown.
    store->setInt("HIGHSCORES_0", 4321);
    tapAndSettle(HighAt);
    auto* high = shown<pages::HighPage>();
    ASSERT_NE(high, nullptr);
    EXPECT_EQ(high->HighNum->currentScore, 4321);

    tapAndSettle(HighBackAt);
    EXPECT_NE(shown<pages::MenuPage>(), nullptr);
}

TEST_F(PageFlow, PlayLeadsToTheGamePage) {
    tapAndSettle(PlayAt);
    EXPECT_EQ(manager().GAME_STATE, GameConfig::MAIN_INDEX);
    EXPECT_NE(currentPage(), nullptr);
    // The game page's type is not named here; the state number and the absence of the menu
    // identify it.
    EXPECT_EQ(shown<pages::MenuPage>(), nullptr);
}

TEST_F(PageFlow, TheSoundButtonClicksThenFlipsTheSoundAndItsMark) {
    auto* menu = shown<pages::MenuPage>();
    ASSERT_NE(menu, nullptr);
    // Drops the start-up entries so that the comparison at the end sees the clicks alone.
    log.clear();

    tapAndSettle(SoundAt);
    EXPECT_FALSE(GameData::getInstance().sound);
    EXPECT_TRUE(menu->SoundX->visible());
    // The fake sound object still carries an audio source, and its mute flag must be the opposite
    // of the sound switch.
    auto* source = stage->Sound->sceneObject().getComponent<engine::AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->mute());

    tapAndSettle(SoundAt);
    EXPECT_TRUE(GameData::getInstance().sound);
    EXPECT_FALSE(menu->SoundX->visible());
    EXPECT_FALSE(source->mute());
    // Each click is played before its flip.
    EXPECT_EQ(log, (CallLog{"sound 1 on", "sound 1 off"}));
}

TEST_F(PageFlow, TheSoundMarkFollowsTheSwitchOnTheNextPage) {
    tapAndSettle(SoundAt);
    tapAndSettle(HelpAt);
    auto* help = shown<pages::HelpPage>();
    ASSERT_NE(help, nullptr);
    // The switch is kept in GameData and not in a page, so a page opened later must show the mark
    // without being clicked.
    EXPECT_TRUE(help->SoundX->visible());
}

TEST_F(PageFlow, ASecondOnShowAddsNoListenersAndNoSecondWidget) {
    auto* menu = shown<pages::MenuPage>();
    ASSERT_NE(menu, nullptr);
    // Repeats the hook on a page that is already shown. With listeners added twice, one tap would
    // flip the sound off and on again and log two clicks, and both checks below would fail.
    menu->OnShow(Corvel::Core::Utils::paramTable());
    EXPECT_EQ(countOf(log, "flow.ShowFlowAds 70,40"), 1);
    log.clear();
    tapAndSettle(SoundAt);
    EXPECT_FALSE(GameData::getInstance().sound);
    EXPECT_EQ(log, CallLog{"sound 1 on"});
}

struct LeaderBoardCase {
    std::string name;
    std::string type;
    float playY;
};

void PrintTo(const LeaderBoardCase& c, std::ostream* out) {
    *out << c.name;
}

// PageFlow is a plain fixture, so the parameter comes from WithParamInterface and not from
// TestWithParam.
class MenuPlayButton : public PageFlow, public ::testing::WithParamInterface<LeaderBoardCase> {};

TEST_P(MenuPlayButton, StandsLowerOnlyForTheTernLeaderBoard) {
    GameData::getInstance().LeaderBoardType = GetParam().type;
    // The menu from start-up was built before the type was set, so a new one is opened. GoToPage()
    // builds the page before it slides, so the positions can be read without stepping.
    stage->GoToPage(GameConfig::MENU_INDEX);
    auto* menu = shown<pages::MenuPage>();
    ASSERT_NE(menu, nullptr);
    // Only the exact text "Tern" moves the play button, by 50 pixels from 395 to 445. The help
    // button must stay where it is in every case.
    EXPECT_FLOAT_EQ(menu->PlayButton->y(), GetParam().playY);
    EXPECT_FLOAT_EQ(menu->HelpButton->y(), HelpAt.y);
}

INSTANTIATE_TEST_SUITE_P(Cases, MenuPlayButton,
                         ::testing::Values(LeaderBoardCase{"Tern", "Tern", 445},
                                           LeaderBoardCase{"Google", "google", 395},
                                           LeaderBoardCase{"Empty", "", 395}),
                         CaseName{});

} // namespace
} // namespace pagetest

/*
 * Checks how the stage replaces one page with another: the new page is built beside the old one,
 * the camera slides across, and then the old page is disposed and the new one shown at the origin.
 * Recording pages and fakes write to one shared log, so the order of hooks can be compared as a
 * list. Time is virtual, which lets a test stop in the middle of a slide and look at the camera.
 */
#include "core/utils/CoordinateSystem.h"
#include "scene/pages/PageTestSupport.h"

#include <cmath>

using data::Constant;
using data::GameConfig;
using data::GameData;

namespace pagetest {
namespace {

using Corvel::Core::Utils::CoordinateSystem;

class PageChange : public StageTest {
  protected:
    // The templates are replaced after buildScene() has set the stage and before the first frame,
    // so the menu opened at start-up is already a recording page.
    void SetUp() override {
        buildScene();
        useRecordingPage(GameConfig::MENU_INDEX, "menu");
        useRecordingPage(GameConfig::HELP_INDEX, "help");
        useRecordingPage(GameConfig::HIGH_INDEX, "high");
        // Past the start-up server contact, so the log holds the page change alone.
        stepSeconds(0.4);
        log.clear();
    }
    float cameraX() { return cameraObject().worldPosition().x; }
    float cameraY() { return cameraObject().worldPosition().y; }
};

TEST_F(PageChange, GoToPageSlidesRightThenSwapsThePagesAndPutsTheCameraBack) {
    // Held as a Ref because it reads as null once the page is destroyed; a raw pointer could not
    // be checked for that.
    engine::Ref<PageInterface> menu = currentPage();
    stage->GoToPage(GameConfig::HELP_INDEX);
    // Built before anything moves, one screen to the right.
    EXPECT_EQ(log, CallLog{"help.OnInit"});
    PageInterface* help = currentPage();
    ASSERT_NE(help, menu.get());
    EXPECT_EQ(help->x(), CoordinateSystem::Flash_Clip_width);

    stepSeconds(0.25);
    EXPECT_GT(cameraX(), 0.0f);
    // The screen is 480 pixels wide, or 4.8 world units, so a camera strictly between 0 and 4.8 is
    // in mid-slide.
    EXPECT_LT(cameraX(), 4.8f);
    EXPECT_EQ(countOf(log, "menu.Dispose"), 0) << "the old page stays until the slide ends";

    stepSeconds(0.3);
    // The old page is disposed before the new one hears OnShow, so the two are never active
    // together.
    EXPECT_EQ(log, (CallLog{"help.OnInit", "flow.HideFlowAds", "menu.Dispose", "help.OnShow"}));
    EXPECT_FLOAT_EQ(cameraX(), 0.0f);
    EXPECT_FLOAT_EQ(cameraObject().worldPosition().z, -10.0f);
    EXPECT_EQ(help->x(), 0.0f);
    EXPECT_EQ(help->y(), 0.0f);
    EXPECT_EQ(manager().GAME_STATE, GameConfig::HELP_INDEX);
    EXPECT_EQ(manager().GAME_BEFORE_STATE, GameConfig::MENU_INDEX);
    // The disposed page's objects may last until the next frame, so one more is run before the Ref
    // is checked.
    step();
    EXPECT_EQ(menu, nullptr) << "the old page's objects are gone";
}

TEST_F(PageChange, BackToPageInPortraitComesFromTheLeft) {
    stage->GoToPage(GameConfig::HIGH_INDEX);
    // The first slide has to finish, since a request made during a slide is dropped.
    stepSeconds(0.6);
    stage->BackToPage(GameConfig::MENU_INDEX);
    EXPECT_EQ(currentPage()->x(), -CoordinateSystem::Flash_Clip_width);
    stepSeconds(0.25);
    EXPECT_LT(cameraX(), 0.0f);
    EXPECT_GT(cameraX(), -4.8f);
    stepSeconds(0.3);
    EXPECT_FLOAT_EQ(cameraX(), 0.0f);
    EXPECT_EQ(manager().GAME_STATE, GameConfig::MENU_INDEX);
}

TEST_F(PageChange, BackToPageInLandscapeMovesTheCameraUpForLonger) {
    GameData::getInstance().ScreenMode = Constant::LANDSCAPE;
    stage->BackToPage(GameConfig::HIGH_INDEX);
    // Flash y points down, so a negative y puts the page above the screen, and the camera's world
    // y rises towards 8.0 for 800 pixels.
    EXPECT_EQ(currentPage()->y(), -CoordinateSystem::Flash_Clip_height);
    stepSeconds(0.3);
    EXPECT_GT(cameraY(), 0.0f);
    EXPECT_LT(cameraY(), 8.0f);
    EXPECT_FLOAT_EQ(cameraX(), 0.0f);
    // 0.55 s have now passed, enough for a portrait slide but not for this one; the next 0.1 s
    // takes it past 0.6 s.
    stepSeconds(0.25);
    EXPECT_EQ(countOf(log, "high.OnShow"), 0) << "a landscape slide lasts 0.6 s";
    stepSeconds(0.1);
    EXPECT_EQ(countOf(log, "high.OnShow"), 1);
    EXPECT_FLOAT_EQ(cameraY(), 0.0f);
}

TEST_F(PageChange, ParametersReachTheNewPage) {
    stage->GoToPage(GameConfig::HELP_INDEX, Corvel::Core::Utils::paramTable({{"LevelNum", 3}}));
    stepSeconds(0.6);
    auto* help = dynamic_cast<RecordingPage*>(currentPage());
    ASSERT_NE(help, nullptr);
    // The recorder stores its parameters in OnShow, so they can be read only after the slide.
    EXPECT_EQ(help->shownWith["LevelNum"].asInt(), 3);
}

TEST_F(PageChange, WithoutParametersThePageGetsAnEmptyTable) {
    stage->GoToPage(GameConfig::HELP_INDEX);
    stepSeconds(0.6);
    auto* help = dynamic_cast<RecordingPage*>(currentPage());
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->shownWith.isTable());
}

TEST_F(PageChange, AFailingHookDoesNotStopTheChange) {
    useRecordingPage(GameConfig::HELP_INDEX, "help", "OnInit");
    stage->GoToPage(GameConfig::HELP_INDEX);
    stepSeconds(0.6);
    // The recorder logs a hook before it throws, so the failed OnInit still appears and the rest
    // of the sequence matches a normal change.
    EXPECT_EQ(log, (CallLog{"help.OnInit", "flow.HideFlowAds", "menu.Dispose", "help.OnShow"}));
    EXPECT_FLOAT_EQ(cameraX(), 0.0f);
}

TEST_F(PageChange, ARequestDuringASlideIsDroppedSoNoPageIsLeftBehind) {
    engine::Ref<PageInterface> menu = currentPage();
    stage->GoToPage(GameConfig::HELP_INDEX);
    engine::Ref<PageInterface> help = currentPage();
    stepSeconds(0.2);
    stage->GoToPage(GameConfig::HIGH_INDEX);
    // Long enough for a whole further slide, so a request that was merely queued would show up in
    // the log.
    stepSeconds(1.0);
    EXPECT_EQ(manager().GAME_STATE, GameConfig::HELP_INDEX);
    EXPECT_EQ(countOf(log, "high.OnInit"), 0);
    EXPECT_EQ(menu, nullptr);
    EXPECT_NE(help, nullptr);
    EXPECT_EQ(currentPage(), help.get());
}

TEST_F(PageChange, APageNumberWithoutTemplateIsIgnoredAndTheMenuStaysCurrent) {
    PageInterface* menu = currentPage();
    // Page numbers start at 1, and number 5 has no template. The request must leave no trace, not
    // even a call to hide the widget.
    stage->GoToPage(5);
    stepSeconds(0.6);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(currentPage(), menu);
    EXPECT_EQ(manager().GAME_STATE, GameConfig::MENU_INDEX);

    stage->GoToPage(GameConfig::HELP_INDEX);
    stepSeconds(0.6);
    // A later valid change still disposes the menu once, which shows that the ignored request left
    // the current page in place.
    EXPECT_EQ(countOf(log, "menu.Dispose"), 1);
}

} // namespace
} // namespace pagetest

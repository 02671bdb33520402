/*
 * Drives the level map on a virtual clock and checks paging, locks, earned stars, the walking
 * marker and the opening of a level. The table-driven cases call the static page lookup and need
 * only the level table. The other cases go through a fixed order: levels() fills the shared
 * LevelConfig and GameData state, open() slides the map in, and then handlers are called or thumbs
 * tapped. Slides and tweens advance only with stepped frames, so each check follows a wait long
 * enough for the state it expects.
 */
#include "pages/LevelPage.h"
#include "core/display/MovieClip.h"
#include "core/display/SimpleButton.h"
#include "core/display/anim/AnimRotation.h"
#include "data/LevelConfig.h"
#include "engine/io/Paths.h"
#include "pages/GameScoreScript.h"
#include "pages/LevelIcon.h"
#include "pages/LevelLock.h"
#include "pages/LevelSelectThume.h"
#include "tests/scene/pages/PageTestSupport.h"

using data::GameConfig;
using data::GameData;
using data::LevelConfig;

namespace {

using pages::LevelPage;
using pages::LevelSelectThume;

struct MapInfoCase {
    std::string name;
    int totalLevels;
    int level;
    // Zero-based page index, first level and last level of the page, parted by bars. The last
    // number is the page's full range of 16, so level 17 of 20 gives "1|17|32" although levels 21
    // to 32 do not exist.
    std::string expected;
};

void PrintTo(const MapInfoCase& c, std::ostream* out) {
    *out << c.name;
}

class MapInfoTest : public ::testing::TestWithParam<MapInfoCase> {
  protected:
    // The level table is static, so it is reset on both sides of a case to keep one total from
    // reaching the next test.
    MapInfoTest() { LevelConfig::reset(); }
    ~MapInfoTest() override { LevelConfig::reset(); }
};

TEST_P(MapInfoTest, NamesThePageAndItsLevels) {
    LevelConfig::init();
    // The total is replaced before SetMapLength() runs, so that the length can follow it: 20
    // levels at 16 a page need two pages.
    LevelConfig::total_level = GetParam().totalLevels;
    LevelConfig::SetMapLength();
    EXPECT_EQ(LevelPage::getMapInfo(GetParam().level), GetParam().expected);
}

// A level on no page (40 or 0 of 20) keeps index 0 but carries the range of the last page,
// "0|17|32". A total of zero still yields the first page's range.
INSTANTIATE_TEST_SUITE_P(, MapInfoTest,
                         ::testing::Values(MapInfoCase{"FirstLevel", 20, 1, "0|1|16"},
                                           MapInfoCase{"LastOfFirstPage", 20, 16, "0|1|16"},
                                           MapInfoCase{"FirstOfSecondPage", 20, 17, "1|17|32"},
                                           MapInfoCase{"BeyondTheMapGivesTheLastPage", 20, 40, "0|17|32"},
                                           MapInfoCase{"NoLevelYet", 0, 1, "0|1|16"},
                                           MapInfoCase{"BeforeTheFirst", 20, 0, "0|17|32"}),
                         pagetest::CaseName{});

// The scene's level map, opened on a started stage; the game page records how it is opened.
class LevelPageTest : public pagetest::StageTest {
  protected:
    // The data folder is redirected before the scene is built, so that the scene starts on the
    // scratch folder. The game page can be replaced only after buildScene(), because stage is null
    // until then.
    LevelPageTest() {
        engine::Paths::overrideUserDataDir(folder / "user");
        buildScene();
        useRecordingPage(GameConfig::MAIN_INDEX, "game");
        step();
    }
    // The world goes first, while its objects can still rely on the redirected folder. The base
    // destructor's own reset then finds an empty pointer.
    ~LevelPageTest() override {
        world.reset();
        engine::Paths::clearUserDataDirOverride();
    }

    // Rebuilds the star and score arrays after the new total is in place, so a test that wants
    // earned stars must write them after this call and before open(). A `before` of -1 means there
    // is no passed level to walk from.
    void levels(int total, int unlocked, int current, int before) {
        LevelConfig::total_level = total;
        LevelConfig::unlock_level = unlocked;
        LevelConfig::current_level = current;
        LevelConfig::before_level = before;
        GameData::getInstance().ReInitLevelStarAry();
        GameData::getInstance().ReInitLevelScoreAry();
    }
    // Waits 0.6 s, which outlasts the slide. It throws because gtest's fatal assertions cannot be
    // used in a function that returns a value. The reference holds only while the map is the
    // current page.
    LevelPage& open() {
        stage->GoToPage(GameConfig::LEVEL_INDEX);
        stepSeconds(0.6);
        auto* page = dynamic_cast<LevelPage*>(currentPage());
        if (!page) {
            throw std::runtime_error("the level map did not open");
        }
        return *page;
    }
    // Position counts from 1 on the shown page and is not a level number: on the second page,
    // position 1 is level 17.
    static LevelSelectThume& thumb(LevelPage& page, int position) {
        return *dynamic_cast<LevelSelectThume*>(
            page.SelectObj_ary.at(static_cast<std::size_t>(position - 1)).get());
    }
    static std::vector<int> levelsShown(const LevelPage& page) {
        std::vector<int> ids;
        for (const auto& spot : page.SelectObj_ary) {
            ids.push_back(spot->levelId);
        }
        return ids;
    }
    static bool hasLock(const LevelPage& page) {
        return page.curentpageObject->sceneObject().getComponentInChildren<pages::LevelLock>() != nullptr;
    }
    // The marker stands 40 pixels over the thumb of `level`, on the shown page.
    static void expectMarkerOn(LevelPage& page, int position) {
        ASSERT_TRUE(page.YouIconObject->visible());
        const engine::Vec3 marker = page.YouIconObject->sceneObject().worldPosition();
        const engine::Vec3 over = thumb(page, position).sceneObject().worldPosition();
        // One world unit is 100 pixels and y points up, so 40 pixels above the thumb is +0.4.
        EXPECT_NEAR(marker.x, over.x, 1e-3f);
        EXPECT_NEAR(marker.y, over.y + 0.4f, 1e-3f);
    }
};

TEST_F(LevelPageTest, WithoutLevelsTheMapIsEmpty) {
    levels(0, 1, 1, -1);
    LevelPage& page = open();
    EXPECT_TRUE(page.SelectObj_ary.empty());
    EXPECT_FALSE(page.flipPrev->visible());
    EXPECT_FALSE(page.flipNext->visible());
    EXPECT_FALSE(page.YouIconObject->visible());
    // With nothing to show or walk to, the page must still end up ready and not wait for a tween
    // that never starts.
    EXPECT_TRUE(page.flipReady);
}

TEST_F(LevelPageTest, TwentyLevelsMakeTwoPagesAndTheArrowsFollow) {
    levels(20, 20, 1, -1);
    LevelPage& page = open();
    EXPECT_EQ(page.SelectObj_ary.size(), 16u);
    EXPECT_FALSE(page.flipPrev->visible());
    EXPECT_TRUE(page.flipNext->visible());

    page.NextPageHandle();
    EXPECT_FALSE(page.flipReady) << "sliding";
    // This second request falls into the running slide, while flipReady is false, and must have no
    // effect.
    page.NextPageHandle();
    stepSeconds(0.6);
    EXPECT_EQ(levelsShown(page), (std::vector<int>{17, 18, 19, 20}));
    for (int position = 1; position <= 4; ++position) {
        EXPECT_FLOAT_EQ(thumb(page, position).y(), 180);
    }
    EXPECT_FLOAT_EQ(thumb(page, 4).x(), 395);
    EXPECT_TRUE(page.flipPrev->visible());
    EXPECT_FALSE(page.flipNext->visible());
    EXPECT_FALSE(page.YouIconObject->visible()) << "level 1 is on the other page";
    // The parent is back at 0 after a slide, and the shown page holds just its four thumbs.
    EXPECT_FLOAT_EQ(page.roadParent->x(), 0);
    EXPECT_EQ(page.curentpageObject->numChildren(), 4);

    page.PrevPageHandle();
    stepSeconds(0.6);
    EXPECT_EQ(page.start_id, 1);
    expectMarkerOn(page, 1);
}

TEST_F(LevelPageTest, LevelsPastTheUnlockedOneAreLockedAndAnUnreachedPageIsCovered) {
    levels(20, 5, 5, -1);
    LevelPage& page = open();
    for (int position = 1; position <= 16; ++position) {
        // The unlocked level itself is playable: with 5 unlocked, thumb 5 takes presses and thumb
        // 6 is the first locked one.
        const bool locked = position > 5;
        EXPECT_EQ(thumb(page, position).colliderEnable(), !locked) << position;
        EXPECT_EQ(thumb(page, position).slock->visible(), locked) << position;
    }
    EXPECT_FALSE(hasLock(page));
    page.NextPage();
    stepSeconds(0.6);
    // The second page starts at 17, beyond the unlocked 5, so the cover lies over the whole page.
    EXPECT_TRUE(hasLock(page));
}

TEST_F(LevelPageTest, StarsAndScoresShowWhatWasEarned) {
    levels(20, 4, 4, -1);
    GameData& data = GameData::getInstance();
    data.levelStarAry[0] = 2;
    data.levelScoreAry[0] = 0;
    data.levelStarAry[1] = 3;
    data.levelScoreAry[1] = 1250;
    data.levelStarAry[2] = 7;
    LevelPage& page = open();
    auto frames = [&page](int position) {
        LevelSelectThume& shown = thumb(page, position);
        return std::vector<int>{shown.star1->currentFrame(), shown.star2->currentFrame(),
                                shown.star3->currentFrame()};
    };
    // Frame 1 is a lit star and frame 2 an unlit one, so two stars read 1, 1, 2. The arrays count
    // from 0, so entry 0 belongs to thumb 1.
    EXPECT_EQ(frames(1), (std::vector<int>{1, 1, 2}));
    EXPECT_EQ(frames(2), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(frames(3), (std::vector<int>{2, 2, 2})) << "an impossible count lights none";
    // A score of 0 hides both the number and its background.
    EXPECT_FALSE(thumb(page, 1).ScoreNum->visible());
    EXPECT_FALSE(thumb(page, 1).ScoreBG->visible());
    EXPECT_TRUE(thumb(page, 2).ScoreNum->visible());
    EXPECT_TRUE(thumb(page, 2).ScoreBG->visible());
    EXPECT_EQ(thumb(page, 2).ScoreNum->currentScore, 1250);
}

TEST_F(LevelPageTest, TheMarkerWalksFromThePassedLevelOnceThenStandsOnTheNextLevel) {
    levels(20, 4, 4, 3);
    LevelPage& page = open();
    expectMarkerOn(page, 3);
    EXPECT_FALSE(page.flipReady);
    // The map was shown 0.1 s ago; the walk waits 1 s.
    stepSeconds(0.6);
    expectMarkerOn(page, 3);
    EXPECT_TRUE(page.YouIconObject->light->sceneObject().activeSelf()) << "still waiting";
    // About 1.2 s after the map was shown, so the 1 s wait is over and the walk is under way.
    stepSeconds(0.5);
    EXPECT_FALSE(page.YouIconObject->light->sceneObject().activeSelf()) << "the glow goes out while walking";
    stepSeconds(1.0);
    expectMarkerOn(page, 4);
    EXPECT_TRUE(page.flipReady);
    EXPECT_TRUE(page.YouIconObject->light->sceneObject().activeSelf());
    // The end of the walk moves before_level from 3 to 4, equal to the current level. That is why
    // reopening the map below starts no second walk.
    EXPECT_EQ(LevelConfig::before_level, 4);

    stage->BackToPage(GameConfig::MENU_INDEX);
    stepSeconds(0.6);
    LevelPage& again = open();
    expectMarkerOn(again, 4);
    EXPECT_TRUE(again.flipReady) << "no second walk";
}

TEST_F(LevelPageTest, AfterTheLastLevelOfAPageTheMapOpensOnTheNextWithoutAWalk) {
    levels(20, 17, 17, 16);
    LevelPage& page = open();
    // Level 16 ends the first page and 17 starts the second, so the two thumbs are never shown
    // together and the marker is put straight on position 1.
    EXPECT_EQ(page.start_id, 17);
    expectMarkerOn(page, 1);
    EXPECT_TRUE(page.flipReady);
    page.PrevPage();
    stepSeconds(0.6);
    EXPECT_FALSE(page.YouIconObject->visible());
}

TEST_F(LevelPageTest, APressedThumbShakesThenOpensItsLevelAndTakesNoSecondPress) {
    levels(20, 5, 5, -1);
    open();
    log.clear();
    tap(182, 180);
    // A tap takes three frames, so the second one arrives while the thumb is still shaking.
    tap(182, 180);
    stepSeconds(0.5);
    EXPECT_EQ(pagetest::countOf(log, "game.OnInit"), 1);
    EXPECT_EQ(pagetest::countOf(log, "sound 1 on"), 1);
    // OnInit runs when the slide starts, but the parameters arrive with OnShow at its end, hence
    // the second wait.
    stepSeconds(0.6);
    auto* game = dynamic_cast<pagetest::RecordingPage*>(currentPage());
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->shownWith["LevelNum"].asInt(), 2);
}

TEST_F(LevelPageTest, ALockedThumbCannotBePressed) {
    levels(20, 5, 5, -1);
    open();
    log.clear();
    // One row below level 2 lies level 6, the first locked level when 5 are unlocked.
    tap(182, 315);
    stepSeconds(0.5);
    EXPECT_EQ(pagetest::countOf(log, "game.OnInit"), 0);
}

TEST_F(LevelPageTest, BackGoesToTheMenu) {
    levels(20, 5, 5, -1);
    LevelPage& page = open();
    page.BackMenuHandle();
    stepSeconds(0.6);
    ASSERT_NE(currentPage(), nullptr);
    EXPECT_EQ(currentPage()->PageName, "MenuPage");
}

} // namespace

/*
 * Checks how the best score is settled between the value held in memory and the one in the
 * preference store, and when a score is passed to the bridge. Most tests seed the store, start the
 * data, change the in-memory state and then compare the getters with what onDisk() reads back.
 * Seeding comes before startUp() so that the data starts with the stored value present. In level
 * mode the best score is derived from the level scores instead.
 */
#include "data/Constant.h"
#include "data/GameConfig.h"
#include "data/LevelConfig.h"
#include "tests/data/DataTestSupport.h"

#include <climits>

using data::Constant;
using data::GameConfig;
using data::LevelConfig;

namespace datatest {
namespace {

using ::testing::_;
using ::testing::ElementsAre;

TEST_F(GameDataTest, BestInMemoryAboveTheStoreWins) {
    prefs().setInt("HIGHSCORES_0", 500);
    startUp();
    data().HIGHSCORE[0] = 800;

    EXPECT_EQ(data().getHighScore(0), 800);
    // Reading the best score does not write the larger in-memory value back: the store keeps 500
    // while the getter returns 800.
    EXPECT_EQ(onDisk()->getInt("HIGHSCORES_0"), 500);
}

TEST_F(GameDataTest, BestInTheStoreAboveMemoryWinsAndIsTakenIn) {
    prefs().setInt("HIGHSCORES_0", 800);
    startUp();
    data().HIGHSCORE[0] = 500;

    EXPECT_EQ(data().getHighScore(0), 800);
    EXPECT_EQ(data().HIGHSCORE[0], 800);
}

TEST_F(GameDataTest, BestScoreKeptAsTextIsStillKnown) {
    // The score is seeded as a string, yet must be readable as an integer afterwards, so the text
    // entry is converted in the store as well as understood.
    prefs().setString("HIGHSCORES_0", "1200");
    startUp();

    EXPECT_EQ(data().getHighScore(0), 1200);
    EXPECT_EQ(onDisk()->getInt("HIGHSCORES_0"), 1200);
}

TEST_F(GameDataTest, UnknownBoardHasNoBestScore) {
    startUp();

    EXPECT_EQ(data().getHighScore(1), 0);
    EXPECT_EQ(data().getHighScore(-1), 0);
    // Asking for an unknown board must not create an entry for it as a side effect.
    EXPECT_FALSE(onDisk()->hasKey("HIGHSCORES_1"));
}

TEST_F(GameDataTest, LowerScoreStoresNothingButStillSubmits) {
    prefs().setInt("HIGHSCORES_0", 500);
    startUp();
    MockBridge bridge;
    data().setGameInterface(&bridge);
    // Submission does not depend on a new record: 300 is below the stored 500, and the call is
    // still expected exactly once.
    EXPECT_CALL(bridge, SubmitScoreAuto(0));

    data().saveHighSore(0, 300, true);

    EXPECT_EQ(data().HIGHSCORE[0], 500);
    EXPECT_EQ(onDisk()->getInt("HIGHSCORES_0"), 500);
}

TEST_F(GameDataTest, HigherScoreIsStoredAndSubmitted) {
    prefs().setInt("HIGHSCORES_0", 500);
    startUp();
    MockBridge bridge;
    data().setGameInterface(&bridge);
    EXPECT_CALL(bridge, SubmitScoreAuto(0));

    data().saveHighSore(0, 900, true);

    EXPECT_EQ(data().HIGHSCORE[0], 900);
    EXPECT_EQ(onDisk()->getInt("HIGHSCORES_0"), 900);
}

TEST_F(GameDataTest, ScoreWithoutSubmitReachesNoBridge) {
    startUp();
    MockBridge bridge;
    data().setGameInterface(&bridge);
    EXPECT_CALL(bridge, SubmitScoreAuto(_)).Times(0);

    data().saveHighSore(0, 900, false);

    EXPECT_EQ(onDisk()->getInt("HIGHSCORES_0"), 900);
}

TEST_F(GameDataTest, StoringTheBestWritesTheLargerOfMemoryAndStore) {
    prefs().setInt("HIGHSCORES_0", 500);
    startUp();
    data().HIGHSCORE[0] = 800;

    // This overload takes no score. It stores the larger of the two known values, here max(800,
    // 500) = 800, and its second argument is the submit flag.
    data().saveHighSore(0, false);

    EXPECT_EQ(onDisk()->getInt("HIGHSCORES_0"), 800);
}

struct SubmitCase {
    const char* name;
    int platform;
    bool withScore; // the three-argument form
    int submits;
};

void PrintTo(const SubmitCase& c, std::ostream* out) {
    *out << c.name;
}

class SubmitByPlatformTest : public GameDataTest, public ::testing::WithParamInterface<SubmitCase> {};

TEST_P(SubmitByPlatformTest, ReachesTheBridge) {
    const auto& c = GetParam();
    startUp();
    GameConfig::Platform = c.platform;
    MockBridge bridge;
    data().setGameInterface(&bridge);
    EXPECT_CALL(bridge, SubmitScoreAuto(0)).Times(c.submits);

    if (c.withScore) {
        data().saveHighSore(0, 100, true);
    } else {
        data().saveHighSore(0, true);
    }
}

// The two overloads differ on platform 3: without a score nothing is submitted, while the form
// with a score still submits once.
INSTANTIATE_TEST_SUITE_P(Platforms, SubmitByPlatformTest,
                         ::testing::Values(SubmitCase{"AndroidStore", Constant::ANDROID, false, 1},
                                           SubmitCase{"IphoneStore", Constant::IPHONE, false, 1},
                                           SubmitCase{"OtherStore", 3, false, 0},
                                           SubmitCase{"AndroidScore", Constant::ANDROID, true, 1},
                                           SubmitCase{"IphoneScore", Constant::IPHONE, true, 1},
                                           SubmitCase{"OtherScoreGoesToTheAndroidBridge", 3, true, 1}),
                         CaseName{});

TEST_F(GameDataTest, ABridgeThatIsGoneIsNotCalled) {
    startUp();
    auto bridge = std::make_unique<MockBridge>();
    data().setGameInterface(bridge.get());
    // Destroying the mock while the data still refers to it must make GameInterface() return null.
    // The calls below would otherwise go through a dangling pointer; the score is still stored
    // without a bridge.
    bridge.reset();

    data().saveHighSore(0, 900, true);
    data().SaveDataToServer();

    EXPECT_EQ(data().GameInterface(), nullptr);
    EXPECT_EQ(onDisk()->getInt("HIGHSCORES_0"), 900);
}

TEST_F(GameDataTest, LevelModeBestIsTheSumOfTheLevelScores) {
    startUp();
    GameConfig::SaveServiceType = Constant::SAVE_LEVELMODE;
    LevelConfig::total_level = 3;
    // Only the first total_level entries count: 100 + 200 + 300 = 600, and the fourth entry, 4000,
    // is left out.
    data().levelScoreAry = {100, 200, 300, 4000};

    EXPECT_EQ(data().getHighScore(0), 600);
    EXPECT_EQ(onDisk()->getInt("HIGHSCORES_0"), 600);
}

TEST_F(GameDataTest, LevelScoreSumStopsAtTheLargestScore) {
    startUp();
    GameConfig::SaveServiceType = Constant::SAVE_LEVELMODE;
    LevelConfig::total_level = 30;
    // Adding these two would overflow int, so the sum has to stop at INT_MAX. The list is also
    // shorter than total_level, so summing must end with the list.
    data().levelScoreAry = {INT_MAX, INT_MAX};

    EXPECT_EQ(data().getHighScore(0), INT_MAX);
}

TEST_F(GameDataTest, BestScoresSurviveARestart) {
    startUp();
    data().saveHighSore(0, 1500, false);

    restart();

    EXPECT_EQ(data().getHighScore(0), 1500);
}

TEST_F(GameDataTest, GemsAreSavedAndMarkedForUploadOnlyWhenAsked) {
    startUp();
    GameConfig::GEMNUM = 7;

    data().SaveGemNum(false);
    EXPECT_FALSE(GameConfig::GEMCHANGE);
    data().SaveGemNum(true);
    // A later save without the upload request must not clear the mark set by the save before it.
    data().SaveGemNum(false);

    EXPECT_TRUE(GameConfig::GEMCHANGE);
    EXPECT_EQ(onDisk()->getInt("GemNum"), 7);
}

} // namespace
} // namespace datatest

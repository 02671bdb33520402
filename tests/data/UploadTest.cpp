/*
 * Checks when progress is sent to the host and what goes with it, using a mock bridge in the
 * host's place. SaveDataToServer() sends the score marked in CanSubmitToServer and clears the mark
 * only when something was sent, so an upload that could not happen stays due. Expectations on the
 * bridge have to be set before the call that triggers them.
 */
#include "data/Constant.h"
#include "data/GameConfig.h"
#include "data/LevelConfig.h"
#include "tests/data/DataTestSupport.h"

using data::Constant;
using data::GameConfig;
using data::LevelConfig;

namespace datatest {
namespace {

using ::testing::_;
using ::testing::ElementsAre;
using ::testing::NiceMock;

class UploadTest : public GameDataTest {
  protected:
    void SetUp() override {
        startUp();
        // Connected only after startUp(), so nothing start-up does can count towards a test's
        // expectations.
        data().setGameInterface(&bridge);
    }
    NiceMock<MockBridge> bridge;
};

TEST_F(UploadTest, BestScoreGoesUpWithPlaceholderRecords) {
    data().saveHighSore(0, 1200, false);
    data().CanSubmitToServer[0] = true;
    GameConfig::GEMCHANGE = true;
    // Outside level mode both record strings are just "1".
    EXPECT_CALL(bridge, SaveLeveStarAndScore(1200, "1", "1"));

    data().SaveDataToServer();

    EXPECT_THAT(data().CanSubmitToServer, ElementsAre(false));
    EXPECT_FALSE(GameConfig::GEMCHANGE);
}

TEST_F(UploadTest, WithoutAClientTheNewBestStaysMarked) {
    // nullptr carries no type to deduce, so the template argument is spelled out.
    data().setGameInterface<MockBridge>(nullptr);
    data().CanSubmitToServer[0] = true;
    GameConfig::GEMCHANGE = true;

    data().SaveDataToServer();

    EXPECT_THAT(data().CanSubmitToServer, ElementsAre(true));
    EXPECT_TRUE(GameConfig::GEMCHANGE);
}

// Five improved levels in a row cause one upload, not five.
TEST_F(UploadTest, FifthLevelImprovementUploads) {
    EXPECT_CALL(bridge, SaveLeveStarAndScore(_, "1", "1")).Times(1);

    for (int level = 1; level <= 5; ++level) {
        data().SaveLeveStarAndScore(level, 1, 100 * level);
    }
}

TEST_F(UploadTest, LevelModeSendsBothRecordsOnceTheLevelListIsComplete) {
    GameConfig::SaveServiceType = Constant::SAVE_LEVELMODE;
    LevelConfig::total_level = 6;
    // The list counts as complete with min_level equal to total_level; the next test leaves
    // min_level alone and nothing is sent.
    LevelConfig::min_level = 6;
    data().levelStarAry = {3, 2, 0, 0, 0, 0};
    data().levelScoreAry = {500, 300, 0, 0, 0, 0};
    data().SaveTims = 3;
    data().CanSubmitToServer[0] = true;
    // 800 is the sum of the level scores, 500 + 300.
    EXPECT_CALL(bridge, SaveLeveStarAndScore(800, "3|2|0|0|0|0", "500|300|0|0|0|0"));

    data().SaveDataToServer();

    EXPECT_EQ(data().SaveTims, 0);
    EXPECT_THAT(data().CanSubmitToServer, ElementsAre(false));
}

TEST_F(UploadTest, LevelModeWaitsForTheLevelList) {
    GameConfig::SaveServiceType = Constant::SAVE_LEVELMODE;
    LevelConfig::total_level = 6;
    data().CanSubmitToServer[0] = true;
    // Needed because a NiceMock lets unexpected calls pass silently.
    EXPECT_CALL(bridge, SaveLeveStarAndScore(_, _, _)).Times(0);

    data().SaveDataToServer();

    EXPECT_THAT(data().CanSubmitToServer, ElementsAre(true));
}

struct StartContactCase {
    const char* name;
    int platform;
    int activate;
    int progressRequests;
    int networkQueries;
    bool configurationStillWanted;
};

void PrintTo(const StartContactCase& c, std::ostream* out) {
    *out << c.name;
}

class StartContactTest : public UploadTest, public ::testing::WithParamInterface<StartContactCase> {};

TEST_P(StartContactTest, AsksServerAndHost) {
    const auto& c = GetParam();
    GameConfig::Platform = c.platform;
    data().activate_bool = c.activate;
    EXPECT_CALL(bridge, RequestGameData()).Times(c.progressRequests);
    EXPECT_CALL(bridge, GetNetWorkState()).Times(c.networkQueries);

    data().RequestEngineData();

    EXPECT_EQ(data().needUpdateOnline, c.configurationStillWanted);
}

// Progress is requested on Android and iPhone while activate is 0, and the network state is asked
// for on Android alone. Just the registered Android start leaves needUpdateOnline true.
INSTANTIATE_TEST_SUITE_P(
    Starts, StartContactTest,
    ::testing::Values(StartContactCase{"AndroidUnregistered", Constant::ANDROID, 0, 1, 1, false},
                      StartContactCase{"AndroidRegistered", Constant::ANDROID, 1, 0, 1, true},
                      StartContactCase{"IphoneUnregistered", Constant::IPHONE, 0, 1, 0, false},
                      StartContactCase{"OtherPlatform", 3, 0, 0, 0, false}),
    CaseName{});

} // namespace
} // namespace datatest

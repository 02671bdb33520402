/*
 * Checks which requests made on the game data reach the host bridge on each platform. The fixture
 * starts the data and attaches a mock bridge, then each test may change the static Platform or
 * InterAd_rate before sending its requests. Tests that leave Platform alone expect the Android
 * behaviour. Expectations are set before the requests and are checked when the mock is destroyed
 * with the fixture.
 */
#include "data/Constant.h"
#include "data/GameConfig.h"
#include "tests/data/DataTestSupport.h"

#include <functional>

using data::Constant;
using data::GameConfig;

namespace datatest {
namespace {

using ::testing::_;
using ::testing::StrictMock;

class ForwardingTest : public GameDataTest {
  protected:
    void SetUp() override {
        startUp();
        data().setGameInterface(&bridge);
    }
    // Strict, so a call without a matching expectation fails the test. The tests that declare no
    // EXPECT_CALL depend on this to prove that nothing was forwarded.
    StrictMock<MockBridge> bridge;
};

TEST_F(ForwardingTest, AndroidForwardsEveryRequest) {
    EXPECT_CALL(bridge, ShowLeaderBoard());
    EXPECT_CALL(bridge, ShowMoreGame());
    EXPECT_CALL(bridge, HideAd());
    EXPECT_CALL(bridge, ShowAd());
    EXPECT_CALL(bridge, TostMessage("Saved"));
    EXPECT_CALL(bridge, ShowWindows("Error", "No network"));
    EXPECT_CALL(bridge, OpenStoreApp("com.example.app"));

    data().ShowLeaderBoard();
    data().ShowMoreGame();
    data().HideAd();
    data().ShowAd();
    data().TostMessage("Saved");
    data().ShowWindows("Error", "No network");
    // Arrives at the bridge under another name, as OpenStoreApp, with the argument unchanged.
    data().OpenWebUrl("com.example.app");
}

TEST_F(ForwardingTest, IphoneSkipsToastAndStorePage) {
    GameConfig::Platform = Constant::IPHONE;
    EXPECT_CALL(bridge, ShowLeaderBoard());
    EXPECT_CALL(bridge, ShowWindows("Error", "No network"));

    data().ShowLeaderBoard();
    data().TostMessage("Saved");
    data().ShowWindows("Error", "No network");
    data().OpenWebUrl("com.example.app");
}

TEST_F(ForwardingTest, OtherPlatformsForwardNothing) {
    GameConfig::Platform = 3;

    data().ShowLeaderBoard();
    data().ShowMoreGame();
    data().HideAd();
    data().ShowAd();
    data().ShowInterstitial();
    data().TostMessage("Saved");
    data().ShowWindows("Error", "No network");
    data().OpenWebUrl("com.example.app");
}

TEST_F(ForwardingTest, AndroidInterstitialReachesTheHostEveryTime) {
    data().InterAd_rate = 0;
    EXPECT_CALL(bridge, ShowInterstitial()).Times(20);

    for (int request = 0; request < 20; ++request) {
        data().ShowInterstitial();
    }
}

TEST_F(ForwardingTest, IphoneInterstitialAtRateZeroNeverReachesTheBridge) {
    GameConfig::Platform = Constant::IPHONE;
    data().InterAd_rate = 0;

    // Twenty requests, so that an outcome varying from call to call would show up.
    for (int request = 0; request < 20; ++request) {
        data().ShowInterstitial();
    }
}

TEST_F(ForwardingTest, IphoneInterstitialAtRateTenAlwaysReachesTheBridge) {
    GameConfig::Platform = Constant::IPHONE;
    data().InterAd_rate = 10;
    EXPECT_CALL(bridge, ShowInterstitial()).Times(20);

    for (int request = 0; request < 20; ++request) {
        data().ShowInterstitial();
    }
}

} // namespace
} // namespace datatest

/*
 * Checks that the iPhone bridge works without the host activity: its requests end in a log line or
 * in nothing. Score marking depends on a leaderboard component that init creates when the game has
 * a board, so the order of init and submit matters. The shared fixture supplies the recording
 * host, whose call list must stay empty.
 */
#include "platform/IphoneInterface.h"
#include "engine/Log.h"
#include "tests/platform/BridgeTestSupport.h"

#include <functional>

using data::GameData;
using platform::IphoneInterface;

namespace bridgetest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using IphoneInterfaceTest = BridgeTest<IphoneInterface>;

TEST_F(IphoneInterfaceTest, InitCreatesTheLeaderboardUnderTheBridge) {
    bridge->init();
    // Repeating init must reuse the leaderboard; a second one would show up as another child of
    // the bridge.
    bridge->init();

    ASSERT_TRUE(bridge->GameCenterObj);
    EXPECT_EQ(bridge->GameCenterObj->sceneObject().parent(), &bridge->sceneObject());
    EXPECT_EQ(bridge->sceneObject().children().size(), 1u);
}

TEST_F(IphoneInterfaceTest, WithoutABoardThereIsNoLeaderboard) {
    // Set before init, which decides from this number whether to create the leaderboard.
    data().LeaderNum = 0;

    bridge->init();

    EXPECT_FALSE(bridge->GameCenterObj);
}

TEST_F(IphoneInterfaceTest, ANewBestIsMarkedOnlyWithALeaderboard) {
    data().saveHighSore(0, 700, false);
    // Without a leaderboard the submit is refused and the best stays pending, so the same 700 can
    // still be marked once init has run.
    bridge->SubmitScoreAuto(0);
    EXPECT_FALSE(data().CanSubmitToServer[0]);

    bridge->init();
    bridge->SubmitScoreAuto(0);

    EXPECT_EQ(data().SubmitHighScore[0], 700);
    EXPECT_TRUE(data().CanSubmitToServer[0]);
}

TEST_F(IphoneInterfaceTest, NoOperationReachesTheHost) {
    data().saveHighSore(0, 700, false);
    // Creates the leaderboard first, so the operations that depend on it are tried with it
    // present.
    bridge->init();
    const std::function<void(IphoneInterface&)> operations[] = {
        [](IphoneInterface& b) { b.ShowMoreGame(); },
        [](IphoneInterface& b) { b.OpenStoreApp("id-1"); },
        [](IphoneInterface& b) { b.ShowFeedBack(); },
        [](IphoneInterface& b) { b.ShowFaceBook(); },
        [](IphoneInterface& b) { b.ShowLeaderBoard(); },
        [](IphoneInterface& b) { b.ShowWindows("t", "c"); },
        [](IphoneInterface& b) { b.OpenRatePage(); },
        [](IphoneInterface& b) { b.ShowInterstitial(); },
        [](IphoneInterface& b) { b.HideAd(); },
        [](IphoneInterface& b) { b.ShowAd(); },
        [](IphoneInterface& b) { b.TostMessage("hi"); },
        [](IphoneInterface& b) { b.GetNetWorkState(); },
        [](IphoneInterface& b) { b.SubmitScoreAuto(0); },
        [](IphoneInterface& b) { b.SaveScoreData("1|2"); },
        [](IphoneInterface& b) { b.LeaderBoardScoreCallback("900"); },
    };
    // The same bridge runs through the list twice, first in release and then in debug, and calls
    // add up across both passes. The reported 900 must not lift the best above 700, unlike on the
    // Android bridge.
    for (bool debug : {false, true}) {
        GameData::IsDebug = debug;
        for (const auto& operation : operations) {
            operation(*bridge);
        }
    }

    EXPECT_THAT(host.calls, IsEmpty());
    EXPECT_EQ(data().HIGHSCORE[0], 700);
}

TEST_F(IphoneInterfaceTest, StoreAndFeedbackRequestsAreDebugTraces) {
    GameData::IsDebug = true;
    engine::LogCapture log;

    bridge->ShowMoreGame();
    bridge->OpenStoreApp("id-1");
    bridge->ShowFeedBack();
    bridge->ShowFaceBook();

    // The order and number of lines count too, so each request must write exactly one.
    EXPECT_THAT(log.lines(), ElementsAre("ShowMoreGame", "OpenStoreApp===id-1", "openWebUrl==FeedBackUrl",
                                         "openWebUrl==FaceBookUrl"));
}

TEST_F(IphoneInterfaceTest, StoreAndFeedbackRequestsAreSilentInRelease) {
    engine::LogCapture log;

    bridge->ShowMoreGame();
    bridge->OpenStoreApp("id-1");
    bridge->ShowFeedBack();
    bridge->ShowFaceBook();

    EXPECT_THAT(log.lines(), IsEmpty());
}

TEST_F(IphoneInterfaceTest, SavedRecordsGoToTheTraceInEveryBuild) {
    // The debug flag stays unset here, and the records are still logged, unlike the store requests
    // above.
    engine::LogCapture log;

    bridge->SaveScoreData("900|300");
    bridge->SaveStarData("3|2");

    EXPECT_THAT(log.lines(), ElementsAre("900|300", "3|2"));
}

} // namespace
} // namespace bridgetest

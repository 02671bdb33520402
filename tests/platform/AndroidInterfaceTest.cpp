/*
 * Drives the Android bridge against a recording host and checks the traffic in both directions.
 * Outgoing requests run from a table, once in the release state, where each must become a single
 * onEvent call, and once with the debug flag set, where the host must hear nothing. Incoming
 * callbacks are posted as host messages and take effect on a world step; the tests then compare
 * the game data in memory with what was stored. Both directions share the fixture's host, world
 * and game data, so a best score or flag set early in a test steers what follows.
 */
#include "platform/AndroidInterface.h"
#include "data/GameConfig.h"
#include "data/LevelConfig.h"
#include "engine/Log.h"
#include "tests/platform/BridgeTestSupport.h"

#include <functional>
#include <optional>

using data::GameConfig;
using data::GameData;
using data::LevelConfig;
using platform::AndroidInterface;

namespace bridgetest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The explicit length is needed because a std::string built from a bare literal stops at the first
// NUL. Fifteen letters plus the written NUL make 16. The constant stands above the table because
// globals of one source file are initialised in order, and the table copies it.
const std::string SubmitScoreAction("SubmitScoreAuto\0", 16);

// One outgoing request: how to trigger it, and the action and argument the host must then receive.
struct ActionCase {
    std::string label;
    std::function<void(AndroidInterface&)> operation;
    std::string action;
    std::string argument;
    // The line the debug build writes instead of the call; none when it stays silent.
    std::optional<std::string> debugTrace;
};

// GoogleTest finds this by argument-dependent lookup, so a failing case is reported by its label.
void PrintTo(const ActionCase& c, std::ostream* out) {
    *out << c.label;
}

// Requests without data of their own send "tern" as the argument. ShowWindows joins title and text
// with a bar and escapes nothing, so "a|b" and "c" arrive as "a|b|c", while its trace separates
// them with "==". A row ending in nullopt must stay silent in debug too.
const ActionCase Actions[] = {
    {"ShowMoreGame", [](AndroidInterface& b) { b.ShowMoreGame(); }, "MoreGame", "tern", "ShowMoreGame"},
    {"OpenStoreApp", [](AndroidInterface& b) { b.OpenStoreApp("com.pomewick.other"); }, "OpenGooglePlay",
     "com.pomewick.other", "OpenStoreApp===com.pomewick.other"},
    {"TostMessage", [](AndroidInterface& b) { b.TostMessage("Saved!"); }, "TostMessage", "Saved!",
     std::nullopt},
    {"ShowFeedBack", [](AndroidInterface& b) { b.ShowFeedBack(); }, "FeedBack", "tern", "ShowFeedBack"},
    {"ShowFaceBook", [](AndroidInterface& b) { b.ShowFaceBook(); }, "FaceBook", "tern", std::nullopt},
    {"ShowTwitter", [](AndroidInterface& b) { b.ShowTwitter(); }, "Twitter", "tern", std::nullopt},
    {"ShowShare", [](AndroidInterface& b) { b.ShowShare(); }, "Share", "tern", std::nullopt},
    {"ShowWindows", [](AndroidInterface& b) { b.ShowWindows("Network Error", "Please open the network!"); },
     "ShowWindows", "Network Error|Please open the network!",
     "ShowWindows==Network Error==Please open the network!"},
    {"ShowWindowsKeepsABarInTheTitle", [](AndroidInterface& b) { b.ShowWindows("a|b", "c"); }, "ShowWindows",
     "a|b|c", "ShowWindows==a|b==c"},
    {"GetNetWorkState", [](AndroidInterface& b) { b.GetNetWorkState(); }, "GetNetWork", "tern", std::nullopt},
    {"SubPhoneUUID", [](AndroidInterface& b) { b.SubPhoneUUID("dev-1"); }, "SubPhoneUUID", "dev-1",
     "SubPhoneUUID"},
    {"ShowLeaderBoard", [](AndroidInterface& b) { b.ShowLeaderBoard(); }, "ShowLeaderBoard", "tern",
     "ShowLeaderBoard"},
    {"SaveStarData", [](AndroidInterface& b) { b.SaveStarData("3|2|0"); }, "SaveStarString", "3|2|0",
     std::nullopt},
    {"SaveScoreData", [](AndroidInterface& b) { b.SaveScoreData("900|0"); }, "SaveScoreString", "900|0",
     std::nullopt},
    {"ReadLoaclData", [](AndroidInterface& b) { b.ReadLoaclData(); }, "RequestGameData", "tern",
     "ReadLoaclData"},
    {"ShowInterstitial", [](AndroidInterface& b) { b.ShowInterstitial(); }, "Interstitial", "tern",
     "ShowInterstitial"},
    {"HideAd", [](AndroidInterface& b) { b.HideAd(); }, "HideAds", "tern", "HideAd"},
    {"ShowAd", [](AndroidInterface& b) { b.ShowAd(); }, "ShowAds", "tern", "ShowAd"},
    {"SubmitScoreAuto", [](AndroidInterface& b) { b.SubmitScoreAuto(0); }, SubmitScoreAction, "700",
     std::nullopt},
};

// Turns labels into test name suffixes. GoogleTest accepts letters, digits and underscores there
// and needs each name to be unique within the suite, so new labels must follow that.
struct ByLabel {
    template <class Case> std::string operator()(const ::testing::TestParamInfo<Case>& param) const {
        return param.param.label;
    }
};

class AndroidActionTest : public BridgeTest<AndroidInterface>,
                          public ::testing::WithParamInterface<ActionCase> {
  protected:
    // SubmitScoreAuto sends nothing without a new best, so its row needs this 700. The other rows
    // get it too, which means saving a best must not call the host by itself.
    AndroidActionTest() { newBest(700); }
};

TEST_P(AndroidActionTest, EachRequestIsOneOnEventCall) {
    GetParam().operation(*bridge);

    // ElementsAre compares the whole list, so a second call or an extra one made during set-up
    // fails as well.
    EXPECT_THAT(host.calls, ElementsAre(HostCall{"onEvent", GetParam().action, GetParam().argument}));
}

TEST_P(AndroidActionTest, TheDebugBuildTracesInsteadOfCalling) {
    GameData::IsDebug = true;
    // Capturing starts after the fixture has been built, just before the operation, so start-up
    // output is not part of the comparison.
    engine::LogCapture log;

    GetParam().operation(*bridge);

    EXPECT_THAT(host.calls, IsEmpty());
    if (GetParam().debugTrace) {
        EXPECT_THAT(log.lines(), ElementsAre(*GetParam().debugTrace));
    } else {
        EXPECT_THAT(log.lines(), IsEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Actions, AndroidActionTest, ::testing::ValuesIn(Actions), ByLabel());

using AndroidInterfaceTest = BridgeTest<AndroidInterface>;

TEST_F(AndroidInterfaceTest, TheScoreActionCarriesItsNulCharacter) {
    newBest(700);

    bridge->SubmitScoreAuto(0);

    // An assertion rather than an expectation, because the lines below index the first call.
    ASSERT_EQ(host.calls.size(), 1u);
    EXPECT_EQ(host.calls[0].action.size(), 16u);
    EXPECT_EQ(host.calls[0].action.back(), '\0');
    EXPECT_EQ(host.calls[0].action.substr(0, 15), "SubmitScoreAuto");
}

// SubmitHighScore holds the last score sent. The second submit finds 700 already there and sends
// nothing; 900 differs, so it goes out. That leaves two calls from three submits.
TEST_F(AndroidInterfaceTest, EachNewBestReachesTheLeaderboardOnce) {
    newBest(700);
    bridge->SubmitScoreAuto(0);
    bridge->SubmitScoreAuto(0);
    newBest(900);
    bridge->SubmitScoreAuto(0);

    EXPECT_THAT(host.calls, ElementsAre(HostCall{"onEvent", SubmitScoreAction, "700"},
                                        HostCall{"onEvent", SubmitScoreAction, "900"}));
    EXPECT_EQ(data().SubmitHighScore[0], 900);
    EXPECT_TRUE(data().CanSubmitToServer[0]);
}

TEST_F(AndroidInterfaceTest, NoBestScoreSubmitsNothing) {
    bridge->SubmitScoreAuto(0);

    EXPECT_THAT(host.calls, IsEmpty());
    EXPECT_FALSE(data().CanSubmitToServer[0]);
}

// The debug flag suppresses the host call but not the bookkeeping: 700 is still recorded as
// submitted and the upload flag is set.
TEST_F(AndroidInterfaceTest, TheDebugBuildStillMarksTheBestForUpload) {
    GameData::IsDebug = true;
    newBest(700);

    bridge->SubmitScoreAuto(0);

    EXPECT_THAT(host.calls, IsEmpty());
    EXPECT_EQ(data().SubmitHighScore[0], 700);
    EXPECT_TRUE(data().CanSubmitToServer[0]);
}

TEST_F(AndroidInterfaceTest, WithoutALeaderboardBoardActionsOnlyTrace) {
    // Zero boards turns off the host calls of these four operations although the debug flag is not
    // set. The first two leave their trace instead, the star data is dropped silently, and the
    // best is still marked for upload.
    data().LeaderNum = 0;
    newBest(700);
    engine::LogCapture log;

    bridge->SubPhoneUUID("dev-1");
    bridge->ShowLeaderBoard();
    bridge->SaveStarData("3|2|0");
    bridge->SubmitScoreAuto(0);

    EXPECT_THAT(host.calls, IsEmpty());
    EXPECT_THAT(log.lines(), ElementsAre("SubPhoneUUID", "ShowLeaderBoard"));
    EXPECT_TRUE(data().CanSubmitToServer[0]);
}

TEST_F(AndroidInterfaceTest, AHostThatLeftOrChangedIsNotCalledThroughAStalePointer) {
    // Initialising first gives the bridge a chance to hold on to the first host. The bridge must
    // look the activity up at each request: ShowAd then finds none and does nothing, and HideAd
    // reaches the replacement.
    bridge->init();
    engine::Host::setActivity(nullptr);
    bridge->ShowAd();
    RecordingHost other;
    engine::Host::setActivity(&other);
    bridge->HideAd();

    EXPECT_THAT(host.calls, IsEmpty());
    EXPECT_THAT(other.calls, ElementsAre(HostCall{"onEvent", "HideAds", "tern"}));
}

TEST_F(AndroidInterfaceTest, StartingNamesTheBridgeForTheHost) {
    // The fixture creates the object under the name "Bridge"; the first step starts the component,
    // which renames it. Host messages are addressed to the new name, so changing it cuts off the
    // callbacks.
    world.step();

    EXPECT_EQ(bridge->sceneObject().name(), "AndroidManager");
    EXPECT_EQ(world.find("AndroidManager"), &bridge->sceneObject());
}

// --- callbacks, delivered as host messages ------------------------------------------------------

class AndroidCallbackTest : public AndroidInterfaceTest {
  protected:
    AndroidCallbackTest() { bridge->init(); }
    // Posts and steps together, so a test can check the callback's effect right after this
    // returns.
    void hostSays(const std::string& callback, const std::string& argument) {
        world.postHostMessage("AndroidManager", callback, argument);
        world.step();
    }
};

TEST_F(AndroidCallbackTest, TheNetworkStateIsZeroOnlyForZero) {
    // Zero comes back after one to prove that it is written and not just left over. Text that is
    // no number, and even the empty string, counts as available.
    const std::pair<std::string, int> cases[] = {{"0", 0}, {"1", 1}, {"0", 0}, {"wifi", 1}, {"", 1}};
    for (const auto& [state, expected] : cases) {
        hostSays("CallBackNetState", state);
        EXPECT_EQ(data().NetAvailable, expected) << state;
    }
}

TEST_F(AndroidCallbackTest, OnlineParameterOneTurnsOnEarningGems) {
    hostSays("BackUmengData", "1");

    EXPECT_EQ(data().earn_gem, 1);
    EXPECT_EQ(onDisk()->getInt("earn_gem"), 1);
}

TEST_F(AndroidCallbackTest, ANewServerAddressReplacesTheOldOne) {
    hostSays("BackUmengData", "http://games.example/");

    EXPECT_EQ(data().ServerHost, "http://games.example/");
    EXPECT_EQ(onDisk()->getString("ServerHost"), "http://games.example/");
}

TEST_F(AndroidCallbackTest, OtherOnlineParametersChangeNothing) {
    // A copy, so the comparisons below keep the starting value even if a callback were to change
    // the data.
    const std::string current = data().ServerHost;
    for (const std::string& value :
         {current, std::string("see http://games.example/"), std::string("http://a b/"),
          std::string("https://games.example/"), std::string("2")}) {
        hostSays("BackUmengData", value);
        EXPECT_EQ(data().ServerHost, current) << value;
    }
    EXPECT_FALSE(onDisk()->hasKey("ServerHost"));
    EXPECT_EQ(data().earn_gem, 0);
}

// Expected state after the host reports a score while the local best is 500.
struct LeaderboardCase {
    std::string label;
    std::string score;
    int best;
    int submitted;
    bool gemChange;
};

void PrintTo(const LeaderboardCase& c, std::ostream* out) {
    *out << c.label;
}

class LeaderboardCallbackTest : public AndroidCallbackTest,
                                public ::testing::WithParamInterface<LeaderboardCase> {};

// A positive score is noted as submitted even when it is lower: 300 leaves the best at 500 but
// sets the submitted score to 300. Zero, negative and unreadable scores leave both alone. Only 900
// beats 500, so it alone replaces the best and raises the gem flag.
TEST_P(LeaderboardCallbackTest, AHigherLeaderboardScoreBecomesTheBest) {
    newBest(500);

    hostSays("LeaderBoardScoreCallback", GetParam().score);

    EXPECT_EQ(data().HIGHSCORE[0], GetParam().best);
    EXPECT_EQ(onDisk()->getInt("HIGHSCORES_0"), GetParam().best);
    EXPECT_EQ(data().SubmitHighScore[0], GetParam().submitted);
    EXPECT_EQ(GameConfig::GEMCHANGE, GetParam().gemChange);
}

INSTANTIATE_TEST_SUITE_P(Scores, LeaderboardCallbackTest,
                         ::testing::Values(LeaderboardCase{"NotANumber", "abc", 500, 0, false},
                                           LeaderboardCase{"Zero", "0", 500, 0, false},
                                           LeaderboardCase{"Negative", "-900", 500, 0, false},
                                           LeaderboardCase{"Lower", "300", 500, 300, false},
                                           LeaderboardCase{"Higher", "900", 900, 900, true}),
                         ByLabel());

TEST_F(AndroidCallbackTest, HostScoreRecordsMustUnlockMoreThanIsUnlocked) {
    // Four levels with stars open the fifth, so the starting point is 5.
    data().LoadGameData(0, "star", "3|3|3|3|0|0");
    ASSERT_EQ(LevelConfig::unlock_level, 5);

    // Four scores also lead to level 5, which is no gain, so nothing is stored. A fifth score
    // leads to 6 and the record is taken over.
    hostSays("LoadScoreDataCallBack", "100|100|100|100|0|0");
    EXPECT_FALSE(onDisk()->hasKey("levelScoreString"));

    hostSays("LoadScoreDataCallBack", "100|100|100|100|100|0");
    EXPECT_EQ(onDisk()->getString("levelScoreString"), "100|100|100|100|100|0");
    EXPECT_EQ(LevelConfig::unlock_level, 6);
}

TEST_F(AndroidCallbackTest, HostStarRecordsAreIgnored) {
    hostSays("LoadStarDataCallBack", "3|3|3|3|3|3|3");

    EXPECT_FALSE(onDisk()->hasKey("levelStarString"));
}

TEST_F(AndroidCallbackTest, AnAccountAddressIsKeptUnlessEmpty) {
    // The empty reply comes first, while no address is stored yet; afterwards the key would exist
    // and the check would prove nothing.
    hostSays("BackUserNameData", "");
    EXPECT_FALSE(onDisk()->hasKey("UserEmails"));

    hostSays("BackUserNameData", "mia@example.org");
    EXPECT_EQ(data().UserEmails, "mia@example.org");
    EXPECT_EQ(onDisk()->getString("UserEmails"), "mia@example.org");
}

TEST_F(AndroidCallbackTest, UnknownCallbacksAreNotAnswered) {
    EXPECT_FALSE(bridge->call("LoadCoinsCallBack", engine::Value("3")));
    // A known callback is refused as well when its argument is a number instead of a string.
    EXPECT_FALSE(bridge->call("CallBackNetState", engine::Value(0)));
    EXPECT_TRUE(bridge->call("CallBackNetState", engine::Value("0")));
}

} // namespace
} // namespace bridgetest

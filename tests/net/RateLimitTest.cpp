/*
 * Tests which requests the client's limiter holds back and what replies to uploads may change.
 * Progress, configuration and upload requests share one waiting time, while statistics reports
 * pass it by. The tests move the virtual clock to exact times, send, settle and count the bodies
 * that reached the fake server. The last test removes the bridge's scene object while its request
 * is under way.
 */
#include "data/Constant.h"
#include "data/GameConfig.h"
#include "engine/Log.h"
#include "tests/net/NetTestSupport.h"

using data::Constant;
using data::GameConfig;
using data::GameData;
using net::PhoneInterface;

namespace nettest {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::SizeIs;

constexpr int Progress = PhoneInterface::ProgressPort;

struct LimitCase {
    std::string label;
    // Virtual time in seconds at which the upload is tried.
    double uploadAt;
    bool sent;
};

void PrintTo(const LimitCase& c, std::ostream* out) {
    *out << c.label;
}

class RateLimitTest : public ServiceTest, public ::testing::WithParamInterface<LimitCase> {};

// The progress request goes out at 0.25 s, which the limiter rounds up to 1 s.
TEST_P(RateLimitTest, TheUploadWaitsFiveSecondsAfterTheRoundedUpRequestTime) {
    server.replyJson(Progress, R"({"state":"success"})");
    // Sending at 0.25 counts as 1, so the next request is allowed from 1 + 5 = 6.
    advanceTo(0.25);
    client->RequestGameData();

    advanceTo(GetParam().uploadAt);
    client->SaveLeveStarAndScore(1200, "1", "1");
    settle();
    // A later request that is surely allowed: the server handles connections in order, so a
    // wrongly sent upload would have arrived before it.
    advanceTo(world.clock().now() + 6);
    client->RequestGameData();
    settle();

    const auto bodies = server.bodies(Progress);
    // The first and the last request arrive in each case, so a sent upload makes three bodies. At
    // index 1 stands either the upload or, if that was held back, the later progress request,
    // which has no score.
    ASSERT_THAT(bodies, SizeIs(GetParam().sent ? 3u : 2u));
    EXPECT_EQ(bodies[1].find("score=1200") != std::string::npos, GetParam().sent);
}

// 5.5 is the telling case: 5.25 seconds have passed since the real send time, but only 4.5 since
// the rounded one. 6.0 shows that the limit itself is allowed.
INSTANTIATE_TEST_SUITE_P(Times, RateLimitTest,
                         ::testing::Values(LimitCase{"TwoSecondsLater", 2.25, false},
                                           LimitCase{"RoundedUpStillTooEarly", 5.5, false},
                                           LimitCase{"FiveSecondsAfterTheRoundedTime", 6.0, true}),
                         ByLabel());

TEST_F(ServiceTest, ARefusedRequestIsTracedOnlyInDebug) {
    // Uses up the allowance, so the calls that follow at the same virtual time are refused.
    client->RequestGameData();
    {
        engine::LogCapture log;
        client->UpdateOnlineConfig();
        EXPECT_FALSE(log.contains("UpdateOnlineConfig=Can not connect service"));
    }
    GameData::IsDebug = true;
    engine::LogCapture log;
    client->UpdateOnlineConfig();
    client->SaveLeveStarAndScore(1, "1", "1");
    client->RequestGameData();
    settle();

    EXPECT_TRUE(log.contains("UpdateOnlineConfig=Can not connect service"));
    EXPECT_TRUE(log.contains("SaveLeveStarAndScore=Can not connect service"));
    EXPECT_TRUE(log.contains("RequestGameData=Can not connect service"));
    // The traced calls must not have been sent as well; only the very first progress request
    // arrived.
    EXPECT_THAT(server.received(PhoneInterface::ConfigPort), SizeIs(0));
    EXPECT_THAT(server.received(Progress), SizeIs(1));
}

TEST_F(ServiceTest, StatisticsReportsAreNeverRateLimited) {
    // Puts the limiter into its waiting time, so the two reports below would be lost if they were
    // subject to it.
    client->RequestGameData();
    client->SubmitTuiStatistics("com.a", Constant::WinsTuiType);
    client->SubmitStatistics("com.b", Constant::FlowTuiType);
    settle();

    const auto bodies = server.bodies(PhoneInterface::StatisticsPort);
    ASSERT_THAT(bodies, SizeIs(2));
    // The two reports are under way together, so their order of arrival is not fixed.
    EXPECT_THAT(bodies, ::testing::UnorderedElementsAre(HasSubstr("packinfo=com.a&adType=1"),
                                                        HasSubstr("packinfo=com.b&adType=2")));
}

TEST_F(ServiceTest, TheUploadReplyOnlyBringsTheStoreId) {
    data().NetAvailable = 0;
    // Type 2 with a score and gems would restore progress if it answered a progress request. As
    // the answer to an upload, only its iosid may be used.
    server.replyJson(Progress, R"({"state":"success","type":2,"iosid":"store-42","score":"5000","Gems":9})");

    client->SaveLeveStarAndScore(1200, "1", "1");
    settle();

    EXPECT_EQ(data().RateAppId, "store-42");
    EXPECT_EQ(data().NetAvailable, 0);
    EXPECT_EQ(data().activate_bool, 0);
    EXPECT_EQ(GameConfig::GEMNUM, 0);
    EXPECT_EQ(data().getHighScore(0), 0);
}

TEST_F(ServiceTest, AFailedUploadLeavesTheNetworkFlag) {
    data().NetAvailable = 1;
    // A failed progress request sets the flag to 0; a failed upload must leave it as it was.
    server.reply(Progress, {.status = 503});

    client->SaveLeveStarAndScore(1200, "1", "1");
    settle();

    EXPECT_EQ(data().NetAvailable, 1);
}

TEST_F(ServiceTest, RepliesOfAGoneBridgeAreDropped) {
    server.replyJson(Progress, R"({"state":"success","iosid":"store-42"})");
    client->RequestGameData();
    // Destroyed after the request was started and stepped once, so the reply comes back to an
    // object that is gone.
    client->sceneObject().destroy();
    world.step();

    // Waits until the server has the request, since otherwise the test could pass without any
    // reply to drop.
    stepUntil(
        world, [this] { return server.received(Progress).size() == 1; }, 2.0);
    // Gives the late reply 50 frames to do harm before the state is checked.
    for (int frame = 0; frame < 50; ++frame) {
        world.step();
    }

    EXPECT_EQ(data().RateAppId, "");
    EXPECT_EQ(data().GameInterface(), nullptr);
}

} // namespace
} // namespace nettest

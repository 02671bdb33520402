/*
 * Drives the desktop host the way the game does, by action and argument strings, and checks what
 * comes out: callbacks into the world, dialogs, web pages, the advert banner and the call record.
 * The base fixture holds the world, a recording component and a recording presenter, and steps
 * frames by hand so that answers can arrive. Ranking tests bypass the activity and ask a
 * leaderboard source directly against a local HTTP server. Two parameterised suites cover the web
 * addresses and the network probe.
 */
#include "host/DesktopActivity.h"
#include "data/GameData.h"
#include "engine/Log.h"
#include "engine/core/Camera.h"
#include "engine/core/World.h"
#include "tests/engine/io/TestHttpServer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

using data::GameData;

using namespace orbtangle;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Stands in for the real windows: dialogs and page addresses are only noted in order, so nothing
// blocks or opens while a test runs.
class RecordingPresenter : public HostPresenter {
  public:
    std::vector<std::pair<std::string, std::string>> dialogs;
    std::vector<std::string> pages;
    void showDialog(const std::string& title, const std::string& text) override {
        dialogs.emplace_back(title, text);
    }
    void openWebPage(const std::string& url) override { pages.push_back(url); }
};

// The bridge's object as the game names it, keeping the host's answers.
class Callbacks : public engine::Component {
  public:
    std::vector<std::pair<std::string, std::string>> received;
    bool call(std::string_view name, const engine::Value& arg) override {
        received.emplace_back(std::string(name), arg.asString());
        return true;
    }
};

// Member order matters here: the callbacks live in the world, and the activity is built from the
// world, the presenter and a config that reads the server, so it comes last and is destroyed
// first.
class DesktopActivityTest : public ::testing::Test {
  protected:
    DesktopActivity::Config config() {
        DesktopActivity::Config c;
        // The endpoint is read through the fixture, so a test can set it after the activity has
        // been built.
        c.server = [this] { return server; };
        // Well below the four seconds or so that awaitAnswer allows, so a probe that runs into its
        // limit can still report in time.
        c.probeLimit = std::chrono::milliseconds(500);
        return c;
    }

    void call(const std::string& action, const std::string& argument) {
        activity.invoke("onEvent", action, argument);
        world.step();
    }
    // Frames until the host has answered something, at most a few seconds of real time.
    void awaitAnswer() {
        // Each round steps a frame and then sleeps, because the answer needs real time to come in
        // and frames to be delivered. The loop ends at the first answer.
        for (int i = 0; i < 400 && callbacks.received.empty(); ++i) {
            world.step();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    engine::World world;
    Callbacks& callbacks = world.create("AndroidManager").addComponent<Callbacks>();
    RecordingPresenter presenter;
    ServerEndpoint server;
    DesktopActivity activity{world, presenter, config()};
};

TEST_F(DesktopActivityTest, EveryCallIsRecordedAndLoggedAsItCame) {
    engine::LogCapture log;
    // The action ends in a NUL, so its length is given: 15 letters and the NUL make 16. Built from
    // the bare literal, the string would stop before it.
    activity.invoke("onEvent", std::string("SubmitScoreAuto\0", 16), "420");
    activity.invoke("onEvent", "Twitter", "tern");
    EXPECT_THAT(activity.takeCalls(), ElementsAre(HostCall{std::string("SubmitScoreAuto\0", 16), "420"},
                                                  HostCall{"Twitter", "tern"}));
    // Taking the calls empties the record.
    EXPECT_THAT(activity.takeCalls(), IsEmpty());
    EXPECT_TRUE(log.contains("host call onEvent(SubmitScoreAuto\\0, 420)"));
}

// A window run never takes its calls: only the latest stay, and the others are counted.
TEST_F(DesktopActivityTest, OnlyTheLatestCallsAreKept) {
    // Every call is logged, so stderr is muted for the flood. It comes back before the assertions,
    // as a failed ASSERT leaves the test at once.
    engine::Log::setStderr(false);
    // Seven too many: calls 0 to 6 fall out, so the oldest one kept carries the argument 7.
    const std::size_t total = DesktopActivity::KeptCalls + 7;
    for (std::size_t i = 0; i < total; ++i) {
        activity.invoke("onEvent", "Twitter", std::to_string(i));
    }
    engine::Log::setStderr(true);

    EXPECT_EQ(activity.droppedCalls(), 7u);
    const auto calls = activity.takeCalls();
    ASSERT_EQ(calls.size(), DesktopActivity::KeptCalls);
    EXPECT_EQ(calls.front().argument, "7");
    EXPECT_EQ(calls.back().argument, std::to_string(total - 1));
    // Taking the calls also sets the dropped count back to zero.
    EXPECT_EQ(activity.droppedCalls(), 0u);
}

// The action would show the banner if it came through onEvent. Under another method name it is
// neither recorded nor carried out.
TEST_F(DesktopActivityTest, OnlyOnEventIsACall) {
    activity.invoke("onPause", "ShowAds", "tern");
    EXPECT_THAT(activity.takeCalls(), IsEmpty());
    EXPECT_FALSE(activity.adverts().bannerShown());
}

// Four submissions give three answers: 500, then 500 again because 300 is no better, nothing for
// the text that is no number, then 900. The list still keeps the 300 as its third row.
TEST_F(DesktopActivityTest, TheLeaderboardAnswersWithTheBestItHolds) {
    const std::string submit("SubmitScoreAuto\0", 16);
    call(submit, "500");
    call(submit, "300");
    call(submit, "not a number");
    call(submit, "900");
    EXPECT_THAT(callbacks.received,
                ElementsAre(std::pair<std::string, std::string>{"LeaderBoardScoreCallback", "500"},
                            std::pair<std::string, std::string>{"LeaderBoardScoreCallback", "500"},
                            std::pair<std::string, std::string>{"LeaderBoardScoreCallback", "900"}));
    // Shown by the game itself over its page, never as a box that stops the frames.
    call("ShowLeaderBoard", "tern");
    EXPECT_THAT(presenter.dialogs, IsEmpty());
    EXPECT_EQ(
        LocalLeaderboard(activity.leaderboard()).entries(),
        (std::vector<LeaderboardEntry>{{1, "You", 900, true}, {2, "You", 500, true}, {3, "You", 300, true}}));
}

// A ranking server answering every request with `body`, and the overlay's first source asking it.
class RankingTest : public DesktopActivityTest {
  protected:
    void serve(std::string body) {
        ranking = std::make_unique<engine::iotest::TestHttpServer>(
            [body = std::move(body)](const engine::iotest::ReceivedRequest&) {
                return engine::iotest::CannedReply{.body = body};
            });
        // The port is whatever follows the last colon of the address, so a URL ending in :8080
        // would give 8080.
        const std::string url = ranking->url("");
        server = {"127.0.0.1", std::stoi(url.substr(url.rfind(':') + 1))};
    }
    // What the overlay would show once the server has answered or given up.
    std::optional<std::vector<LeaderboardEntry>> askAndWait() {
        // No frames are stepped while waiting: the source settles on real time alone, within about
        // four seconds.
        source.refresh();
        for (int i = 0; i < 400 && !source.settled(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_TRUE(source.settled());
        return source.entries();
    }
    std::unique_ptr<engine::iotest::TestHttpServer> ranking;
    // At zero the request carries no score; a best above the server's own row for the player adds
    // one.
    long long localBest = 0;
    // Server and best are both read through callbacks, so tests may change them between two
    // refreshes of the same source.
    ServerLeaderboard source{[this] { return server; }, DesktopActivity::Config{}.rankingLimits,
                             [this] { return localBest; }};
};

TEST_F(RankingTest, TheServersRankingComesWithThePlayersOwnRowMarked) {
    GameData::getInstance().Phone_UUID = "0a1b2c";
    serve(R"({"entries":[{"rank":1,"name":"Bea","score":900,"you":false},
                         {"rank":2,"name":"Ann","score":500,"you":true}]})");
    EXPECT_EQ(askAndWait(), (std::vector<LeaderboardEntry>{{1, "Bea", 900, false}, {2, "Ann", 500, true}}));
    // One refresh makes exactly one request.
    ASSERT_EQ(ranking->received().size(), 1u);
    EXPECT_EQ(ranking->received()[0].target,
              "/leaderboard?appId=" + std::to_string(GameData::getInstance().appId) +
                  "&limit=10&around=0a1b2c");
    // An id with characters of the query's own syntax arrives as one value.
    GameData::getInstance().Phone_UUID = "dev 1&x";
    // Only the request matters this time. The space is sent as %20 and the ampersand as %26, so x
    // does not become a parameter of its own.
    askAndWait();
    EXPECT_TRUE(ranking->received().back().target.ends_with("&around=dev%201%26x"));
}

// A best the server does not have yet is asked about and shown where the server ranks it.
TEST_F(RankingTest, ABestNotUploadedYetTakesTheRankTheServerGivesIt) {
    // The server knows Ann with 300 at rank 3 and puts 700 at rank 2. Her row therefore moves up
    // with the new score and Cid slips from 2 to 3.
    localBest = 700;
    serve(R"({"entries":[{"rank":1,"name":"Bea","score":900,"you":false},
                         {"rank":2,"name":"Cid","score":400,"you":false},
                         {"rank":3,"name":"Ann","score":300,"you":true}],"scoreRank":2})");
    EXPECT_EQ(askAndWait(), (std::vector<LeaderboardEntry>{
                                {1, "Bea", 900, false}, {2, "Ann", 700, true}, {3, "Cid", 400, false}}));
    EXPECT_TRUE(ranking->received().back().target.ends_with("&score=700"));
}

// Nothing to say: the overlay goes on to the local list.
TEST_F(RankingTest, WithoutAUsableRankingTheSourceHasNothingToSay) {
    // In turn: a valid but empty list, a row whose rank is text and whose other fields are absent,
    // a body that is not JSON, and no body.
    for (const std::string& answer :
         {std::string(R"({"entries":[]})"), std::string(R"({"entries":[{"rank":"1"}]})"),
          std::string("<html>"), std::string()}) {
        SCOPED_TRACE(answer);
        serve(answer);
        EXPECT_EQ(askAndWait(), std::nullopt);
    }
    // Nobody listening at all.
    ranking.reset();
    // The endpoint still names the old port, so this covers a refused connection rather than an
    // absent address.
    EXPECT_EQ(askAndWait(), std::nullopt);
    // No server configured.
    server = {};
    EXPECT_EQ(askAndWait(), std::nullopt);
}

// Only the first bar separates; the second stays in the text.
TEST_F(DesktopActivityTest, ADialogSplitsTitleAndTextAtTheFirstBar) {
    call("ShowWindows", "Network Error|Please open the network|now");
    EXPECT_THAT(presenter.dialogs, ElementsAre(std::pair<std::string, std::string>{
                                       "Network Error", "Please open the network|now"}));
}

struct PageCase {
    const char* action;
    const char* argument;
    const char* url;
};

// The argument is wrapped in a string so that it prints as quoted text, without the pointer value
// gtest adds for a plain char pointer.
void PrintTo(const PageCase& c, std::ostream* out) {
    *out << c.action << " " << ::testing::PrintToString(std::string(c.argument));
}

// The base fixture is already a Test, so the parameter comes in through WithParamInterface instead
// of TestWithParam.
class WebPageTest : public DesktopActivityTest, public ::testing::WithParamInterface<PageCase> {};

TEST_P(WebPageTest, OpensTheFixedAddressWithTheIdEncoded) {
    call(GetParam().action, GetParam().argument);
    EXPECT_THAT(presenter.pages, ElementsAre(GetParam().url));
}

// Only OpenGooglePlay puts its argument into the address, percent-encoded so that it stays one
// value: & becomes %26, = becomes %3D and / becomes %2F, while dots stay. The other actions ignore
// theirs.
INSTANTIATE_TEST_SUITE_P(
    DesktopActivity, WebPageTest,
    ::testing::Values(
        PageCase{"OpenGooglePlay", "com.pomewick.other",
                 "https://play.google.com/store/apps/details?id=com.pomewick.other"},
        PageCase{"OpenGooglePlay", "x&y=1 $(reboot)/..",
                 "https://play.google.com/store/apps/details?id=x%26y%3D1%20%24%28reboot%29%2F.."},
        PageCase{"MoreGame", "tern", "https://play.google.com/store/apps/developer?id=Pomewick"},
        PageCase{"FeedBack", "tern", "https://www.pomewick.com/feedback?game=com.pomewick.orbtangle"},
        PageCase{"FaceBook", "tern", "https://www.facebook.com/pomewick"}));

TEST_F(DesktopActivityTest, AdvertsComeAndGoWithoutTouchingTheGame) {
    world.create("Main Camera").addComponent<engine::Camera>();
    call("ShowAds", "tern");
    EXPECT_TRUE(activity.adverts().bannerShown());
    call("HideAds", "tern");
    EXPECT_FALSE(activity.adverts().bannerShown());
    // Showing and hiding the banner sends no callback to the game.
    EXPECT_THAT(callbacks.received, IsEmpty());
}

struct NetworkCase {
    const char* name;
    bool listening;
    const char* host;
    const char* answer;
};

void PrintTo(const NetworkCase& c, std::ostream* out) {
    *out << c.name;
}

class NetworkTest : public DesktopActivityTest, public ::testing::WithParamInterface<NetworkCase> {};

TEST_P(NetworkTest, TheNetworkStateComesFromAConnectionToTheServer) {
    // The server listens in every case, so a case differs only in the host and port the activity
    // is given.
    engine::iotest::TestHttpServer listening([](const auto&) { return engine::iotest::CannedReply{}; });
    const std::string url = listening.url();
    const int open = std::stoi(url.substr(url.rfind(':') + 1));
    // With no address, the open port is passed all the same, so the empty host alone must lead to
    // the answer 0.
    server = {GetParam().host, GetParam().listening ? open : engine::iotest::TestHttpServer::closedPort()};
    call("GetNetWork", "tern");
    awaitAnswer();
    EXPECT_THAT(callbacks.received,
                ElementsAre(std::pair<std::string, std::string>{"CallBackNetState", GetParam().answer}));
}

// The case name becomes the test's suffix, so it may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(DesktopActivity, NetworkTest,
                         ::testing::Values(NetworkCase{"Listening", true, "127.0.0.1", "1"},
                                           NetworkCase{"Closed", false, "127.0.0.1", "0"},
                                           NetworkCase{"NoAddress", true, "", "0"}),
                         [](const auto& param) { return std::string(param.param.name); });

} // namespace

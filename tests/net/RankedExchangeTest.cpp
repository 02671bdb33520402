/*
 * Exercises the exchanges around ranked play: fetching a seed ahead, fetching the daily seed, and
 * uploading finished games from a queue that outlives a restart. SeedServer stands in for the game
 * server and picks its answer by the synctype and daily fields, while RankedExchangeTest maps the
 * ports to it. Tests drive GameData, settle, and then look at the bodies the server received and
 * at the games still waiting in RankedQueue. Stopping and starting the server in mid-test shows
 * what is kept while it is down.
 */
#include "engine/Log.h"
#include "net/RankedQueue.h"
#include "tests/net/NetTestSupport.h"

using data::FinishedGame;
using data::GameData;
using data::GameKind;
using data::SeedToken;
using net::PhoneInterface;
using net::RankedQueue;

namespace nettest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// The field of a form body, "" when it is not there.
std::string field(const std::string& body, const std::string& name) {
    // The "=" is part of the key, so a name that merely begins another field's name does not
    // match. For "appid" in "synctype=seed&appid=53" the first field ends at 13, the scan goes on
    // at 14, and two characters from position 20 are returned: "53".
    const std::string key = name + "=";
    for (std::size_t at = 0; at < body.size();) {
        // The last field has no "&" after it; find then gives npos, which is cut back to the
        // body's length.
        const std::size_t end = std::min(body.find('&', at), body.size());
        // Compares only at the start of a field, so the same text inside a value is not taken for
        // the field. The value comes back as it was sent, still percent-encoded.
        if (body.compare(at, key.size(), key) == 0) {
            return body.substr(at + key.size(), end - at - key.size());
        }
        at = end + 1;
    }
    return "";
}

// A game server that tells the seed and ranked exchanges apart by their fields, as the real one
// does, on a listener of its own that a test stops and starts again.
class SeedServer {
  public:
    // All members are initialized before the constructor body runs, so the handler that start()
    // installs finds its replies and mutex ready.
    SeedServer() { start(); }

    void start() {
        http = std::make_unique<TestHttpServer>([this](const ReceivedRequest& request) {
            // The canned answers are set by the test and read by the handler, so both sides take
            // this lock.
            std::lock_guard lock(mutex);
            // Whatever is not a ranked upload is treated as a seed request.
            return field(request.body, "synctype") == "ranked" ? rankedReply : seedReply(request.body);
        });
    }
    // The listener closes: connections are refused, as with a server that is down.
    void stop() {
        // The bodies must be copied out before the listener goes, as they are read from it.
        // received() begins with what is already in seen, so repeated stops add up instead of
        // losing the earlier runs.
        seen = received();
        http.reset();
    }
    // While stopped, this gives a port on which nothing listens, so requests fail to connect.
    int port() const { return http ? portOf(*http) : TestHttpServer::closedPort(); }

    std::vector<std::string> received() const {
        // Bodies from earlier listeners come first, then those of the present one, which keeps the
        // order of arrival across a restart.
        std::vector<std::string> bodies = seen;
        if (http) {
            for (const auto& request : http->received()) {
                bodies.push_back(request.body);
            }
        }
        return bodies;
    }
    std::vector<std::string> received(const std::string& synctype) const {
        std::vector<std::string> bodies;
        for (const std::string& body : received()) {
            if (field(body, "synctype") == synctype) {
                bodies.push_back(body);
            }
        }
        return bodies;
    }

    void answerRanked(CannedReply reply) {
        std::lock_guard lock(mutex);
        rankedReply = std::move(reply);
    }
    void answerDaily(std::string body) {
        std::lock_guard lock(mutex);
        dailyReply = std::move(body);
    }

  private:
    // Called by the handler with the mutex already held, so it must not lock again: std::mutex is
    // not recursive.
    CannedReply seedReply(const std::string& body) {
        if (field(body, "daily") == "1") {
            return {.body = dailyReply};
        }
        // Numbers the free seeds from 1001 upward, so a test can tell by the seed which request it
        // came from. Daily requests return earlier and do not use up a number.
        ++issued;
        return {.body = R"({"state":"success","token":"v1.)" + std::to_string(1000 + issued) +
                        R"(.1.-.ab","seed":")" + std::to_string(1000 + issued) + R"(","issued":1})"};
    }

    std::unique_ptr<TestHttpServer> http;
    std::vector<std::string> seen;
    mutable std::mutex mutex;
    int issued = 0;
    CannedReply rankedReply{.body = R"({"state":"success","ranked":true,"score":4200,"rank":1})"};
    std::string dailyReply;
};

class RankedExchangeTest : public ServiceTest {
  protected:
    RankedExchangeTest() {
        // The port is looked up when the map is called, so stopping and restarting the server
        // takes effect without mapping again.
        net::PhoneInterface::mapPorts([this](int) { return seeds.port(); });
    }

    static FinishedGame finished(const std::string& token, int score) {
        // The explicit length 7 keeps the zero byte inside the replay, where a plain C string
        // would end. The zero and the 0xff check that the replay is treated as bytes and not as
        // text.
        return FinishedGame{SeedToken{token, 77, ""}, std::string("ORBR\x01\x00\xff", 7), score, 3};
    }
    std::vector<int> waitingScores() const {
        std::vector<int> scores;
        for (const FinishedGame& game : RankedQueue::waiting()) {
            scores.push_back(game.score);
        }
        return scores;
    }

    SeedServer seeds;
};

TEST_F(RankedExchangeTest, TheMenuAsksForASeedAheadAndTheNextGameIsRankedWithIt) {
    data().askSeedAhead();
    settle();
    // A seed is already in hand, so this second call must send nothing; the single body below
    // proves it.
    data().askSeedAhead();
    settle();

    EXPECT_THAT(seeds.received(), ElementsAre("synctype=seed&appid=53&phoneid=dev-1"));
    ASSERT_TRUE(data().seedAhead);
    EXPECT_EQ(data().seedAhead->token, "v1.1001.1.-.ab");
    EXPECT_EQ(data().seedAhead->seed, 1001u);

    // Taking the game hands over the waiting token and also starts the request for the following
    // one.
    const data::NextGame next = data().takeNextGame();
    EXPECT_EQ(next.kind, GameKind::Free);
    ASSERT_TRUE(next.token);
    EXPECT_EQ(next.token->seed, 1001u);
    // The game after it gets a seed of its own, asked for as this one starts.
    settle();
    ASSERT_TRUE(data().seedAhead);
    EXPECT_EQ(data().seedAhead->seed, 1002u);
}

TEST_F(RankedExchangeTest, PlayWithoutASeedYetIsAFreeUnrankedGame) {
    data().askSeedAhead();
    // Nothing has settled yet, so the seed's answer cannot have arrived. The game must start
    // without it instead of waiting.
    const data::NextGame next = data().takeNextGame();
    EXPECT_FALSE(next.token);
    EXPECT_FALSE(next.seed);
    settle();
}

struct DailyCase {
    std::string label;
    std::string reply;
    // A token is expected for the ranked attempt, a bare seed for an unranked one, and neither
    // when the answer is a refusal.
    std::optional<std::string> token;
    std::optional<std::uint64_t> seed;
};

class DailySeedTest : public RankedExchangeTest, public ::testing::WithParamInterface<DailyCase> {};

TEST_P(DailySeedTest, TheDaysAnswerDecidesTheNextGame) {
    const DailyCase& c = GetParam();
    seeds.answerDaily(c.reply);
    data().askDailySeed();
    settle();

    EXPECT_THAT(seeds.received(), ElementsAre("synctype=seed&appid=53&phoneid=dev-1&daily=1"));
    // With nothing usable in the answer no game is prepared, and the request is marked Refused so
    // that the caller can tell it from one still pending.
    if (!c.token && !c.seed) {
        EXPECT_FALSE(data().nextGame);
        EXPECT_EQ(data().dailyRequest, GameData::DailyRequest::Refused);
        return;
    }
    ASSERT_TRUE(data().nextGame);
    EXPECT_EQ(data().nextGame->kind, GameKind::Daily);
    // Turns an optional token into an optional string so that one comparison covers both present
    // and absent. In the ranked case the seed travels inside the token and the game's own seed
    // stays unset.
    EXPECT_EQ(data().nextGame->token ? std::optional(data().nextGame->token->token) : std::nullopt, c.token);
    EXPECT_EQ(data().nextGame->seed, c.seed);
    if (data().nextGame->token) {
        EXPECT_EQ(data().nextGame->token->day, "2027-01-03");
        EXPECT_EQ(data().nextGame->token->seed, 88u);
    }
    EXPECT_EQ(data().dailyRequest, GameData::DailyRequest::None);
}

// "8x" must not be read as 8, and a token without its day is refused although its seed is valid.
// Once the attempt is used, the reply has no token and the seed alone gives the same deal.
INSTANTIATE_TEST_SUITE_P(
    Answers, DailySeedTest,
    ::testing::Values(
        DailyCase{"TheRankedAttempt",
                  R"({"state":"success","token":"v1.88.1.2027-01-03.cd","seed":"88","issued":1,)"
                  R"("day":"2027-01-03","ranked":true,"streak":2})",
                  "v1.88.1.2027-01-03.cd", std::nullopt},
        DailyCase{
            "TheAttemptUsedGivesTheDealUnranked",
            R"({"state":"success","seed":"88","issued":1,"day":"2027-01-03","ranked":false,"streak":3})",
            std::nullopt, 88u},
        DailyCase{"ARefusal", R"({"state":"error","error_type":3,"error":"unknown synctype"})", std::nullopt,
                  std::nullopt},
        DailyCase{
            "ASeedThatIsNoNumber",
            R"({"state":"success","token":"t","seed":"8x","issued":1,"day":"2027-01-03","ranked":true})",
            std::nullopt, std::nullopt},
        DailyCase{"ATokenWithoutItsDay",
                  R"({"state":"success","token":"t","seed":"8","issued":1,"ranked":true})", std::nullopt,
                  std::nullopt}),
    ByLabel());

TEST_F(RankedExchangeTest, WithoutAServerTheDailyButtonHearsARefusal) {
    // No connection ends in the same Refused state as an error reply.
    seeds.stop();
    data().askDailySeed();
    settle();
    EXPECT_EQ(data().dailyRequest, GameData::DailyRequest::Refused);
    EXPECT_FALSE(data().nextGame);
}

TEST_F(RankedExchangeTest, ALateDailyAnswerDoesNotTakeOverTheNextGame) {
    // A fully valid answer, so only the call to forgetDailySeed() can keep it from preparing a
    // game.
    seeds.answerDaily(
        R"({"state":"success","token":"t","seed":"8","issued":1,"day":"2027-01-03","ranked":true})");
    data().askDailySeed();
    // Must come before settle(), while the answer is still on its way.
    data().forgetDailySeed();
    settle();
    EXPECT_FALSE(data().nextGame);
}

TEST_F(RankedExchangeTest, ARankedGameGoesWithItsTokenScoreLevelAndReplay) {
    // The counter is compared with its value before the upload, so the test does not depend on
    // where it starts.
    const int acknowledged = data().acknowledgedUploads;
    data().finishRankedGame(finished("v1.77.1.-.ef", 4200));
    settle();

    // The whole body is compared, which fixes the order of the fields too. The seven replay bytes
    // go as lowercase hex: "ORBR" is 4f524252, followed by 01, 00 and ff.
    EXPECT_THAT(seeds.received("ranked"),
                ElementsAre("synctype=ranked&appid=53&phoneid=dev-1&token=v1.77.1.-.ef&score=4200&level=3"
                            "&replay=4f5242520100ff"));
    EXPECT_THAT(waitingScores(), IsEmpty());
    EXPECT_EQ(data().acknowledgedUploads, acknowledged + 1);
}

TEST_F(RankedExchangeTest, GamesPlayedWhileTheServerIsDownAreKeptAndSentOnceItAnswers) {
    seeds.stop();
    data().finishRankedGame(finished("t1", 100));
    settle();
    // The second game finishes while the first is still waiting; it must join the queue behind it,
    // not replace it.
    data().finishRankedGame(finished("t2", 200));
    settle();
    EXPECT_THAT(waitingScores(), ElementsAre(100, 200));

    // Kept on disk: a new start of the game still has them.
    reopenStore();
    EXPECT_THAT(waitingScores(), ElementsAre(100, 200));

    seeds.start();
    // The seed request is the only call made after the server is back, so this contact must be
    // what gets the waiting games sent.
    data().askSeedAhead();
    settle();
    const auto sent = seeds.received("ranked");
    ASSERT_THAT(sent, SizeIs(2));
    // Games go out oldest first, in the order they were finished.
    EXPECT_EQ(field(sent[0], "token"), "t1");
    EXPECT_EQ(field(sent[1], "token"), "t2");
    EXPECT_THAT(waitingScores(), IsEmpty());
    // An emptied queue removes its key from the store.
    EXPECT_FALSE(onDisk()->hasKey(RankedQueue::PrefsKey));
}

struct RankedReplyCase {
    std::string label;
    CannedReply reply;
    // Whether the game stays in the queue after this reply.
    bool kept;
};

class RankedReplyTest : public RankedExchangeTest, public ::testing::WithParamInterface<RankedReplyCase> {};

TEST_P(RankedReplyTest, OnlyAGameTheServerDecidedOnIsLetGo) {
    const RankedReplyCase& c = GetParam();
    seeds.answerRanked(c.reply);
    // Must exist before the upload, because it is to catch what is logged while the reply is
    // handled.
    engine::LogCapture log;
    data().finishRankedGame(finished("t1", 300));
    settle();

    // A game that is kept is not sent again within the same settling; the upload is tried once.
    EXPECT_THAT(seeds.received("ranked"), SizeIs(1));
    EXPECT_EQ(waitingScores().size(), c.kept ? 1u : 0u);
    // The logged line contains the server's own error text, so of these cases only the refused
    // score matches it.
    EXPECT_EQ(log.contains("ranked game refused by the server: the replay does not give that score"),
              c.label == "Refused");
}

// A game is dropped when the server has judged it, also with a 400, since the same form would fail
// again. A 503, a 429 or a page from something in between is no verdict, so the game must stay for
// a later try.
INSTANTIATE_TEST_SUITE_P(
    Replies, RankedReplyTest,
    ::testing::Values(
        RankedReplyCase{
            "Refused",
            {.body = R"({"state":"fail","error_type":11,"error":"the replay does not give that score"})"},
            false},
        RankedReplyCase{"ABadForm",
                        {.status = 400, .body = R"({"state":"error","error_type":2,"error":"bad value"})"},
                        false},
        RankedReplyCase{"AFullQueue", {.status = 503, .body = R"({"state":"error","error_type":6})"}, true},
        RankedReplyCase{"RateLimited", {.status = 429, .body = "{}"}, true},
        RankedReplyCase{"APageThatIsNoAnswer", {.body = "<html>sign in to the hotel wifi</html>"}, true}),
    ByLabel());

TEST_F(RankedExchangeTest, AFullQueueLetsItsOldestGameGo) {
    seeds.stop();
    // One game more than fits, with scores from 1 to MaxKept + 1. The first is pushed out, so the
    // queue starts at score 2 and ends with the newest.
    for (int i = 1; i <= static_cast<int>(RankedQueue::MaxKept) + 1; ++i) {
        RankedQueue::keep(finished("t" + std::to_string(i), i));
    }
    const auto scores = waitingScores();
    ASSERT_THAT(scores, SizeIs(RankedQueue::MaxKept));
    EXPECT_EQ(scores.front(), 2);
    EXPECT_EQ(scores.back(), static_cast<int>(RankedQueue::MaxKept) + 1);
}

} // namespace
} // namespace nettest

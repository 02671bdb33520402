/*
 * Checks what the reply to a progress request does to the game state, in memory and on disk. A
 * test puts a reply on the fake server's progress port, sends RequestGameData, lets the exchange
 * settle and then compares the live fields with the stored keys. The parameterized fixtures derive
 * from ProgressReplyTest and so share its answer() helper, except that the transfer cases set
 * status and body themselves. Tests that send twice must first move the virtual clock past the
 * request limiter.
 */
#include "data/GameConfig.h"
#include "data/LevelConfig.h"
#include "tests/net/NetTestSupport.h"

using data::GameConfig;
using data::LevelConfig;
using net::PhoneInterface;

namespace nettest {
namespace {

constexpr int Progress = PhoneInterface::ProgressPort;

class ProgressReplyTest : public ServiceTest {
  protected:
    // The reply has to be in place before the request goes out, and settle() comes last so that
    // the caller's expectations see the processed answer.
    void answer(const std::string& body) {
        server.replyJson(Progress, body);
        client->RequestGameData();
        settle();
    }
};

TEST_F(ProgressReplyTest, AnErrorReplyStillRegistersTheDevice) {
    answer(R"({"state":"error"})");

    // An error state is still an answer, so both the activation and the network flag become 1.
    EXPECT_EQ(data().activate_bool, 1);
    EXPECT_EQ(storedInt("activate"), 1);
    EXPECT_EQ(data().NetAvailable, 1);

    // The flag has to survive the restart, which is why the stored key is checked above as well as
    // the field.
    restart();
    EXPECT_EQ(data().activate_bool, 1);
}

TEST_F(ProgressReplyTest, GemsArriveWithTheFirstAnswerOnly) {
    answer(R"({"state":"success","type":1,"Gems":5})");
    EXPECT_EQ(GameConfig::GEMNUM, 5);
    EXPECT_EQ(storedInt("GemNum"), 5);

    // The limiter holds requests back for five seconds after the last send time rounded up to a
    // whole second. Six seconds covers the worst rounding, so the second request really goes out.
    advanceTo(world.clock().now() + 6);
    answer(R"({"state":"success","type":1,"Gems":5})");

    // Adding the second grant would give 10.
    EXPECT_EQ(GameConfig::GEMNUM, 5);
    EXPECT_EQ(storedInt("GemNum"), 5);
    // Two received requests prove that the unchanged count is not just the result of a refused
    // second request.
    EXPECT_EQ(server.received(Progress).size(), 2u);
}

TEST_F(ProgressReplyTest, IosIdIsTakenOnlyWhenTheReplyNamesIt) {
    answer(R"({"state":"success","iosid":"store-42"})");
    EXPECT_EQ(data().RateAppId, "store-42");
    EXPECT_EQ(storedString("RateAppId"), "store-42");

    advanceTo(world.clock().now() + 6);
    // A success reply without the iosid field must leave the earlier id alone instead of blanking
    // it.
    answer(R"({"state":"success"})");
    EXPECT_EQ(data().RateAppId, "store-42");
}

struct ScoreCase {
    std::string label;
    std::string reply;
    int best;
};

void PrintTo(const ScoreCase& c, std::ostream* out) {
    *out << c.label;
}

class RestoredScoreTest : public ProgressReplyTest, public ::testing::WithParamInterface<ScoreCase> {};

TEST_P(RestoredScoreTest, OnlyAHigherNumberRaisesTheBest) {
    // The starting best of 900 lies between the scores in the cases, so 1200 can raise it while
    // 300 and 0 cannot.
    data().saveHighSore(0, 900, false);

    answer(GetParam().reply);

    // The field, the stored key and the getter must agree; updating only one of them would lose or
    // hide the restored best.
    EXPECT_EQ(data().HIGHSCORE[0], GetParam().best);
    EXPECT_EQ(storedInt("HIGHSCORES_0"), GetParam().best);
    EXPECT_EQ(data().getHighScore(0), GetParam().best);
}

// The last two cases carry the winning 1200 but the wrong type or state, so they fail if the score
// is read without checking both. "abc" must count as no score and leave 900.
INSTANTIATE_TEST_SUITE_P(
    Replies, RestoredScoreTest,
    ::testing::Values(
        ScoreCase{"Higher",
                  R"({"state":"success","type":2,"score":"1200","LevelScoreString":"","LevelStarString":""})",
                  1200},
        ScoreCase{"Zero",
                  R"({"state":"success","type":2,"score":"0","LevelScoreString":"","LevelStarString":""})",
                  900},
        ScoreCase{"NotANumber",
                  R"({"state":"success","type":2,"score":"abc","LevelScoreString":"","LevelStarString":""})",
                  900},
        ScoreCase{"Lower",
                  R"({"state":"success","type":2,"score":"300","LevelScoreString":"","LevelStarString":""})",
                  900},
        ScoreCase{"NotTypeTwo", R"({"state":"success","type":1,"score":"1200"})", 900},
        ScoreCase{"NotSuccess", R"({"state":"error","type":2,"score":"1200"})", 900}),
    ByLabel());

TEST_F(ProgressReplyTest, ARestoredBestIsKnownToTheLeaderboard) {
    answer(R"({"state":"success","type":2,"score":"1200","LevelScoreString":"","LevelStarString":""})");

    // The restored best is also recorded as the submitted score.
    EXPECT_EQ(data().SubmitHighScore[0], 1200);
}

struct RecordCase {
    std::string label;
    std::string stars;
    // True when the stars in the reply replace the stored string.
    bool restored;
};

void PrintTo(const RecordCase& c, std::ostream* out) {
    *out << c.label;
}

class RestoredRecordsTest : public ProgressReplyTest, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(RestoredRecordsTest, ARestoreNeverLowersTheUnlockedLevel) {
    // Four levels with stars open the next one, so this record gives unlock_level 5.
    data().LoadGameData(0, "star", "3|3|3|3|0|0");
    ASSERT_EQ(LevelConfig::unlock_level, 5);

    answer(R"({"state":"success","type":2,"score":"0","LevelScoreString":"","LevelStarString":")" +
           GetParam().stars + R"("})");

    // A reply that would unlock less leaves the whole earlier string in place; the two are not
    // merged level by level.
    const std::string expected = GetParam().restored ? GetParam().stars : "3|3|3|3|0|0";
    EXPECT_EQ(storedString("levelStarString"), expected);
    EXPECT_GE(LevelConfig::unlock_level, 5);
}

// Counting the starred levels plus one: "3|2|0|0|0|0" unlocks 3 and is turned down, "3|3|3|1|0|0"
// unlocks 5 and is taken although it has fewer stars, and the longest unlocks 8.
INSTANTIATE_TEST_SUITE_P(Replies, RestoredRecordsTest,
                         ::testing::Values(RecordCase{"UnlocksLess", "3|2|0|0|0|0", false},
                                           RecordCase{"UnlocksTheSame", "3|3|3|1|0|0", true},
                                           RecordCase{"UnlocksMore", "3|3|3|3|3|2|1|0", true}),
                         ByLabel());

struct TransferCase {
    std::string label;
    CannedReply reply;
    int netAvailable;
};

void PrintTo(const TransferCase& c, std::ostream* out) {
    *out << c.label;
}

class ProgressTransferTest : public ProgressReplyTest, public ::testing::WithParamInterface<TransferCase> {};

TEST_P(ProgressTransferTest, OnlyAnAnsweredRequestCountsAsNetwork) {
    // Starts from the opposite of the expected value, so the test passes only if the exchange
    // itself writes the flag.
    data().NetAvailable = 1 - GetParam().netAvailable;
    server.reply(Progress, GetParam().reply);

    client->RequestGameData();
    settle();

    EXPECT_EQ(data().NetAvailable, GetParam().netAvailable);
    EXPECT_EQ(data().activate_bool, GetParam().netAvailable);
}

// The 500 reply carries the same success body as the first case, so the status alone must make it
// count as no network.
INSTANTIATE_TEST_SUITE_P(
    Transfers, ProgressTransferTest,
    ::testing::Values(TransferCase{"Answered", {.body = R"({"state":"success"})"}, 1},
                      TransferCase{"EmptyBody", {.body = ""}, 0},
                      TransferCase{"ServerError", {.status = 500, .body = R"({"state":"success"})"}, 0}),
    ByLabel());

TEST_F(ProgressReplyTest, NoServerListeningMeansNoNetwork) {
    data().NetAvailable = 1;
    // Maps the ports to a closed one, so the connection fails before there is any reply to judge.
    PhoneInterface::mapPorts([](int) { return TestHttpServer::closedPort(); });

    client->RequestGameData();
    settle();

    EXPECT_EQ(data().NetAvailable, 0);
    EXPECT_EQ(data().activate_bool, 0);
}

} // namespace
} // namespace nettest

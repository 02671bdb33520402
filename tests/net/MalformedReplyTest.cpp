/*
 * Feeds the client replies that are broken, too large or never sent, and checks how far handling
 * got. Members are applied one after another, so the values left behind mark the point where it
 * stopped. A reply that arrived, however malformed, leaves NetAvailable at 1, while a failed
 * transfer sets it to 0. The tables pair a body with the state expected after it, and the single
 * tests at the end cover the transfer limits.
 */
#include "tests/net/NetTestSupport.h"

using net::PhoneInterface;

namespace nettest {
namespace {

using ::testing::IsEmpty;

constexpr int Progress = PhoneInterface::ProgressPort;
constexpr int Config = PhoneInterface::ConfigPort;

// The last three fields follow the order of handling: the app id, then activation, then the best
// score. With "Gems":"5" the id is already applied but activation is not, giving store-42, 0, 0.
struct ProgressCase {
    std::string label;
    std::string body;
    std::string rateAppId;
    int activated;
    int best;
};

void PrintTo(const ProgressCase& c, std::ostream* out) {
    *out << c.label;
}

class MalformedProgressTest : public ServiceTest, public ::testing::WithParamInterface<ProgressCase> {};

// Handling ends at the first member that breaks the reply; what came before it stays applied.
TEST_P(MalformedProgressTest, HandlingEndsAtTheBrokenMember) {
    server.replyJson(Progress, GetParam().body);

    client->RequestGameData();
    settle();

    EXPECT_EQ(data().NetAvailable, 1);
    EXPECT_EQ(data().RateAppId, GetParam().rateAppId);
    EXPECT_EQ(data().activate_bool, GetParam().activated);
    // Activation is checked in the store as well as in the live data, so both must stop at the
    // same point.
    EXPECT_EQ(storedInt("activate"), GetParam().activated);
    EXPECT_EQ(data().getHighScore(0), GetParam().best);
}

// In NulInside the zero byte is added as a separate character, since a string built from a plain
// literal would end there. TooDeep is well-formed JSON, 200 arrays inside each other, so only its
// depth is at fault. IosIdNamedButMissing has the word iosid only inside another value and ends
// before activation, whereas ScoreStringMissing, without the word anywhere, goes on to activate
// and keeps the score of 1200.
INSTANTIATE_TEST_SUITE_P(
    Replies, MalformedProgressTest,
    ::testing::Values(
        ProgressCase{"NotJson", "<html>busy</html>", "", 0, 0},
        ProgressCase{"TruncatedJson", R"({"state":"success","iosid":"a)", "", 0, 0},
        ProgressCase{"AnArray", R"(["state","success"])", "", 0, 0},
        ProgressCase{"AString", R"("success")", "", 0, 0},
        ProgressCase{"NoState", R"({"iosid":"store-42"})", "", 0, 0},
        ProgressCase{"StateNotAString", R"({"state":1,"iosid":"store-42"})", "", 0, 0},
        ProgressCase{"NulInside", std::string(R"({"state":"success",)") + '\0' + R"("iosid":"x"})", "", 0, 0},
        ProgressCase{"TooDeep", std::string(200, '[') + std::string(200, ']'), "", 0, 0},
        ProgressCase{"IosIdNotAString", R"({"state":"success","iosid":42})", "", 0, 0},
        ProgressCase{"IosIdNamedButMissing", R"({"state":"success","note":"no iosid"})", "", 0, 0},
        ProgressCase{"GemsNotANumber", R"({"state":"success","iosid":"store-42","Gems":"5"})", "store-42", 0,
                     0},
        ProgressCase{"TypeMissing", R"({"state":"success","iosid":"store-42","score":"1200"})", "store-42", 1,
                     0},
        ProgressCase{
            "ScoreNotAString",
            R"({"state":"success","type":2,"iosid":"store-42","score":1200,"LevelScoreString":"","LevelStarString":""})",
            "store-42", 1, 0},
        ProgressCase{"ScoreStringMissing",
                     R"({"state":"success","type":2,"score":"1200","LevelStarString":""})", "", 1, 1200}),
    ByLabel());

// The star string is well-formed here, but LevelScoreString is handled before it and is absent, so
// the stars are never stored.
TEST_F(ServiceTest, AMissingScoreStringSkipsTheStarRecordsAfterIt) {
    server.replyJson(Progress,
                     R"({"state":"success","type":2,"score":"1200","LevelStarString":"3|3|3|3|3|3|3"})");

    client->RequestGameData();
    settle();

    EXPECT_EQ(storedString("levelStarString"), "");
}

// The two expected values bracket the stopping point: 0 and no icon means before updateVer, 8 and
// no icon means between updateVer and TuiIcon, and 8 with "i" means after the icon.
struct ConfigCase {
    std::string label;
    std::string body;
    int updateVersion;
    std::string icon;
};

void PrintTo(const ConfigCase& c, std::ostream* out) {
    *out << c.label;
}

class MalformedConfigTest : public ServiceTest, public ::testing::WithParamInterface<ConfigCase> {};

TEST_P(MalformedConfigTest, HandlingEndsWithoutTheCompletionEvent) {
    server.replyJson(Config, GetParam().body);

    client->UpdateOnlineConfig();
    settle();

    EXPECT_EQ(data().NetAvailable, 1);
    EXPECT_EQ(data().updateVersion, GetParam().updateVersion);
    EXPECT_EQ(data().tujian_icon, GetParam().icon);
    // A successful reply raises its event even when its type brings no configuration, so silence
    // here shows that handling broke off.
    EXPECT_THAT(updates.heard, IsEmpty());
}

// The value 8.5 is refused, not cut to 8, so the version stays 0. In FlowIconMissing the null ad
// unit is allowed, so handling passes it and ends at the flow members that are absent after it.
INSTANTIATE_TEST_SUITE_P(
    Replies, MalformedConfigTest,
    ::testing::Values(
        ConfigCase{"NotJson", "ok", 0, ""},
        ConfigCase{"VersionNotANumber", R"({"state":"success","type":1,"CongfigVersion":"3"})", 0, ""},
        ConfigCase{"TypeNotANumber", R"({"state":"success","type":"1","updateVer":8})", 0, ""},
        ConfigCase{"ErrorWithoutErrorType", R"({"state":"error"})", 0, ""},
        ConfigCase{
            "SubmitChaNotANumber",
            R"({"state":"success","type":1,"updateVer":8,"Submit_Cha":"x","InAdShow":1,"TuiRate":1,"TuiIcon":"i"})",
            8, ""},
        ConfigCase{"FloatWhereAnIntegerBelongs", R"({"state":"success","type":1,"updateVer":8.5})", 0, ""},
        ConfigCase{"AdUnitANumber",
                   R"({"state":"success","type":1,"updateVer":8,"Submit_Cha":1,"InAdShow":1,"TuiRate":1,)"
                   R"("TuiIcon":"i","TuiAppId":"a","IAd_Show":1,"IAd_Unit":12})",
                   8, "i"},
        ConfigCase{"FlowIconMissing",
                   R"({"state":"success","type":1,"updateVer":8,"Submit_Cha":1,"InAdShow":1,"TuiRate":1,)"
                   R"("TuiIcon":"i","TuiAppId":"a","IAd_Show":1,"IAd_Unit":null})",
                   8, "i"}),
    ByLabel());

TEST_F(ServiceTest, AnEnormousReplyIsAFailedTransfer) {
    data().NetAvailable = 1;
    // The reply is valid JSON and 2u << 20 makes the id 2,097,152 characters long, so size alone
    // causes the failure and nothing of it is applied.
    server.replyJson(Progress, R"({"state":"success","iosid":")" + std::string(2u << 20, 'x') + R"("})");

    client->RequestGameData();
    settle();

    EXPECT_EQ(data().NetAvailable, 0);
    EXPECT_EQ(data().RateAppId, "");
    EXPECT_EQ(data().activate_bool, 0);
}

TEST_F(ServiceTest, AServerThatNeverAnswersEndsWithTheTimeout) {
    // The short total limit keeps the test quick; the fixture's destructor puts the saved limits
    // back for the tests that follow.
    PhoneInterface::setTransferLimits(
        {.connectTimeoutSeconds = 1, .totalTimeoutSeconds = 0.3, .maxBodyBytes = 4096});
    data().NetAvailable = 1;
    server.reply(Progress, {.answer = false});
    server.reply(Config, {.answer = false});
    client->RequestGameData();
    // This moves the game clock on by 6 seconds, 24 steps of a quarter second, with no real pause
    // between them.
    advanceTo(world.clock().now() + 6);
    client->UpdateOnlineConfig();

    // Unlike advanceTo, settle sleeps a millisecond per step, which gives the transfers real time
    // to reach their limit. It returns once neither request is pending.
    settle();

    EXPECT_EQ(data().NetAvailable, 0);
    EXPECT_EQ(data().activate_bool, 0);
    EXPECT_THAT(updates.heard, IsEmpty());
}

} // namespace
} // namespace nettest

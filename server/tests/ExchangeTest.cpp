/*
 * Sends the server requests it must refuse, and awkward text it must keep unchanged. badCases
 * makes most of its bodies from a complete form by changing, removing or repeating one field. The
 * first test posts them all to a server that already holds data and compares snapshots of the
 * store from before and after. The second puts SQL text into free-text fields and reads it back
 * through the progress, leaderboard and statistics replies.
 */
#include "server/tests/BotGames.h"
#include "server/tests/ServerFixture.h"

namespace servertest {
namespace {

// Works on its own copy, so the shared forms below stay as they are. A name the form lacks changes
// nothing, and names are compared exactly: appId and appid are different fields here.
Fields with(Fields fields, const std::string& name, const std::string& value) {
    for (auto& [key, v] : fields) {
        if (key == name) {
            v = value;
        }
    }
    return fields;
}

Fields without(Fields fields, const std::string& name) {
    std::erase_if(fields, [&](const auto& field) { return field.first == name; });
    return fields;
}

// Repeats the field with the same value, so only the repetition can be at fault: a=1 and b=2 with
// a doubled gives a=1&b=2&a=1. A name that is not found gives the plain form.
std::string twice(const Fields& fields, const std::string& name) {
    for (const auto& [key, value] : fields) {
        if (key == name) {
            return formOf(fields) + "&" + formOf({{key, value}});
        }
    }
    return formOf(fields);
}

const Fields Config{{"synctype", "branddata"}, {"appId", "53"}, {"phoneType", "android"}, {"ver", "0"}};
const Fields Statistics{{"appId", "53"},       {"phoneType", "android"}, {"phoneId", "dev-s"},
                        {"packinfo", "com.x"}, {"adType", "1"},          {"isvalid", "2"}};
// Pasted into a quoted SQL value, this would close it and drop a table. Fields with a fixed format
// must refuse it, and free text must store it as it stands.
const std::string SqlText = "1'); DROP TABLE devices; --";
const Fields Seed{{"synctype", "seed"}, {"appid", "53"}, {"phoneid", "dev-bad"}, {"daily", "1"}};
const Fields Ranked{{"synctype", "ranked"}, {"appid", "53"}, {"phoneid", "dev-bad"}, {"token", "v1.1.1.-.00"},
                    {"score", "10"},        {"level", "1"},  {"replay", "00"}};

// One body with the answer expected for it. In these cases error_type 1 stands for a missing or
// repeated field or a body that is no form, 2 for a value that is not accepted, 3 for an unknown
// synctype and 5 for a body that is too large. The status stays 200 for all but the last, since
// the error is told in the JSON.
struct BadCase {
    std::string label;
    std::string body;
    int errorType;
    int status = 200;
};

std::vector<BadCase> badCases() {
    const Fields upload = uploadFields("dev-bad", 500, 3);
    const Fields progress = progressFields("dev-bad");
    // Strings holding a NUL are given their length, because a plain literal would end there:
    // "dev\0x" without the 5 would be just dev. RawNulInBody adds its field after formOf, so the
    // byte goes out unencoded, and removes PName first so that it is not refused as a duplicate.
    // The two large scores are 2 to the 63rd and 2 to the 31st, each one past the signed maximum.
    // In NameNotUtf8, C3 opens a two-byte character that 28 cannot complete.
    return {
        {"EmptyBody", "", 1},
        {"NotAForm", R"({"synctype":"updatedata"})", 1},
        {"UnknownSynctype", formOf(with(progress, "synctype", "wipe")), 3},
        {"SynctypeWithSql", formOf(with(progress, "synctype", SqlText)), 3},
        {"UploadWithoutGems", formOf(without(upload, "gems")), 1},
        {"UploadWithoutPhoneId", formOf(without(upload, "phoneId")), 1},
        {"ProgressWithoutAppId", formOf(without(progress, "appId")), 1},
        {"ConfigWithoutVer", formOf(without(Config, "ver")), 1},
        {"StatisticsWithoutAdType", formOf(without(Statistics, "adType")), 1},
        {"DuplicatedScore", twice(upload, "score"), 1},
        {"DuplicatedPhoneId", twice(progress, "phoneId"), 1},
        {"NegativeScore", formOf(with(upload, "score", "-1")), 2},
        {"ExponentScore", formOf(with(upload, "score", "1e9")), 2},
        {"ScoreOfTwoToThe63", formOf(with(upload, "score", "9223372036854775808")), 2},
        {"ScorePast32Bits", formOf(with(upload, "score", "2147483648")), 2},
        {"TextScore", formOf(with(upload, "score", "lots")), 2},
        {"ScoreWithSpace", formOf(with(upload, "score", " 5")), 2},
        {"ScoreWithSql", formOf(with(upload, "score", SqlText)), 2},
        {"GemsWithSql", formOf(with(upload, "gems", SqlText)), 2},
        {"AppIdWithSql", formOf(with(progress, "appId", SqlText)), 2},
        {"AppIdZero", formOf(with(progress, "appId", "0")), 2},
        {"PhoneTypeWithSql", formOf(with(progress, "phoneType", SqlText)), 2},
        {"VerWithSql", formOf(with(Config, "ver", SqlText)), 2},
        {"AdTypeWithSql", formOf(with(Statistics, "adType", SqlText)), 2},
        {"IsValidWithSql", formOf(with(Statistics, "isvalid", SqlText)), 2},
        {"EmptyPhoneId", formOf(with(upload, "phoneId", "")), 2},
        {"PhoneIdWithNul", formOf(with(upload, "phoneId", std::string("dev\0x", 5))), 2},
        {"NameWithNul", formOf(with(upload, "PName", std::string("A\0", 2))), 2},
        {"RawNulInBody", formOf(without(progress, "PName")) + std::string("&PName=A\0", 9), 2},
        {"NameWithLineBreak", formOf(with(upload, "PName", "Ann\nlevel=error")), 2},
        {"NameNotUtf8", formOf(with(upload, "PName", "\xC3\x28")), 2},
        {"OverlongLevelString", formOf(with(upload, "lStarString", std::string(5000, '1'))), 2},
        {"SeedWithoutPhoneId", formOf(without(Seed, "phoneid")), 1},
        {"SeedDailyOfTwo", formOf(with(Seed, "daily", "2")), 2},
        {"SeedAppIdWithSql", formOf(with(Seed, "appid", SqlText)), 2},
        {"RankedWithoutReplay", formOf(without(Ranked, "replay")), 1},
        {"RankedWithoutToken", formOf(without(Ranked, "token")), 1},
        {"RankedTokenWithNul", formOf(with(Ranked, "token", std::string("v1\0", 3))), 2},
        {"RankedOverlongToken", formOf(with(Ranked, "token", std::string(200, '1'))), 2},
        {"RankedScoreWithSql", formOf(with(Ranked, "score", SqlText)), 2},
        {"RankedDuplicatedReplay", twice(Ranked, "replay"), 1},
        {"TenMebibytes", formOf(with(upload, "PName", std::string(10u << 20, 'a'))), 5, 413},
    };
}

class BadInputTest : public ServerTest {};

TEST_P(BadInputTest, EveryMalformedOrHostileRequestGetsAnErrorAndChangesNothing) {
    start();
    // Something stored first, so that "unchanged" means more than "still empty".
    ASSERT_EQ(postForm(port(), formOf(uploadFields("dev-bad", 700, 2))).json()["state"], "success");
    ASSERT_EQ(postForm(port(), formOf(Statistics)).json()["state"], "success");
    // Taken after both uploads, so it covers a device's record and a statistics entry.
    const std::string before = store->snapshot();

    for (const BadCase& c : badCases()) {
        // Names the case in a failure message, as all of them share the lines below.
        SCOPED_TRACE(c.label);
        const HttpAnswer answer = postForm(port(), c.body);
        EXPECT_EQ(answer.status, c.status);
        const auto reply = answer.json();
        EXPECT_EQ(reply["state"], "error") << answer.body;
        EXPECT_EQ(reply["error_type"], c.errorType) << answer.body;
    }
    // Compared once after the loop, so a difference shows that some case wrote, not which one.
    EXPECT_EQ(store->snapshot(), before);
    // And the server still serves.
    EXPECT_EQ(postForm(port(), formOf(progressFields("dev-bad"))).json()["score"], "700");
}

TEST_P(BadInputTest, SqlMetacharactersInTextFieldsAreStoredAsTheTextTheyAre) {
    start(secretArgs(*store));
    // The text serves as both phone id and name, so it is also the key the later requests look the
    // device up by.
    Fields upload = uploadFields(SqlText, 400, 1, SqlText);
    upload = with(with(with(upload, "Ratio", SqlText), "lStarString", SqlText), "Emails", SqlText);
    ASSERT_EQ(postForm(port(), formOf(upload)).json()["state"], "success");
    ASSERT_EQ(postForm(port(), formOf(with(with(Statistics, "packinfo", SqlText), "phoneId", SqlText)))
                  .json()["state"],
              "success");

    const auto restored = postForm(port(), formOf(progressFields(SqlText, SqlText))).json();
    EXPECT_EQ(restored["score"], "400");
    EXPECT_EQ(restored["LevelStarString"], SqlText);
    // A ranked form carries no name, so the name on the board must come from what was stored for
    // this phone id before.
    const auto ranked = playRankedGame(port(), SqlText).reply;
    ASSERT_EQ(ranked.value("ranked", false), true) << ranked;
    const auto board = request(port(), "GET", "/leaderboard?appId=53").json();
    // Upload and ranked game share one phone id, so they must make one entry, not two.
    ASSERT_EQ(board["entries"].size(), 1u);
    EXPECT_EQ(board["entries"][0]["name"], SqlText);
    EXPECT_EQ(request(port(), "GET", "/statistics?appId=53").json()["opens"][0]["packinfo"], SqlText);
}

// Both databases run the same tests, since each has its own way of taking text and NUL bytes.
INSTANTIATE_TEST_SUITE_P(Backends, BadInputTest, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         BackendName{});

} // namespace
} // namespace servertest

/*
 * Tests the host's separate pieces against fixed inputs: percent-encoding, address parsing,
 * ranking URLs, saved settings, the bot's drags and the moment the preference store reaches the
 * disk. The table-driven suites pair an input with its expected result, and the PrintTo functions
 * make a failure show its case in readable form. Tests that touch files work in a scratch folder.
 * The runtime test depends on its order of calls: the store is handed to publicMethods before the
 * runtime is built, and taken back once the runtime is gone.
 */
#include "data/GameConfig.h"
#include "data/publicMethods.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/io/Prefs.h"
#include "game/rules/Drag.h"
#include "host/DesktopSettings.h"
#include "host/GameRuntime.h"
#include "host/NetworkProbe.h"
#include "host/ServerRanking.h"
#include "host/WebPages.h"
#include "host/tests/DriveProcess.h"
#include "tools/Bot.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

using data::GameConfig;
using data::publicMethods;

using namespace orbtangle;
using ::testing::ElementsAre;

namespace {

namespace rules = game::rules;

struct Encoding {
    std::string text;
    std::string encoded;
};

// GoogleTest finds PrintTo through the argument's namespace, so it has to stay beside the type it
// prints. PrintToString escapes the NUL and the non-ASCII bytes that one of the cases holds.
void PrintTo(const Encoding& c, std::ostream* out) {
    *out << ::testing::PrintToString(c.text);
}

class UrlEncodeTest : public ::testing::TestWithParam<Encoding> {};

TEST_P(UrlEncodeTest, KeepsOnlyUnreservedCharacters) {
    EXPECT_EQ(urlEncode(GetParam().text), GetParam().encoded);
}

// Letters, digits, dot, underscore, tilde and hyphen pass unchanged; other bytes become a percent
// sign and two uppercase hex digits. Encoding goes byte by byte, so the two UTF-8 bytes C3 A9 give
// %C3%A9. The explicit length of 4 in that case keeps the string from ending at its leading NUL.
INSTANTIATE_TEST_SUITE_P(
    WebPages, UrlEncodeTest,
    ::testing::Values(Encoding{"com.pomewick.game_2~x-y", "com.pomewick.game_2~x-y"},
                      Encoding{"a b&c=d?e#f/g", "a%20b%26c%3Dd%3Fe%23f%2Fg"},
                      Encoding{"'; rm -rf ~ `x` $(y)", "%27%3B%20rm%20-rf%20~%20%60x%60%20%24%28y%29"},
                      Encoding{std::string("\0\n\xC3\xA9", 4), "%00%0A%C3%A9"}, Encoding{"", ""}));

struct HostCase {
    std::string address;
    // Empty when the address must be refused.
    std::optional<ServerEndpoint> endpoint;
};

void PrintTo(const HostCase& c, std::ostream* out) {
    *out << ::testing::PrintToString(c.address);
}

class ServerEndpointTest : public ::testing::TestWithParam<HostCase> {};

// The ranking's address, and what the network probe connects to.
TEST_P(ServerEndpointTest, KeepsTheSchemeAndAPortTheAddressNames) {
    // 7538 is the port for an http address that names none. An https address without a port gets
    // 443 instead.
    const auto endpoint = serverEndpointOf(GetParam().address, 7538);
    // An ASSERT, because the block below dereferences the expected endpoint: it may be entered
    // only when both sides hold one.
    ASSERT_EQ(endpoint.has_value(), GetParam().endpoint.has_value());
    if (endpoint) {
        const ServerEndpoint& expected = *GetParam().endpoint;
        EXPECT_EQ(endpoint->host, expected.host);
        EXPECT_EQ(endpoint->port, expected.port);
        EXPECT_EQ(endpoint->scheme, expected.scheme);
        EXPECT_EQ(endpoint->path, expected.path);
    }
}

// An accepted path ends in a slash, so "/play" becomes "/play/", a query is dropped, and an IPv6
// host loses its brackets. Cases giving only host and port rely on the defaults, http and "/".
// Refused are a scheme other than http and https, a missing scheme, an empty host, an unclosed
// bracket, and a port that is 0, above 65535 or not wholly digits.
INSTANTIATE_TEST_SUITE_P(
    NetworkProbe, ServerEndpointTest,
    ::testing::Values(HostCase{"http://127.0.0.1/", ServerEndpoint{"127.0.0.1", 7538}},
                      HostCase{"http://games.example:8080/api/",
                               ServerEndpoint{"games.example", 8080, "http", "/api/"}},
                      HostCase{"https://games.example", ServerEndpoint{"games.example", 443, "https", "/"}},
                      HostCase{"https://orbtangle.test:8617/play",
                               ServerEndpoint{"orbtangle.test", 8617, "https", "/play/"}},
                      HostCase{"http://[::1]:80/", ServerEndpoint{"::1", 80, "http", "/"}},
                      HostCase{"http://host?x=1", ServerEndpoint{"host", 7538}},
                      HostCase{"ftp://files.example/", std::nullopt}, HostCase{"http:///path", std::nullopt},
                      HostCase{"games.example", std::nullopt}, HostCase{"http://[::1", std::nullopt},
                      HostCase{"https://games.example:0/", std::nullopt},
                      HostCase{"https://games.example:99999/", std::nullopt},
                      HostCase{"https://games.example:12ab/", std::nullopt}));

struct RankingCase {
    std::string label;
    ServerEndpoint server;
    std::string url;
};

void PrintTo(const RankingCase& c, std::ostream* out) {
    *out << c.label;
}

class RankingUrlTest : public ::testing::TestWithParam<RankingCase> {};

// A page over https may fetch nothing over http: the ranking keeps the server's scheme.
TEST_P(RankingUrlTest, AsksTheServerOverItsOwnScheme) {
    // The device id holds a space on purpose of the check: it must arrive as dev%201, which shows
    // that the id is percent-encoded on its way into the query.
    EXPECT_EQ(rankingUrl(GetParam().server, 53, "dev 1", 10, 900), GetParam().url);
}

// The port is written out even where it is the scheme's usual one, as 443 in the last case. An
// IPv6 host gets back the brackets that an endpoint keeps without. The endpoint's path already
// ends in a slash, so "leaderboard" follows it directly.
INSTANTIATE_TEST_SUITE_P(
    ServerRanking, RankingUrlTest,
    ::testing::Values(
        RankingCase{"PlainHttp",
                    {"127.0.0.1", 7538},
                    "http://127.0.0.1:7538/leaderboard?appId=53&limit=10&around=dev%201&score=900"},
        RankingCase{
            "OneOriginBelowAPath",
            {"orbtangle.test", 8617, "https", "/play/"},
            "https://orbtangle.test:8617/play/leaderboard?appId=53&limit=10&around=dev%201&score=900"},
        RankingCase{"Ipv6",
                    {"::1", 443, "https", "/"},
                    "https://[::1]:443/leaderboard?appId=53&limit=10&around=dev%201&score=900"}),
    [](const ::testing::TestParamInfo<RankingCase>& c) { return c.param.label; });

TEST(DesktopSettings, KeepsWindowAndScoresAcrossRuns) {
    const testsupport::ScratchFolder folder("settings");
    const auto file = folder / "desktop.json";
    DesktopSettings settings;
    settings.windowWidth = 600;
    settings.windowHeight = 1000;
    // The scores go in unsorted, so the 900, 500, 300 expected below shows that they are kept best
    // first and not in order of arrival.
    for (const int score : {300, 900, 500}) {
        settings.recordScore(score);
    }
    ASSERT_TRUE(settings.save(file));
    const DesktopSettings loaded = DesktopSettings::load(file);
    EXPECT_EQ(loaded.windowWidth, 600);
    EXPECT_EQ(loaded.windowHeight, 1000);
    EXPECT_THAT(loaded.scores, ElementsAre(900, 500, 300));
}

struct BadFile {
    // Also becomes part of the test's name through the generator below, so it must be unique in
    // the suite and hold only characters that GoogleTest allows there.
    const char* name;
    std::string contents;
};

void PrintTo(const BadFile& c, std::ostream* out) {
    *out << c.name;
}

class BadSettingsFile : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadSettingsFile, GivesTheDefaults) {
    const testsupport::ScratchFolder folder("badsettings");
    const auto file = folder / "desktop.json";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before load opens it.
    std::ofstream(file) << GetParam().contents;
    const DesktopSettings loaded = DesktopSettings::load(file);
    EXPECT_EQ(loaded.windowWidth, 0);
    EXPECT_EQ(loaded.windowHeight, 0);
    EXPECT_TRUE(loaded.scores.empty());
}

// Each file is bad in its own way, and load must neither fail nor keep a part of it. Sizes out of
// range become 0 instead of being clamped, 1.5 is not rounded, the text "600" is not converted,
// and scores of 0 or below are dropped.
INSTANTIATE_TEST_SUITE_P(
    DesktopSettings, BadSettingsFile,
    ::testing::Values(BadFile{"NotJson", "window 600 1000"}, BadFile{"Empty", ""},
                      BadFile{"Negative", R"({"window":{"width":-5,"height":-1},"scores":[-3,0]})"},
                      BadFile{"Huge", R"({"window":{"width":99999999,"height":70000},"scores":"many"})"},
                      BadFile{"WrongTypes",
                              R"({"window":{"width":"600","height":1.5},"scores":[true,"9"]})"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(DesktopSettings, TheLeaderboardKeepsTheTenBest) {
    DesktopSettings settings;
    for (int score = 1; score <= 12; ++score) {
        settings.recordScore(score * 100);
    }
    // After the loop the list runs from 1200 down to 300, since 100 and 200 have been pushed out.
    // 50 is below the last row and is turned away; 1250 enters at the top and pushes out 300,
    // which leaves 400 as the last of ten.
    EXPECT_FALSE(settings.recordScore(50));
    EXPECT_TRUE(settings.recordScore(1250));
    ASSERT_EQ(settings.scores.size(), DesktopSettings::KeptScores);
    EXPECT_EQ(settings.bestScore(), 1250);
    EXPECT_EQ(settings.scores.back(), 400);
    // A best handed over again is the same row.
    EXPECT_FALSE(settings.recordScore(1250));
    // With 1200 still second, the repeated 1250 has not been entered twice.
    EXPECT_EQ(settings.scores[1], 1200);
}

// Plays the bot's drag through the game's own drag rules: the frame that leaves the dead zone,
// then the frames that follow with the half-cell lead, then the release.
std::optional<std::pair<rules::Dir, int>> rollOf(const DragPlan& drag) {
    // The plan's points are in stage coordinates while the rules count from the map's corner, so
    // the map's origin is taken off the hold here and off the press below.
    const float px = drag.hold.x - GameConfig::mapX;
    const float py = drag.hold.y - GameConfig::mapY;
    // The bounds come from the press alone; the hold is then measured against them.
    const rules::Bound bound =
        rules::getBounds(drag.press.x - GameConfig::mapX, drag.press.y - GameConfig::mapY);
    // Empty while the hold is still inside the dead zone. The caller's ASSERT_TRUE then reports a
    // drag that would roll nothing.
    const auto first = rules::getDirection(bound, px, py);
    if (!first) {
        return std::nullopt;
    }
    // The pointer rests at the hold, so the later frames read the same direction again. The lead
    // has to be added before the distance is counted in whole cells.
    const rules::DirObj followed = rules::withHalfCellLead(*rules::getDirection(bound, px, py));
    return std::pair{followed.dir, rules::wholeCells(followed)};
}

} // namespace

namespace game::rules {
// HintObj belongs to game::rules, and GoogleTest looks for PrintTo there. That is why the unnamed
// namespace is closed above and opened again below.
void PrintTo(const HintObj& hint, std::ostream* out) {
    *out << (hint.dir == Dir::R ? "row" : "column") << " of cell " << hint.no << " by " << hint.step;
}
} // namespace game::rules

namespace {

class PlanDragTest : public ::testing::TestWithParam<rules::HintObj> {};

TEST_P(PlanDragTest, TheDragRollsTheHintsLineByItsCellsAndStaysOnTheStage) {
    const rules::HintObj hint = GetParam();
    const DragPlan drag = planDrag(hint);
    // The press must land on the hinted cell itself, as that cell decides which row or column
    // moves.
    EXPECT_EQ(rules::FindBlockAtPostion(drag.press.x - GameConfig::mapX, drag.press.y - GameConfig::mapY),
              hint.no);
    // The roll may differ from the hint by a whole turn of the line. For a hint of 6, a roll of -1
    // passes: -1 - 6 is -7, whose remainder by 7 is 0. Adding N before the second remainder brings
    // negative differences into the range 0 to 6.
    const auto roll = rollOf(drag);
    ASSERT_TRUE(roll);
    EXPECT_EQ(roll->first, hint.dir);
    // A roll by n and by n - 7 is the same roll.
    EXPECT_EQ(((roll->second - hint.step) % rules::N + rules::N) % rules::N, 0) << roll->second;
    // The hold must lie strictly inside the 480 by 800 stage, so a drag cannot be planned to end
    // on or beyond its border.
    EXPECT_GT(drag.hold.x, 0);
    EXPECT_LT(drag.hold.x, 480);
    EXPECT_GT(drag.hold.y, 0);
    EXPECT_LT(drag.hold.y, 800);
}

// Steps of 1, 3 and 6 are tried both ways for rows and for columns. Cells at the ends of the
// numbering, such as (1, 1) and (7, 7), are where a long drag is most likely to run out of stage.
INSTANTIATE_TEST_SUITE_P(Bot, PlanDragTest,
                         ::testing::Values(rules::HintObj{rules::Dir::R, 1, rules::cellNumber(1, 1)},
                                           rules::HintObj{rules::Dir::R, 6, rules::cellNumber(4, 1)},
                                           rules::HintObj{rules::Dir::R, -1, rules::cellNumber(2, 7)},
                                           rules::HintObj{rules::Dir::R, -6, rules::cellNumber(7, 7)},
                                           rules::HintObj{rules::Dir::R, 3, rules::cellNumber(3, 4)},
                                           rules::HintObj{rules::Dir::R, -3, rules::cellNumber(3, 4)},
                                           rules::HintObj{rules::Dir::C, 1, rules::cellNumber(1, 1)},
                                           rules::HintObj{rules::Dir::C, -1, rules::cellNumber(1, 3)},
                                           rules::HintObj{rules::Dir::C, 6, rules::cellNumber(7, 5)},
                                           rules::HintObj{rules::Dir::C, -6, rules::cellNumber(7, 7)},
                                           rules::HintObj{rules::Dir::C, 3, rules::cellNumber(4, 2)},
                                           rules::HintObj{rules::Dir::C, -3, rules::cellNumber(4, 2)}));

// Sets two values in every update and reads the file back meanwhile.
class PrefsWriter : public engine::Component {
  public:
    explicit PrefsWriter(std::filesystem::path storeFile) : file(std::move(storeFile)) {}
    void onUpdate() override {
        ++frame;
        publicMethods::SaveIntPrefs("writerFrame", frame);
        publicMethods::SaveStringPrefs("writerText", "frame " + std::to_string(frame));
        // A new Prefs on the same path reads the file, so it shows what has reached the disk and
        // not what the open store holds in memory.
        onDiskMidFrame.push_back(engine::Prefs(file).getInt("writerFrame"));
    }
    // One entry for each update, in order.
    std::vector<int> onDiskMidFrame;

  private:
    std::filesystem::path file;
    int frame = 0;
};

TEST(GameRuntime, WritesTheStoreAtTheEndOfEachFrameThatChangedIt) {
    const testsupport::ScratchFolder folder("coalesced-prefs");
    HostOptions options;
    options.headless = true;
    options.dataDir = folder.path();
    prepareProcess(options);
    engine::Prefs store(*options.dataDir / "own-prefs.json");
    publicMethods::usePrefs(&store);
    {
        // This scope ends the runtime before the write-through check below. Its objects go in
        // reverse order, so the backend is destroyed before the runtime whose world it was given.
        LoggingPresenter presenter;
        GameRuntime runtime(options, presenter);
        engine::HeadlessBackend backend(runtime.world());
        auto& writer = runtime.world().create("Writer").addComponent<PrefsWriter>(store.file());
        // In the first step the writer sets 1 while the file still gives 0, the value of a missing
        // key. The end of that step writes 1, which the second step reads back while it sets 2.
        backend.step();
        backend.step();
        // Each frame's values are still the previous frame's on disk until that frame ends.
        EXPECT_THAT(writer.onDiskMidFrame, ElementsAre(0, 1));
        engine::Prefs onDisk(store.file());
        EXPECT_EQ(onDisk.getInt("writerFrame"), 2);
        EXPECT_EQ(onDisk.getString("writerText"), "frame 2");
    }
    // Without the runtime the store writes through again.
    store.setInt("afterwards", 1);
    EXPECT_EQ(engine::Prefs(store.file()).getInt("afterwards"), 1);
    // The store is a local object, so publicMethods must let go of it before it is destroyed. The
    // checks above are EXPECTs, so a failed one still gets this far.
    publicMethods::usePrefs(nullptr);
}

} // namespace

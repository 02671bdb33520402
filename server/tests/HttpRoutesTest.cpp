/*
 * Drives a running server over HTTP and checks its answers: served files, the leaderboard, CORS
 * headers, rate limits, metrics and a request that stalls. A test first prepares the store's
 * folder, the clock or the options, then calls start(), and from there on reaches the server
 * through port(). RoutesTest runs against both SQLite and PostgreSQL; the proxy and metrics-access
 * fixtures take their cases as the parameter and stay on SQLite. The rate limits refill so slowly
 * that the number of earlier requests decides the answer, so one more request in such a test
 * shifts the statuses after it.
 */
#include "server/tests/BotGames.h"
#include "server/tests/ServerFixture.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>

#include <chrono>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

namespace servertest {
namespace {

namespace asio = boost::asio;

// An ofstream does not create folders, so the parents come first. Binary mode keeps the bytes as
// given, and the temporary stream closes at the end of its statement, so the file is complete on
// return.
void writeFile(const std::filesystem::path& file, const std::string& content) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
}

// The parameter is the store's backend; the instantiation at the end of the file names the two
// that each test here runs with.
class RoutesTest : public ServerTest {};

TEST_P(RoutesTest, TheFileServiceServesItsFolderAndNothingOutsideIt) {
    const auto files = store->folder() / "files";
    writeFile(files / "GameConfig/Larkhollow/levels.txt", "level list\n");
    // The explicit length of 10 keeps the two NUL bytes at the end; built from the bare literal,
    // the string would stop before them and hold 8.
    writeFile(files / "images/icon/app one.png", std::string("\x89PNG\r\n\x1a\n\0\0", 10));
    writeFile(store->folder() / "secret.txt", "secret");
    // The link lies inside the served folder but leads out of it to a file that exists, so its 404
    // below cannot come from a missing target.
    std::filesystem::create_symlink(store->folder() / "secret.txt", files / "link.txt");
    start();

    const HttpAnswer level = request(port(), "GET", "/files/GameConfig/Larkhollow/levels.txt");
    EXPECT_EQ(level.status, 200);
    EXPECT_EQ(level.body, "level list\n");
    EXPECT_EQ(level.header("Content-Type"), "text/plain; charset=utf-8");
    const HttpAnswer icon = request(port(), "GET", "/files/images/icon/app%20one.png");
    EXPECT_EQ(icon.status, 200);
    EXPECT_EQ(icon.body, std::string("\x89PNG\r\n\x1a\n\0\0", 10));
    EXPECT_EQ(icon.header("Content-Type"), "image/png");

    // Ways out of the folder: dot-dot plain and percent-encoded, an encoded slash or backslash, an
    // absolute path, a NUL before a harmless ending, and the link. The rest stay inside but name
    // no servable file, such as a folder. The path with "/./" would reach levels.txt if it were
    // normalized, yet it must be refused too.
    for (const std::string escape :
         {"/files/../secret.txt", "/files/%2e%2e/secret.txt", "/files/GameConfig/..%2F..%2Fsecret.txt",
          "/files/%2E%2E%2Fsecret.txt", "/files//etc/passwd", "/files/%2Fetc%2Fpasswd",
          "/files/..%5Csecret.txt", "/files/GameConfig/Larkhollow/levels.txt%00.png", "/files/link.txt",
          "/files/GameConfig", "/files/GameConfig/", "/files/", "/files/./GameConfig/Larkhollow/levels.txt",
          "/files/missing.png", "/files/test.sqlite3", "/files/../test.sqlite3"}) {
        SCOPED_TRACE(escape);
        const HttpAnswer answer = request(port(), "GET", escape);
        EXPECT_EQ(answer.status, 404);
        // The word is both the content of the file outside and part of its name, so the answer may
        // neither leak the one nor echo the other.
        EXPECT_EQ(answer.body.find("secret"), std::string::npos);
        EXPECT_EQ(answer.json()["state"], "error");
    }
}

TEST_P(RoutesTest, TheLeaderboardRanksNamesAndMarksYouWithoutShowingAnyPhoneId) {
    // Made before start(), because its serverArgs() go on the server's command line.
    TestClock clock(*store);
    start(clock.serverArgs());
    // The day's deal played longer scores more: the same game, left later.
    std::map<std::string, nlohmann::json> scores;
    // The quit ticks set the expected order: 300 scores least, 1000 more, 2000 most. The names
    // cover plain text, HTML markup and an empty name, which the leaderboard shows as "Player".
    for (const auto& [phoneId, quitTick, name] : std::vector<std::tuple<std::string, int, std::string>>{
             {"phone-a-123", 300, "Ann"}, {"phone-b-456", 2000, "<b>Bea</b>"}, {"phone-c-789", 1000, ""}}) {
        ASSERT_EQ(postForm(port(), formOf(progressFields(phoneId, name))).json()["state"], "success");
        clock.set(TestClock::Noon);
        const PlayedDaily played = playDaily(port(), phoneId, quitTick);
        // The upload comes as many seconds after noon as the game lasted, so the clock agrees with
        // the game's length. The next player's turn sets it back to noon.
        clock.set(TestClock::Noon + played.game.seconds());
        const nlohmann::json ranked = postForm(port(), formOf(played.fields)).json();
        ASSERT_EQ(ranked.value("ranked", false), true) << ranked;
        scores[phoneId] = played.game.score;
    }
    // The ranks expected below hold only for three different scores in this order, so a tie or a
    // swap stops the test here.
    const int a = scores["phone-a-123"], b = scores["phone-b-456"], c = scores["phone-c-789"];
    ASSERT_LT(a, c);
    ASSERT_LT(c, b);
    // The limit of 2 covers Bea and the nameless player; "around" adds the asker's own entry
    // behind them, which makes three entries with Ann at rank 3.
    const HttpAnswer json = request(port(), "GET", "/leaderboard?appId=53&limit=2&around=phone-a-123");
    ASSERT_EQ(json.status, 200);
    nlohmann::json entries = json.json().at("entries");
    for (auto& entry : entries) {
        // The replay id is not known beforehand, so its length is checked and it is taken out.
        // What remains is compared whole, so an unexpected member in an entry fails the test.
        EXPECT_EQ(entry.at("replay").get<std::string>().size(), 16u);
        entry.erase("replay");
    }
    EXPECT_EQ(entries, nlohmann::json::parse(R"([
        {"rank":1,"name":"<b>Bea</b>","score":)" +
                                             std::to_string(b) + R"(,"you":false},
        {"rank":2,"name":"Player","score":)" +
                                             std::to_string(c) + R"(,"you":false},
        {"rank":3,"name":"Ann","score":)" + std::to_string(a) +
                                             R"(,"you":true}])"));
    // A best the game has not uploaded yet: where it would stand, ties sharing the rank.
    for (const auto& [score, rank] :
         std::vector<std::pair<int, int>>{{b + 50, 1}, {b, 1}, {c + 1, 2}, {1, 4}}) {
        const std::string target =
            "/leaderboard?appId=53&limit=2&around=phone-a-123&score=" + std::to_string(score);
        // The rank is one more than the number of listed scores above the given one. c + 1 passes
        // c but not b, so it is 2; a score of 1 has all three above it, so it is 4, with the
        // asker's own stored best counted among them.
        EXPECT_EQ(request(port(), "GET", target).json()["scoreRank"], rank) << score;
    }
    EXPECT_FALSE(json.json().contains("scoreRank"));

    const HttpAnswer page = request(port(), "GET", "/leaderboard.html");
    ASSERT_EQ(page.status, 200);
    EXPECT_EQ(page.header("Content-Type"), "text/html; charset=utf-8");
    // The JSON answer holds the name as it was sent, but the page must turn its angle brackets
    // into entities. The second check catches a page that also prints the raw form somewhere.
    EXPECT_NE(page.body.find("&lt;b&gt;Bea&lt;/b&gt;"), std::string::npos);
    EXPECT_EQ(page.body.find("<b>Bea"), std::string::npos);
    for (const HttpAnswer& answer :
         {json, page, request(port(), "GET", "/leaderboard.html?around=phone-a-123")}) {
        // The last page was asked for with a phone id in its query, so this also shows that the
        // query is not copied into the page.
        EXPECT_EQ(answer.body.find("phone-"), std::string::npos) << answer.body;
    }
    // Each breaks one rule: a limit outside 1 to 100, a number that is not one, a repeated
    // parameter, a score below 1, a day not in the calendar or with a short year, "around"
    // together with "phoneId", or a replay id that is missing, too short or in capitals.
    for (const std::string bad :
         {"/leaderboard?limit=0", "/leaderboard?limit=101", "/leaderboard?appId=x",
          "/leaderboard?limit=1&limit=2", "/leaderboard?around=%00", "/leaderboard?score=0",
          "/leaderboard?score=-5", "/leaderboard?day=2027-02-30", "/leaderboard?day=27-01-04",
          "/leaderboard?around=a&phoneId=b", "/replay?id=0123", "/replay?id=0123456789ABCDEF", "/replay"}) {
        SCOPED_TRACE(bad);
        const HttpAnswer answer = request(port(), "GET", bad);
        EXPECT_EQ(answer.status, 400);
        EXPECT_EQ(answer.json()["error_type"], 2);
    }
}

TEST_P(RoutesTest, EveryAnswerCarriesCorsHeadersAndPreflightsAreAnswered) {
    start();
    const HttpAnswer preflight = request(port(), "OPTIONS", "/", "", "");
    EXPECT_EQ(preflight.status, 204);
    EXPECT_EQ(preflight.header("Access-Control-Allow-Origin"), "*");
    EXPECT_NE(preflight.header("Access-Control-Allow-Methods").find("POST"), std::string::npos);
    EXPECT_NE(preflight.header("Access-Control-Allow-Headers").find("Content-Type"), std::string::npos);
    // Successes and refusals are mixed on purpose: a browser hides an answer without this header
    // from the page's script, so errors need it as much as good answers do.
    for (const HttpAnswer& answer :
         {postForm(port(), formOf(progressFields("dev-cors"))), postForm(port(), "synctype=nothing"),
          request(port(), "GET", "/leaderboard"), request(port(), "GET", "/health"),
          request(port(), "GET", "/files/none"), request(port(), "DELETE", "/"),
          postForm(port(), std::string(20000, 'a'))}) {
        EXPECT_NE(answer.status, 0);
        EXPECT_EQ(answer.header("Access-Control-Allow-Origin"), "*") << answer.status << " " << answer.body;
    }
    EXPECT_EQ(request(port(), "GET", "/health").json()["state"], "ok");
}

TEST_P(RoutesTest, RateLimitsAnswerClearlyAndPerDevice) {
    // At 0.01 a second, one request is earned back in 100 seconds, far longer than the test runs.
    // The burst of 3 is therefore all the device gets, and the fourth request is refused.
    start({"--device-rate", "0.01", "--device-burst", "3"});
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(postForm(port(), formOf(progressFields("dev-busy"))).json()["state"], "success");
    }
    const HttpAnswer limited = postForm(port(), formOf(progressFields("dev-busy")));
    EXPECT_EQ(limited.status, 429);
    EXPECT_EQ(limited.header("Retry-After"), "1");
    EXPECT_EQ(limited.json()["error_type"], 6);
    EXPECT_NE(limited.json()["error"].get<std::string>().find("device"), std::string::npos);
    // Another device at the same address still gets through, so the refusal above was counted by
    // device and not by address.
    EXPECT_EQ(postForm(port(), formOf(progressFields("dev-calm"))).json()["state"], "success");
}

TEST_P(RoutesTest, RateLimitsPerClientAddress) {
    // Even /health counts against the address: two requests use up the burst and the third is
    // refused.
    start({"--ip-rate", "0.01", "--ip-burst", "2"});
    EXPECT_EQ(request(port(), "GET", "/health").status, 200);
    EXPECT_EQ(request(port(), "GET", "/health").status, 200);
    const HttpAnswer limited = request(port(), "GET", "/health");
    EXPECT_EQ(limited.status, 429);
    EXPECT_EQ(limited.json()["error_type"], 6);
}

struct ProxyCase {
    std::string label;
    // A comma-separated list, passed on as the value of --trusted-proxies.
    std::string trusted;
    bool eachClientLimitedAlone;
};

// GoogleTest finds this by the argument's namespace and prints the label for a failed case instead
// of the struct's raw bytes.
void PrintTo(const ProxyCase& c, std::ostream* out) {
    *out << c.label;
}

class ProxyTest : public ServerTestBase, public ::testing::WithParamInterface<ProxyCase> {
  protected:
    void SetUp() override { SERVERTEST_USE_STORE(Backend::Sqlite); }
};

// Behind nginx every connection comes from the proxy: the client it names must count, and only
// a configured proxy may name one, or anyone could dodge the limit with a header.
TEST_P(ProxyTest, TheForwardedClientCountsOnlyFromATrustedProxy) {
    start({"--ip-rate", "0.01", "--ip-burst", "2", "--trusted-proxies", GetParam().trusted});
    // The connection comes from this machine each time; only the header changes. The server sees
    // another client only if it believes the header.
    const auto from = [this](const std::string& client) {
        return request(port(), "GET", "/health", "", "", {{"X-Real-IP", client}}).status;
    };
    EXPECT_EQ(from("203.0.113.7"), 200);
    EXPECT_EQ(from("203.0.113.7"), 200);
    EXPECT_EQ(from("203.0.113.7"), 429);
    // Both are sent before the branch, so the two cases make the same requests up to here and the
    // counts below can rely on that.
    const int other = from("198.51.100.9");
    const int unparsable = from("not-an-address");
    if (GetParam().eachClientLimitedAlone) {
        EXPECT_EQ(other, 200);
        EXPECT_EQ(unparsable, 200) << "counted as the proxy itself";
        EXPECT_EQ(from("not-an-address"), 200);
        EXPECT_EQ(from("127.0.0.1"), 429);
    } else {
        // With the header ignored, the first three requests already emptied the peer's burst, so
        // whatever name follows is refused.
        EXPECT_EQ(other, 429);
        EXPECT_EQ(unparsable, 429);
    }
}

INSTANTIATE_TEST_SUITE_P(Proxies, ProxyTest,
                         ::testing::Values(ProxyCase{"Trusted", "10.0.0.1,127.0.0.1", true},
                                           ProxyCase{"OtherProxy", "10.0.0.1", false}),
                         [](const ::testing::TestParamInfo<ProxyCase>& c) { return c.param.label; });

// A sample's value in a Prometheus text page; -1 when absent.
double sample(const std::string& page, const std::string& series) {
    std::istringstream lines(page);
    for (std::string line; std::getline(lines, line);) {
        // The space after the series name keeps a longer name with the same beginning from
        // matching. The size test comes first so that the index stays inside the line.
        if (line.size() > series.size() && line.starts_with(series) && line[series.size()] == ' ') {
            return std::stod(line.substr(series.size() + 1));
        }
    }
    // None of the values checked here can be negative, so -1 tells a missing series from one that
    // stands at 0.
    return -1;
}

TEST_P(RoutesTest, MetricsCountWhatWasAnswered) {
    // With a burst of 1, the second upload of dev-m2 gets 429. The config form carries no device
    // id, and both of its requests pass.
    start({"--device-rate", "0.01", "--device-burst", "1"});
    const std::string config = "synctype=branddata&appId=53&phoneType=android&ver=0";
    ASSERT_EQ(postForm(port(), formOf(uploadFields("dev-m1", 10))).status, 200);
    ASSERT_EQ(postForm(port(), formOf(uploadFields("dev-m2", 20))).status, 200);
    ASSERT_EQ(postForm(port(), formOf(uploadFields("dev-m2", 30))).status, 429);
    ASSERT_EQ(postForm(port(), config).status, 200);
    ASSERT_EQ(postForm(port(), config).status, 200);
    ASSERT_EQ(request(port(), "GET", "/leaderboard").status, 200);

    const HttpAnswer page = request(port(), "GET", "/metrics");
    ASSERT_EQ(page.status, 200);
    EXPECT_NE(page.header("Content-Type").find("text/plain; version=0.0.4"), std::string::npos);
    // The six requests above are 2 + 1 uploads, 2 configs and 1 leaderboard; the scrape does not
    // count itself. The address scope must be present with 0, since a missing series would read as
    // -1.
    const struct {
        std::string series;
        double value;
    } expected[] = {
        {R"(orbtangle_requests_total{route="upload",status="200"})", 2},
        {R"(orbtangle_requests_total{route="upload",status="429"})", 1},
        {R"(orbtangle_requests_total{route="config",status="200"})", 2},
        {R"(orbtangle_requests_total{route="leaderboard",status="200"})", 1},
        {R"(orbtangle_rate_limited_total{scope="device"})", 1},
        {R"(orbtangle_rate_limited_total{scope="address"})", 0},
        {"orbtangle_request_duration_seconds_count", 6},
        {R"(orbtangle_request_duration_seconds_bucket{le="+Inf"})", 6},
    };
    for (const auto& e : expected) {
        EXPECT_EQ(sample(page.body, e.series), e.value) << e.series;
    }
    // The earlier requests' connections are counted out as the server sees them close, which may
    // come just after their answers: the scrape's own connection is soon the only one.
    double open = sample(page.body, "orbtangle_open_connections");
    // Waits about a second at most. Each retry opens a connection of its own, so 1 is the lowest
    // value it can see.
    for (int i = 0; i < 100 && open != 1; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        open = sample(request(port(), "GET", "/metrics").body, "orbtangle_open_connections");
    }
    EXPECT_EQ(open, 1);
    // The two uploads went through the store's write batches, maybe in one; the ranking is read
    // beside them.
    EXPECT_EQ(sample(page.body, "orbtangle_store_batch_rows_sum"), 2);
    // The row sum is exact because the refused upload wrote nothing, but the commits may be one or
    // two, so only a lower bound holds.
    EXPECT_GE(sample(page.body, "orbtangle_store_commit_seconds_count"), 1);
}

// One client's view of /metrics: the server's options, the address it claims and the status it
// gets. A refusal is a 404, as for a path that does not exist.
struct MetricsAccess {
    std::string label;
    std::vector<std::string> options;
    std::string client; // X-Real-IP, if any
    int status;
};

void PrintTo(const MetricsAccess& c, std::ostream* out) {
    *out << c.label;
}

class MetricsAccessTest : public ServerTestBase, public ::testing::WithParamInterface<MetricsAccess> {
  protected:
    void SetUp() override { SERVERTEST_USE_STORE(Backend::Sqlite); }
};

TEST_P(MetricsAccessTest, OnlyTheAllowedAddressesReadTheMetrics) {
    start(GetParam().options);
    std::vector<std::pair<std::string, std::string>> headers;
    // Without a client no header is sent at all, so the server judges the connection's own
    // address.
    if (!GetParam().client.empty()) {
        headers.emplace_back("X-Real-IP", GetParam().client);
    }
    EXPECT_EQ(request(port(), "GET", "/metrics", "", "", headers).status, GetParam().status);
}

INSTANTIATE_TEST_SUITE_P(
    Clients, MetricsAccessTest,
    ::testing::Values(
        MetricsAccess{"ThisMachine", {}, "", 200},
        MetricsAccess{"NotAllowed", {"--metrics-from", "10.0.0.5"}, "", 404},
        MetricsAccess{"OutsiderBehindTheProxy", {"--trusted-proxies", "127.0.0.1"}, "203.0.113.7", 404},
        MetricsAccess{"ScraperBehindTheProxy",
                      {"--trusted-proxies", "127.0.0.1", "--metrics-from", "10.0.0.5"},
                      "10.0.0.5",
                      200},
        MetricsAccess{"HeaderFromAnUntrustedPeer", {"--metrics-from", "10.0.0.5"}, "10.0.0.5", 404}),
    [](const ::testing::TestParamInfo<MetricsAccess>& c) { return c.param.label; });

// Sends `bytes` one at a time, `pause` apart; how many went out before the server hung up.
std::size_t trickle(int port, const std::string& bytes, std::chrono::milliseconds pause) {
    asio::io_context io;
    asio::ip::tcp::socket socket(io);
    socket.connect({asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)});
    // Lets the read below return at once with would_block while the server is silent, instead of
    // waiting for bytes that may never come.
    socket.non_blocking(true);
    for (std::size_t sent = 0; sent < bytes.size(); ++sent) {
        boost::system::error_code ec;
        char probe;
        // Reads before each write because a write can still succeed after the server has closed;
        // the read shows the close as an error at once.
        const std::size_t got = socket.read_some(asio::buffer(&probe, 1), ec);
        if ((ec && ec != asio::error::would_block) || got > 0) {
            return sent; // closed (or answered) before the request was complete
        }
        asio::write(socket, asio::buffer(&bytes[sent], 1), ec);
        if (ec) {
            return sent;
        }
        std::this_thread::sleep_for(pause);
    }
    return bytes.size();
}

TEST_P(RoutesTest, AClientTricklingItsRequestIsDroppedWhenItsTimeRunsOut) {
    start({"--request-timeout", "1"});
    const std::string body = formOf(progressFields("dev-slow"));
    // The first 40 bytes are the request line (17), the Host line (9) and "Content-Type: " (14),
    // so the header block never ends and the server has no whole request to answer.
    const std::string slow =
        "POST / HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\n"
        "Content-Length: " +
        std::to_string(body.size()) + "\r\n\r\n" + body;
    // Forty bytes at 100 ms take four seconds: well past the one-second limit.
    EXPECT_LT(trickle(port(), slow.substr(0, 40), std::chrono::milliseconds(100)), 40u);
    // The client can notice the close before the line reaches the log, so the test waits for it.
    // The same body sent at normal speed then succeeds, so the server still works.
    EXPECT_TRUE(server->waitForLog("event=request_timeout", std::chrono::seconds(5))) << server->log();
    EXPECT_EQ(postForm(port(), body).json()["state"], "success");
}

INSTANTIATE_TEST_SUITE_P(Backends, RoutesTest, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         BackendName{});

} // namespace
} // namespace servertest

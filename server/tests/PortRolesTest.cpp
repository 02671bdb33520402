/*
 * Runs GameService inside the test process and checks which kinds of request each port role
 * answers. The fixture passes a POST body straight to the service with a listener value, so no
 * socket is involved, and blocks until the reply callback has run. The test crosses five exchanges
 * with four roles: a pair that belongs together must report success, the others error type 4.
 */
#include "server/GameService.h"
#include "server/tests/ServerTestSupport.h"

#include <future>

namespace servertest {
namespace {

using namespace orbtangle::server;

// The service in this process, on a store of its own, taking requests as a given port would.
class PortRolesTest : public ::testing::Test {
  protected:
    PortRolesTest()
        : workers([this] { return openSqlite(temp / "roles.sqlite3"); }, 1, 16, 1),
          service(options(), workers, metrics) {}

    static ServerOptions options() {
        ServerOptions o = parseOptions({}).options;
        o.perIp = {};
        o.perDevice = {};
        return o;
    }
    nlohmann::json post(Listener listener, const std::string& body) {
        // The callback holds this local by reference, which works because get() below keeps the
        // function from returning before the reply is set. A request that was never answered would
        // hang the test.
        std::promise<Reply> answered;
        service.handle(IncomingRequest{.listener = static_cast<int>(listener),
                                       .method = "POST",
                                       .target = "/",
                                       .contentType = "application/x-www-form-urlencoded",
                                       .body = body,
                                       .client = "127.0.0.1"},
                       [&answered](Reply reply) { answered.set_value(std::move(reply)); });
        return nlohmann::json::parse(answered.get_future().get().body);
    }

    // Declared first because the workers open their database inside this folder. Members are
    // destroyed in reverse, so the service goes before the workers and metrics it was given, and
    // the folder goes last.
    testsupport::ScratchFolder temp;
    Metrics metrics;
    StoreWorkers workers;
    GameService service;
};

TEST_F(PortRolesTest, EachProtocolPortTakesOnlyItsOwnExchanges) {
    const std::vector<std::pair<std::string, std::string>> exchanges{
        {"progress", formOf(progressFields("dev-r"))},
        {"upload", formOf(uploadFields("dev-r", 10))},
        {"configuration", "synctype=branddata&appId=53&phoneType=android&ver=0"},
        {"statistics", "appId=53&phoneType=android&phoneId=dev-r&packinfo=com.x&adType=1&isvalid=2"},
        {"seed", "synctype=seed&appid=53&phoneid=dev-r"},
    };
    const std::vector<std::pair<Listener, std::vector<std::string>>> takes{
        {Listener::Everything, {"progress", "upload", "configuration", "statistics", "seed"}},
        {Listener::Progress, {"progress", "upload", "seed"}},
        {Listener::Config, {"configuration"}},
        {Listener::Statistics, {"statistics"}},
    };
    for (const auto& [listener, accepted] : takes) {
        for (const auto& [name, body] : exchanges) {
            SCOPED_TRACE(std::to_string(static_cast<int>(listener)) + " " + name);
            const auto reply = post(listener, body);
            if (std::find(accepted.begin(), accepted.end(), name) != accepted.end()) {
                EXPECT_EQ(reply["state"], "success") << reply.dump();
            } else {
                EXPECT_EQ(reply["error_type"], 4) << reply.dump();
            }
        }
    }
}

} // namespace
} // namespace servertest

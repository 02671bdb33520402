// The bare endpoint the game server's benchmark compares against: the same HTTP layer, limits
// and thread count, answering every request with a fixed body and no work behind it.
#include "server/HttpServer.h"
#include "server/ServerLog.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/signal_set.hpp>

#include <algorithm>
#include <thread>

int main() {
    using namespace orbtangle::server;
    HttpServer http(
        HttpLimits{},
        [](IncomingRequest&&, Respond respond) {
            respond(makeReply(200, "application/json", R"({"state":"success"})"));
        },
        [](unsigned status, const std::string& why) { return makeReply(status, "text/plain", why); }, {});
    const unsigned short port = http.listen("127.0.0.1", 0, 0);
    boost::asio::io_context signals;
    boost::asio::signal_set stop(signals, SIGTERM, SIGINT);
    stop.async_wait([&http](const boost::system::error_code&, int) { http.stop(); });
    std::thread signalThread([&signals] { signals.run(); });
    announceListening("127.0.0.1", port);
    http.run(static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u)));
    signals.stop();
    signalThread.join();
    return 0;
}

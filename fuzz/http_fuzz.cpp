// The game server's HTTP session: the input is what one client sends, read by the server in as
// many reads as the input has pieces (a backslash and one more character end a piece, "\\" is a
// backslash). The session runs on one end of a socket pair, the fuzzer writes the other, and the
// server's event loop runs until it has nothing left to do after each piece. After the client's
// end of stream: the session has ended, what the server sent is a sequence of well-formed
// answers each with the headers every reply carries, and no log line holds a raw control byte.
#include "server/HttpServer.h"
#include "server/ServerLog.h"

#include <boost/beast/http.hpp>
#include <fuzzer/FuzzedDataProvider.h>

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

using namespace orbtangle::server;
namespace http = boost::beast::http;

// Small caps, so that short inputs reach every limit.
constexpr std::size_t MaxBody = 256;
constexpr std::size_t MaxHeader = 512;

void check(bool holds) {
    if (!holds) {
        std::abort();
    }
}

void checkLogLine(std::string_view line) {
    for (const char c : line) {
        check(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F);
    }
}

// Echoes the request's size; a target of /throw makes the handler throw, which must end that
// session alone.
void answer(IncomingRequest&& request, Respond respond) {
    check(request.body.size() <= MaxBody);
    if (request.target.rfind("/throw", 0) == 0) {
        throw std::runtime_error("the handler failed");
    }
    respond(makeReply(200, "text/plain", request.method + " " + std::to_string(request.body.size())));
}

HttpServer& server() {
    static HttpServer instance(
        HttpLimits{.requestTimeoutSeconds = 10, .maxBodyBytes = MaxBody, .maxHeaderBytes = MaxHeader}, answer,
        [](unsigned status, const std::string& why) { return makeReply(status, "text/plain", why); },
        {{"X-Every", "1"}});
    return instance;
}

// What the server sent so far, read without waiting.
void collect(int fd, std::string& received) {
    char chunk[4096];
    for (ssize_t got; (got = ::recv(fd, chunk, sizeof chunk, MSG_DONTWAIT)) > 0;) {
        received.append(chunk, static_cast<std::size_t>(got));
    }
}

// Runs the server's handlers until none is ready, reading its answers meanwhile so that its
// writes never wait.
void settle(int client, std::string& received) {
    auto& io = server().context();
    do {
        collect(client, received);
        io.restart();
    } while (io.poll() > 0);
    collect(client, received);
}

// Writes all of `bytes`, letting the server read when the socket is full; false once the
// server has closed its end.
bool sendAll(int client, std::string_view bytes, std::string& received) {
    while (!bytes.empty()) {
        const ssize_t sent = ::send(client, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent < 0 && errno != EAGAIN) {
            return false;
        }
        bytes.remove_prefix(sent > 0 ? static_cast<std::size_t>(sent) : 0);
        settle(client, received);
    }
    return true;
}

void checkAnswers(const std::string& received) {
    auto bytes = boost::asio::buffer(received);
    while (bytes.size() > 0) {
        http::response_parser<http::string_body> parser;
        parser.eager(true);
        while (!parser.is_done()) {
            boost::beast::error_code ec;
            const std::size_t used = parser.put(bytes, ec);
            check(!ec && used > 0);
            bytes += used;
        }
        check(parser.get()["X-Every"] == "1");
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setLogSink(checkLogLine);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    int ends[2];
    check(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) == 0);
    const int client = ends[0];
    server().adopt(ends[1], 0);
    std::string received;
    settle(client, received);

    FuzzedDataProvider input(data, size);
    while (input.remaining_bytes() > 0) {
        if (!sendAll(client, input.ConsumeRandomLengthString(), received)) {
            break;
        }
    }
    ::shutdown(client, SHUT_WR);
    settle(client, received);

    check(server().openConnections() == 0);
    checkAnswers(received);
    ::close(client);
    return 0;
}

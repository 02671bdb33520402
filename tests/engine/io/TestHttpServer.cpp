/*
 * Answers HTTP requests on loopback with replies chosen by the test's handler. The constructor
 * starts one thread, which reads a whole request, records it, calls the handler and sends the
 * reply before taking the next connection. The request list is shared with the test's thread under
 * a mutex, and a pipe carries the stop signal from the destructor. The handler runs on the server
 * thread, so state it shares with the test needs its own synchronisation.
 */
#include "tests/engine/io/TestHttpServer.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cctype>
#include <netinet/in.h>
#include <optional>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace engine::iotest {
namespace {

constexpr int ReadWaitMs = 3000;

int boundLoopbackSocket() {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        throw std::runtime_error("cannot bind a loopback socket");
    }
    return fd;
}

int portOf(int fd) {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
}

std::string lowercase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// `name` must be lowercase. The search runs on a lowercase copy of equal length, so its offsets
// also fit `head`, and the value keeps its case. The 3 skips the line break before the name and
// the colon after it. No line break follows the last header; substr then clamps the oversized
// count.
std::optional<std::string> headerValue(const std::string& head, const std::string& name) {
    auto lowered = lowercase(head);
    auto at = lowered.find("\r\n" + name + ":");
    if (at == std::string::npos) {
        return std::nullopt;
    }
    auto start = head.find_first_not_of(' ', at + name.size() + 3);
    return head.substr(start, head.find("\r\n", start) - start);
}

// The 3 seconds apply to each wait, not to the whole request; a timeout, an error and a closed
// connection all return false.
bool readMore(int client, std::string& buffer) {
    pollfd ready{client, POLLIN, 0};
    if (::poll(&ready, 1, ReadWaitMs) <= 0) {
        return false;
    }
    char chunk[4096];
    ssize_t got = ::recv(client, chunk, sizeof chunk, 0);
    if (got <= 0) {
        return false;
    }
    buffer.append(chunk, static_cast<std::size_t>(got));
    return true;
}

std::optional<ReceivedRequest> readRequest(int client) {
    std::string buffer;
    std::size_t headEnd = std::string::npos;
    while ((headEnd = buffer.find("\r\n\r\n")) == std::string::npos) {
        if (!readMore(client, buffer)) {
            return std::nullopt;
        }
    }
    std::string head = buffer.substr(0, headEnd);
    std::size_t length = std::stoul(headerValue(head, "content-length").value_or("0"));
    // The 4 is the blank line that ends the head: a 50-byte head with a 5-byte body needs 59
    // bytes. Without a Content-Length the body counts as empty.
    while (buffer.size() < headEnd + 4 + length) {
        if (!readMore(client, buffer)) {
            return std::nullopt;
        }
    }
    auto firstSpace = head.find(' ');
    auto secondSpace = head.find(' ', firstSpace + 1);
    return ReceivedRequest{
        head.substr(0, firstSpace), head.substr(firstSpace + 1, secondSpace - firstSpace - 1),
        headerValue(head, "content-type").value_or(""), buffer.substr(headEnd + 4, length)};
}

std::string responseText(const CannedReply& reply) {
    std::string text = "HTTP/1.1 " + std::to_string(reply.status) + " Canned\r\nContent-Type: text/plain\r\n";
    for (const auto& [name, value] : reply.headers) {
        text += name + ": " + value + "\r\n";
    }
    if (reply.announceLength) {
        text += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
    }
    return text + "Connection: close\r\n\r\n" + reply.body;
}

void sendAll(int client, std::string_view data) {
    while (!data.empty()) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error instead of a SIGPIPE that
        // would end the test process. One call may take only part of the data, hence the loop.
        ssize_t sent = ::send(client, data.data(), data.size(), MSG_NOSIGNAL);
        if (sent <= 0) {
            return;
        }
        data.remove_prefix(static_cast<std::size_t>(sent));
    }
}

} // namespace

TestHttpServer::TestHttpServer(Handler onRequest) : handler(std::move(onRequest)) {
    listener = boundLoopbackSocket();
    ::listen(listener, 16);
    port = portOf(listener);
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) {
        throw std::runtime_error("cannot create a pipe");
    }
    wakeRead = pipeEnds[0];
    wakeWrite = pipeEnds[1];
    // Started last, because serve() uses the listener and the pipe at once.
    thread = std::thread([this] { serve(); });
}

TestHttpServer::~TestHttpServer() {
    char stop = 1;
    [[maybe_unused]] auto written = ::write(wakeWrite, &stop, 1);
    // Join before closing: until then the thread polls these descriptors and may append to
    // silentClients, which has no lock.
    thread.join();
    for (int client : silentClients) {
        ::close(client);
    }
    ::close(listener);
    ::close(wakeRead);
    ::close(wakeWrite);
}

std::string TestHttpServer::url(std::string_view target) const {
    return "http://127.0.0.1:" + std::to_string(port) + std::string(target);
}

std::vector<ReceivedRequest> TestHttpServer::received() const {
    std::lock_guard lock(mutex);
    return requests;
}

int TestHttpServer::closedPort() {
    int fd = boundLoopbackSocket();
    int unused = portOf(fd);
    ::close(fd);
    return unused;
}

void TestHttpServer::serve() {
    while (true) {
        pollfd watched[2] = {{listener, POLLIN, 0}, {wakeRead, POLLIN, 0}};
        if (::poll(watched, 2, -1) < 0 || (watched[1].revents & POLLIN) != 0) {
            return;
        }
        int client = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client >= 0) {
            handle(client);
        }
    }
}

void TestHttpServer::handle(int client) {
    auto request = readRequest(client);
    if (!request) {
        ::close(client);
        return;
    }
    {
        // Recorded before the reply goes out, so a client that has its answer finds its request in
        // received(). The lock ends before the handler runs, so a handler may call received()
        // itself.
        std::lock_guard lock(mutex);
        requests.push_back(*request);
    }
    auto reply = handler(*request);
    if (!reply.answer) {
        silentClients.push_back(client);
        return;
    }
    sendAll(client, responseText(reply));
    ::shutdown(client, SHUT_WR);
    ::close(client);
}

} // namespace engine::iotest

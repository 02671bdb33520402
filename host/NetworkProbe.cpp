/*
 * Works out which host and port a server address means, and tests whether a TCP connection to it
 * opens. The test resolves the host and tries its addresses in turn on a separate thread, stopping
 * at the first that connects. Nothing is sent over the connection, so success says only that
 * something accepts connections there.
 */
#include "host/NetworkProbe.h"

#include "net/ServerAddress.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

using net::parseServerAddress;

namespace orbtangle {
namespace {

// Frees the resolver's list on every way out of reachable; the pointer stays null when the lookup
// gave nothing.
struct AddressList {
    addrinfo* first = nullptr;
    ~AddressList() {
        if (first) {
            freeaddrinfo(first);
        }
    }
};

bool connectsWithin(const addrinfo& address, int limitMs) {
    const int fd =
        socket(address.ai_family, address.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, address.ai_protocol);
    if (fd < 0) {
        return false;
    }
    bool open = connect(fd, address.ai_addr, address.ai_addrlen) == 0;
    if (!open && errno == EINPROGRESS) {
        pollfd waiting{fd, POLLOUT, 0};
        int error = 0;
        socklen_t length = sizeof error;
        // A socket also turns writable when its connection fails, so SO_ERROR has to confirm the
        // success. A timeout makes poll return 0, which counts as closed.
        open = poll(&waiting, 1, limitMs) == 1 &&
               getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
    }
    close(fd);
    return open;
}

bool reachable(const ServerEndpoint& endpoint, std::chrono::milliseconds limit) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    AddressList addresses;
    const std::string port = std::to_string(endpoint.port);
    if (getaddrinfo(endpoint.host.c_str(), port.c_str(), &hints, &addresses.first) != 0) {
        return false;
    }
    for (const addrinfo* a = addresses.first; a; a = a->ai_next) {
        // The limit is given to each address afresh: two silent ones at 500 ms take about a
        // second, besides the name lookup.
        if (connectsWithin(*a, static_cast<int>(limit.count()))) {
            return true;
        }
    }
    return false;
}

} // namespace

std::optional<ServerEndpoint> serverEndpointOf(std::string_view baseAddress, int protocolPort) {
    const auto address = parseServerAddress(baseAddress);
    if (!address) {
        return std::nullopt;
    }
    if (!address->isOneOrigin()) {
        return ServerEndpoint{address->host, protocolPort};
    }
    const int schemePort = address->scheme == "https" ? 443 : 80;
    return ServerEndpoint{address->host, address->port.value_or(schemePort), address->scheme, address->path};
}

std::future<bool> probeServer(ServerEndpoint endpoint, std::chrono::milliseconds limit) {
    // The task owns its copy of the endpoint. The future waits for the task when destroyed, so
    // hold it until the answer is in.
    return std::async(std::launch::async,
                      [endpoint = std::move(endpoint), limit] { return reachable(endpoint, limit); });
}

} // namespace orbtangle

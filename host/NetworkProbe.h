#pragma once
#include <chrono>
#include <future>
#include <optional>
#include <string>
#include <string_view>

namespace orbtangle {

// Where the game server's GET routes (the ranking) are, and the address a reachability probe
// connects to.
struct ServerEndpoint {
    std::string host;
    int port = 0;
    std::string scheme = "http";
    std::string path = "/";
};

// The endpoint of a server base address: a one-origin address ("https://games.example/play/",
// "http://games.example:8080/") as written, its scheme's port when it names none; a plain http
// address at `protocolPort`. None when it is not an http or https address.
std::optional<ServerEndpoint> serverEndpointOf(std::string_view baseAddress, int protocolPort);

// Whether a TCP connection to the endpoint opens within the time limit. Runs on a thread of
// its own so that the frame loop only polls the answer.
std::future<bool> probeServer(ServerEndpoint endpoint, std::chrono::milliseconds limit);

} // namespace orbtangle

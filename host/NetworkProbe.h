#pragma once
#include <chrono>
#include <future>
#include <optional>
#include <string>
#include <string_view>

namespace orbtangle {

struct ServerEndpoint {
    std::string host;
    int port = 0;
};

// The host name of a server base address such as "http://games.example:80/api/" (any port in
// it is dropped: the game appends the protocol's own); none when it is not an http address.
std::optional<std::string> serverHostOf(std::string_view baseAddress);

// Whether a TCP connection to the endpoint opens within the time limit. Runs on a thread of
// its own so that the frame loop only polls the answer.
std::future<bool> probeServer(ServerEndpoint endpoint, std::chrono::milliseconds limit);

} // namespace orbtangle

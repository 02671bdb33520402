#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace net {

// A game server's base address, "http://games.example/" or "https://games.example:8617/play/".
struct ServerAddress {
    std::string scheme; // "http" or "https"
    std::string host;   // an IPv6 literal without its brackets
    std::optional<int> port;
    std::string path; // starts and ends with "/"

    // An https address, or one naming its port, is one origin: the exchanges and the ranking
    // all go to it as written, as a page behind a front server needs. A plain http address
    // keeps the protocol's port for each exchange.
    bool isOneOrigin() const { return scheme == "https" || port.has_value(); }
    // "scheme://host[:port]" with an IPv6 host in brackets.
    std::string origin() const;
};

// None for anything but an http or https address with a host.
std::optional<ServerAddress> parseServerAddress(std::string_view base);

} // namespace net

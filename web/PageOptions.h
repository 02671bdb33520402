#pragma once
#include "engine/core/Math.h"
#include "host/HostOptions.h"

#include <string>
#include <string_view>

namespace orbtangle {

// Behind the canvas and in the bars around the design area: the deep blue of the game's skies.
inline constexpr engine::Color PageColour{0.063f, 0.055f, 0.157f, 1};

struct PageOptions {
    HostOptions host;
    // Why the address's settings were refused (the game then starts with its own); empty if not.
    std::string error;
};

// The page's address is its command line: "?server=URL&files=URL&server-port=N&seed=N&no-ads".
// Other parameters are left to the page. Without a server the game sends every request to the
// origin that served the page ("https://games.example"), over its scheme: a front server there
// passes the game's paths to the game server. The user's folder is the browser's storage.
PageOptions pageOptions(std::string_view query, std::string_view origin);

} // namespace orbtangle

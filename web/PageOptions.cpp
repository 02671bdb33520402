#include "web/PageOptions.h"

#include "engine/web/WebStorage.h"
#include "net/ServerAddress.h"

#include <array>
#include <vector>

using net::parseServerAddress;
using net::ServerAddress;

namespace orbtangle {
namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    // No digit has this value, so callers can test for a sign.
    return -1;
}

// The parameters the game reads, each with its option; a flag takes no value.
struct Parameter {
    std::string_view name;
    std::string_view option;
    bool flag;
};
constexpr std::array<Parameter, 5> Parameters{{{"server", "--server", false},
                                               {"files", "--files", false},
                                               {"server-port", "--server-port", false},
                                               {"seed", "--seed", false},
                                               {"no-ads", "--no-ads", true}}};

// "%41+b" as "A b".
std::string decodedQueryText(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            // A percent sign without two hex digits after it falls through to the last branch and
            // is kept as it is: "5%" stays "5%".
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
                   hexValue(text[i + 2]) >= 0) {
            // For "%41" this is 4 * 16 + 1 = 65, the letter A.
            out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The page's origin as a one-origin server address: a plain "http://games.example" would mean
// the protocol's port for each exchange, so it names its port.
std::string asOneOrigin(std::string_view origin) {
    const auto address = parseServerAddress(origin);
    if (!address || address->isOneOrigin()) {
        return std::string(origin);
    }
    ServerAddress named = *address;
    named.port = 80;
    return named.origin() + named.path;
}

} // namespace

PageOptions pageOptions(std::string_view query, std::string_view origin) {
    if (query.starts_with('?')) {
        query.remove_prefix(1);
    }
    std::vector<std::string> words;
    bool serverGiven = false;
    while (!query.empty()) {
        const std::string_view pair = query.substr(0, query.find('&'));
        query.remove_prefix(std::min(query.size(), pair.size() + 1));
        const std::size_t equals = pair.find('=');
        const std::string name = decodedQueryText(pair.substr(0, equals));
        for (const Parameter& p : Parameters) {
            if (name != p.name) {
                continue;
            }
            words.emplace_back(p.option);
            if (!p.flag) {
                words.push_back(equals == std::string_view::npos ? ""
                                                                 : decodedQueryText(pair.substr(equals + 1)));
            }
            serverGiven = serverGiven || name == "server";
        }
    }
    if (!serverGiven && !origin.empty()) {
        words.insert(words.begin(), {"--server", asOneOrigin(origin)});
    }
    const std::vector<std::string_view> args(words.begin(), words.end());
    ParsedOptions parsed = parseOptions(args);
    PageOptions result;
    if (parsed.options) {
        result.host = std::move(*parsed.options);
    } else {
        result.error = "page address: " + parsed.error;
        if (!origin.empty()) {
            result.host.settings.server = asOneOrigin(origin);
        }
    }
    result.host.dataDir = engine::WebStorage::Folder;
    return result;
}

} // namespace orbtangle

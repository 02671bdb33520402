/*
 * Builds the server's settings from defaults, the environment's secret, JSON config files and the
 * command line. One table gives each option name a Setting, whose two functions store a value from
 * text or from JSON, so both sources share the same names. parseOptions first collects and checks
 * the argument names, then applies the config files, then the remaining arguments, and last fills
 * in the paths that depend on other settings. Problems travel back as text, where an empty string
 * means success, and the first one ends the parse.
 */
#include "server/ServerOptions.h"

#include "server/Form.h"

#include <boost/asio/ip/address.hpp>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>

namespace orbtangle::server {
namespace {

using nlohmann::json;

// The members the game reads from a configuration reply, with the JSON type it needs. The game
// reads most of them without a presence test, so each must be there with its type.
enum class Kind { Integer, Text, TextOrNull };
// Also the list of names an operator may set: checkConfiguration refuses a name that is not here.
// A member added here needs a value in defaultConfiguration too, or the reply lacks it unless a
// config file sets it.
const std::map<std::string, Kind>& replyMembers() {
    static const std::map<std::string, Kind> members{
        {"iosid", Kind::Text},          {"CongfigVersion", Kind::Integer}, {"updateVer", Kind::Integer},
        {"Submit_Cha", Kind::Integer},  {"InAdShow", Kind::Integer},       {"TuiRate", Kind::Integer},
        {"TuiIcon", Kind::Text},        {"TuiAppId", Kind::Text},          {"IAd_Show", Kind::Integer},
        {"IAd_Unit", Kind::TextOrNull}, {"FlowAppInfo", Kind::Text},       {"FlowTuiIcon", Kind::Text},
        {"FlowTuiAppleId", Kind::Text},
    };
    return members;
}

// Holds a value for each name in replyMembers, so a config file that sets only a few members still
// leaves a complete reply.
json defaultConfiguration() {
    return json{{"iosid", ""},         {"CongfigVersion", 1}, {"updateVer", 1},    {"Submit_Cha", 1},
                {"InAdShow", 0},       {"TuiRate", 0},        {"TuiIcon", ""},     {"TuiAppId", ""},
                {"IAd_Show", 1},       {"IAd_Unit", nullptr}, {"FlowAppInfo", ""}, {"FlowTuiIcon", ""},
                {"FlowTuiAppleId", ""}};
}

// An integer type alone is not enough: 3000000000 is a JSON integer but lies above INT32_MAX,
// 2147483647, and is refused. So is 1.0, which the JSON library holds as a floating-point number.
bool fitsInt32(const json& value) {
    return value.is_number_integer() && value.get<std::int64_t>() >= INT32_MIN &&
           value.get<std::int64_t>() <= INT32_MAX;
}

// Returns the first problem found, or an empty string. A member that is absent is no problem,
// because the table is merged over the defaults afterwards.
std::string checkConfiguration(const json& table) {
    for (const auto& [name, value] : table.items()) {
        const auto member = replyMembers().find(name);
        if (member == replyMembers().end()) {
            return "unknown configuration member \"" + name + "\"";
        }
        const bool fits = member->second == Kind::Integer ? fitsInt32(value)
                          : member->second == Kind::Text  ? value.is_string()
                                                          : value.is_string() || value.is_null();
        if (!fits) {
            return "configuration member \"" + name + "\" must be " +
                   (member->second == Kind::Integer ? "a 32-bit integer" : "a string");
        }
    }
    return {};
}

// Tries XDG_DATA_HOME, then HOME, and treats an empty variable like an unset one. The last resort
// is a relative path, so it depends on the folder the server was started in.
std::filesystem::path defaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return std::filesystem::path(xdg) / "orbtangle-server";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local/share/orbtangle-server";
    }
    return "orbtangle-server-data";
}

// One setting, read from the command line (text) or from the config file (JSON).
struct Setting {
    // Both functions return false for a value they refuse, and the caller writes the message with
    // the option's name. The field may already have been overwritten by then, so the options are
    // not to be used after a refusal.
    std::function<bool(ServerOptions&, const std::string&)> fromText;
    std::function<bool(ServerOptions&, const json&)> fromJson;
};

// The cast to T is not checked, so min and max must themselves fit in T.
template <class T> std::optional<T> whole(const std::string& text, std::int64_t min, std::int64_t max) {
    const auto value = decimalIn(text, min, max);
    return value ? std::optional(static_cast<T>(*value)) : std::nullopt;
}

// Accepts zero as well, which the rate limits need as their "off" value.
std::optional<double> positiveNumber(const std::string& text) {
    std::istringstream in(text);
    double value = 0;
    // The eof test demands that the number use up the whole text: "2.5" passes, while "5s" stops
    // before the "s" and is refused.
    if (!(in >> value) || !in.eof() || value < 0) {
        return std::nullopt;
    }
    return value;
}

Setting textSetting(std::string ServerOptions::*field) {
    // The comma operator stores the value first and then yields the result, here whether the text
    // was non-empty. The JSON form below accepts an empty string, which for "db" means SQLite in
    // the data folder.
    return {[field](ServerOptions& o, const std::string& v) { return o.*field = v, !v.empty(); },
            [field](ServerOptions& o, const json& v) {
                return v.is_string() && (o.*field = v.get<std::string>(), true);
            }};
}

// "127.0.0.1,::1": each an IP address, kept in the form a peer's address is written in.
std::optional<std::vector<std::string>> addressList(const std::string& text) {
    std::vector<std::string> addresses;
    std::istringstream in(text);
    // An empty text gives no words and so an empty list, which is valid and clears a default such
    // as the one of metrics-from. An empty word between two commas is not an address and fails the
    // whole list.
    for (std::string word; std::getline(in, word, ',');) {
        boost::system::error_code ec;
        const auto address = boost::asio::ip::make_address(word, ec);
        if (ec) {
            return std::nullopt;
        }
        // Writing the parsed address back gives one spelling for each: "0:0:0:0:0:0:0:1" is stored
        // as "::1", so a plain text comparison can match it.
        addresses.push_back(address.to_string());
    }
    return addresses;
}

// Takes a function that returns the field by reference, because trustedProxies sits inside the
// nested http member, where a single pointer to a member of ServerOptions cannot reach.
template <class Field> Setting addressesSetting(Field field) {
    const auto apply = [field](ServerOptions& o, const std::string& v) {
        auto addresses = addressList(v);
        // The list is assigned only once every address has parsed; a bad one leaves the previous
        // list in place.
        return addresses && (field(o) = std::move(*addresses), true);
    };
    return {apply, [apply](ServerOptions& o, const json& v) {
                return v.is_string() && apply(o, v.get<std::string>());
            }};
}

Setting pathSetting(std::filesystem::path ServerOptions::*field) {
    return {[field](ServerOptions& o, const std::string& v) { return o.*field = v, !v.empty(); },
            [field](ServerOptions& o, const json& v) {
                return v.is_string() && (o.*field = v.get<std::string>(), true);
            }};
}

// Both limits are inclusive and hold for text and JSON alike. The apply function runs only with a
// number inside them, so the narrowing casts in the settings table rely on these limits.
template <class Apply> Setting wholeSetting(std::int64_t min, std::int64_t max, Apply apply) {
    return {[=](ServerOptions& o, const std::string& v) {
                const auto n = whole<std::int64_t>(v, min, max);
                return n && (apply(o, *n), true);
            },
            [=](ServerOptions& o, const json& v) {
                // The type test comes first because get would throw on a string; a quoted "80" in
                // the config file is therefore refused, not converted.
                if (!v.is_number_integer() || v.get<std::int64_t>() < min || v.get<std::int64_t>() > max) {
                    return false;
                }
                apply(o, v.get<std::int64_t>());
                return true;
            }};
}

// For settings that may have a fraction. JSON integers and fractions both pass, and the only limit
// is that the number is not negative.
template <class Apply> Setting numberSetting(Apply apply) {
    return {[=](ServerOptions& o, const std::string& v) {
                const auto n = positiveNumber(v);
                return n && (apply(o, *n), true);
            },
            [=](ServerOptions& o, const json& v) {
                if (!v.is_number() || v.get<double>() < 0) {
                    return false;
                }
                apply(o, v.get<double>());
                return true;
            }};
}

// Only the two exact lower-case words are accepted. The JSON form unwraps its string and uses the
// same function, so the two cannot drift apart.
Setting syncSetting() {
    const auto apply = [](ServerOptions& o, const std::string& v) {
        if (v != "full" && v != "normal") {
            return false;
        }
        o.sqliteSync = v == "full" ? SqliteSync::Full : SqliteSync::Normal;
        return true;
    };
    return {apply, [apply](ServerOptions& o, const json& v) {
                return v.is_string() && apply(o, v.get<std::string>());
            }};
}

// The file holds the secret alone (a trailing line end is not part of it); only its name is
// ever written anywhere.
Setting secretFileSetting() {
    const auto apply = [](ServerOptions& o, const std::string& v) {
        std::ifstream in(v, std::ios::binary);
        if (!in) {
            return false;
        }
        // The extra parentheses around the first argument keep this from being read as a function
        // declaration.
        std::string secret((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        while (!secret.empty() && (secret.back() == '\n' || secret.back() == '\r')) {
            secret.pop_back();
        }
        // Measured after the line ends are gone: 15 characters and a newline make a 16-byte file,
        // but the secret is too short.
        if (secret.size() < MinSecretBytes) {
            return false;
        }
        // Reached only by a secret that is long enough; it replaces the one taken from the
        // environment.
        o.secret = std::move(secret);
        return true;
    };
    return {apply, [apply](ServerOptions& o, const json& v) {
                return v.is_string() && apply(o, v.get<std::string>());
            }};
}

// Options by name; the config file uses the same names without the dashes.
const std::map<std::string, Setting>& settings() {
    // Neither "config" nor "help" is listed, since parseOptions handles both itself; a config file
    // therefore cannot name another one. A new option needs an entry here and a line in usage.
    static const std::map<std::string, Setting> table{
        {"data-dir", pathSetting(&ServerOptions::dataDir)},
        {"bind", textSetting(&ServerOptions::bind)},
        {"port",
         wholeSetting(0, 65535,
                      [](ServerOptions& o, std::int64_t v) { o.port = static_cast<unsigned short>(v); })},
        {"db", textSetting(&ServerOptions::db)},
        {"files", pathSetting(&ServerOptions::files)},
        {"request-timeout",
         numberSetting([](ServerOptions& o, double v) { o.http.requestTimeoutSeconds = v; })},
        {"max-body", wholeSetting(64, 64 << 20,
                                  [](ServerOptions& o, std::int64_t v) {
                                      // The limits above keep this between 64 bytes and 64 << 20,
                                      // which is 67108864.
                                      o.http.maxBodyBytes = static_cast<std::size_t>(v);
                                  })},
        {"max-connections", wholeSetting(1, 1 << 20,
                                         [](ServerOptions& o, std::int64_t v) {
                                             o.http.maxConnections = static_cast<std::size_t>(v);
                                         })},
        {"max-connections-per-address", wholeSetting(1, 1 << 20,
                                                     [](ServerOptions& o, std::int64_t v) {
                                                         o.http.maxConnectionsPerAddress =
                                                             static_cast<std::size_t>(v);
                                                     })},
        {"trusted-proxies", addressesSetting([](ServerOptions& o) -> std::vector<std::string>& {
             return o.http.trustedProxies;
         })},
        {"metrics-from",
         addressesSetting([](ServerOptions& o) -> std::vector<std::string>& { return o.metricsFrom; })},
        {"ip-rate", numberSetting([](ServerOptions& o, double v) { o.perIp.perSecond = v; })},
        {"ip-burst", numberSetting([](ServerOptions& o, double v) { o.perIp.burst = v; })},
        {"device-rate", numberSetting([](ServerOptions& o, double v) { o.perDevice.perSecond = v; })},
        {"device-burst", numberSetting([](ServerOptions& o, double v) { o.perDevice.burst = v; })},
        {"sqlite-sync", syncSetting()},
        {"secret-file", secretFileSetting()},
        {"verify-threads",
         wholeSetting(1, 64,
                      [](ServerOptions& o, std::int64_t v) { o.verifyThreads = static_cast<int>(v); })},
        {"test-clock", pathSetting(&ServerOptions::testClock)},
        {"threads",
         wholeSetting(0, 256, [](ServerOptions& o, std::int64_t v) { o.threads = static_cast<int>(v); })},
        {"db-connections",
         wholeSetting(1, 256,
                      [](ServerOptions& o, std::int64_t v) { o.dbConnections = static_cast<int>(v); })},
    };
    return table;
}

// Returns the first problem, or an empty string. Members are stored as they are met, so after a
// problem the options may hold part of the file.
std::string readConfigFile(const std::filesystem::path& file, ServerOptions& options) {
    std::ifstream in(file);
    if (!in) {
        return "cannot read the config file " + file.string();
    }
    // The false turns exceptions off: broken JSON comes back as a discarded value, which the next
    // test catches.
    const json document = json::parse(in, nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        return "the config file " + file.string() + " is not a JSON object";
    }
    for (const auto& [name, value] : document.items()) {
        if (name == "configuration") {
            if (!value.is_object()) {
                return "\"configuration\" in " + file.string() + " must be an object";
            }
            if (std::string why = checkConfiguration(value); !why.empty()) {
                return why + " in " + file.string();
            }
            // Merges member by member, so names the file leaves out keep their earlier values. The
            // check above has to come first, since update would add unknown names as well.
            options.configuration.update(value);
            continue;
        }
        const auto setting = settings().find(name);
        if (setting == settings().end()) {
            return "unknown setting \"" + name + "\" in " + file.string();
        }
        if (!setting->second.fromJson(options, value)) {
            return "bad value for \"" + name + "\" in " + file.string();
        }
    }
    return {};
}

} // namespace

// The defaults quoted here are written by hand and must follow those in ServerOptions. A closing
// parenthesis directly before a double quote would end the raw string early.
std::string usage() {
    return R"(usage: orbtangle-server [--data-dir DIR] [--port N] [--db URL] [--files DIR] [--config FILE] [options]
  --data-dir DIR        where the SQLite database lives (default $XDG_DATA_HOME/orbtangle-server)
  --port N              serve everything on port N (0: a free port); default: ports 7538-7541
  --bind ADDRESS        address to listen on (default 127.0.0.1)
  --db URL              postgresql://user@host:port/db, or sqlite:FILE (default: DIR/orbtangle.sqlite3)
  --files DIR           folder served under /files/ (default: DIR/files)
  --config FILE         a JSON file with any of these settings (names without the dashes) and
                        "configuration": the members of the game's configuration reply
  --request-timeout S   seconds a request may take to arrive (default 10)
  --max-body BYTES      largest request body (default 40960)
  --max-connections N   open connections at most (default 1024)
  --max-connections-per-address N    open connections from one client address (default 128)
  --trusted-proxies A,B  front servers whose X-Real-IP header names the client (default: none)
  --metrics-from A,B    clients that may read /metrics (default 127.0.0.1,::1)
  --ip-rate R, --ip-burst B          requests per second per client address (default 50, 200; 0: off)
  --device-rate R, --device-burst B  exchanges per second per device (default 2, 20; 0: off)
  --sqlite-sync full|normal  full (default): a reply waits until its write is on the disk;
                        normal: until the system has it (survives a server crash, not a power cut)
  --threads N           network threads (default: one per core, at most 4)
  --db-connections N    PostgreSQL connections (default 4; SQLite always uses one writer)
  --secret-file FILE    the secret that signs seed tokens and makes the day's seed (at least 16
                        bytes; or the environment's ORBTANGLE_SECRET). Every process of one game
                        needs the same one; without it each draws its own and warns
  --verify-threads N    threads that play ranked games' replays again (default 2)
  --test-clock FILE     tests only: the server's clock is the unix time written in FILE
)";
}

// The caller must look at help and error before using the options, because an early return leaves
// them half filled.
OptionsResult parseOptions(const std::vector<std::string>& args) {
    OptionsResult result;
    ServerOptions& options = result.options;
    options.configuration = defaultConfiguration();
    // An empty variable counts as unset. A short one is an error at once, before the arguments are
    // read, even if they name a secret file.
    if (const char* secret = std::getenv(SecretVariable); secret && *secret) {
        if (std::strlen(secret) < MinSecretBytes) {
            result.error = std::string(SecretVariable) + " must hold at least " +
                           std::to_string(MinSecretBytes) + " bytes";
            return result;
        }
        options.secret = secret;
    }

    // The config file comes first, whatever its place, so that the command line wins.
    std::vector<std::pair<std::string, std::string>> given;
    // This pass only checks names and pairs them with their values; nothing is stored in the
    // options yet.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            result.help = true;
            return result;
        }
        // rfind with position 0 is a prefix test. It must come first, since substr(2) throws on an
        // argument shorter than two characters.
        if (arg.rfind("--", 0) != 0 || (!settings().contains(arg.substr(2)) && arg != "--config")) {
            result.error = "unknown option " + arg;
            return result;
        }
        if (i + 1 >= args.size()) {
            result.error = arg + " needs a value";
            return result;
        }
        // The increment steps over the value, so "--port 7000" becomes the pair "port" and "7000".
        // The value is taken as it is, even when it begins with dashes.
        given.emplace_back(arg.substr(2), args[++i]);
    }
    // Several config files are applied in the order given, so a later one overrides an earlier
    // one.
    for (const auto& [name, value] : given) {
        if (name == "config") {
            if (std::string why = readConfigFile(value, options); !why.empty()) {
                result.error = why;
                return result;
            }
        }
    }
    for (const auto& [name, value] : given) {
        // Lookup with at cannot fail, because the first pass let only known names through. When an
        // option is repeated, the last value stays.
        if (name != "config" && !settings().at(name).fromText(options, value)) {
            result.error = "bad value for --" + name + ": " + value;
            return result;
        }
    }
    if (options.dataDir.empty()) {
        options.dataDir = defaultDataDir();
    }
    // Has to wait until dataDir is final: with "--data-dir /srv/game" alone, the folder becomes
    // /srv/game/files.
    if (options.files.empty()) {
        options.files = options.dataDir / "files";
    }
    // Only the scheme is tested here, not the rest of the URL. An empty value passes and selects
    // SQLite in the data folder.
    if (!options.db.empty() && options.db.rfind("postgresql://", 0) != 0 &&
        options.db.rfind("postgres://", 0) != 0 && options.db.rfind("sqlite:", 0) != 0) {
        result.error = "--db must start with postgresql:// or sqlite:";
    }
    return result;
}

} // namespace orbtangle::server

#include "host/HostOptions.h"

#include <charconv>
#include <functional>
#include <map>

namespace orbtangle {
namespace {

template <class Number> std::optional<Number> wholeNumber(std::string_view text) {
    Number value{};
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc{} || stop != end || text.empty()) {
        return std::nullopt;
    }
    return value;
}

template <class Number> std::optional<Number> positive(std::string_view text) {
    auto value = wholeNumber<Number>(text);
    return value && *value > 0 ? value : std::nullopt;
}

// Each option that takes a value stores it; false when the value is not acceptable.
using ValueSetter = std::function<bool(HostOptions&, std::string_view)>;

const std::map<std::string_view, ValueSetter>& valueOptions() {
    static const std::map<std::string_view, ValueSetter> table{
        {"--frames",
         [](HostOptions& o, std::string_view v) { return bool(o.frames = positive<long long>(v)); }},
        {"--fps",
         [](HostOptions& o, std::string_view v) {
             auto fps = positive<int>(v);
             o.fps = fps.value_or(0);
             return fps.has_value();
         }},
        {"--seed",
         [](HostOptions& o, std::string_view v) { return bool(o.seed = wholeNumber<std::uint64_t>(v)); }},
        {"--screenshot",
         [](HostOptions& o, std::string_view v) {
             o.screenshot = std::filesystem::path(v);
             return !v.empty();
         }},
        {"--data-dir",
         [](HostOptions& o, std::string_view v) {
             o.dataDir = std::filesystem::path(v);
             return !v.empty();
         }},
        {"--server",
         [](HostOptions& o, std::string_view v) {
             o.settings.server = std::string(v);
             return !v.empty();
         }},
        {"--files",
         [](HostOptions& o, std::string_view v) {
             o.settings.files = std::string(v);
             return !v.empty();
         }},
        {"--server-port",
         [](HostOptions& o, std::string_view v) {
             auto port = positive<int>(v);
             o.settings.serverPort = port && *port <= 65535 ? port : std::nullopt;
             return o.settings.serverPort.has_value();
         }},
        {"--review-sheet",
         [](HostOptions& o, std::string_view v) {
             o.reviewSheet = std::filesystem::path(v);
             return !v.empty();
         }},
    };
    return table;
}

const std::map<std::string_view, bool HostOptions::*>& switchOptions() {
    static const std::map<std::string_view, bool HostOptions::*> table{
        {"--help", &HostOptions::help},   {"--headless", &HostOptions::headless},
        {"--drive", &HostOptions::drive}, {"--autoplay", &HostOptions::autoplay},
        {"--demo", &HostOptions::demo},
    };
    return table;
}

ParsedOptions refuse(std::string message) {
    return {std::nullopt, "orbtangle: " + message + " (try --help)"};
}

} // namespace

const char* const UsageText = R"(usage: orbtangle [options]
  --headless          run without a window, on the virtual clock (needs --frames,
                      --drive, --autoplay or --review-sheet)
  --frames N          stop after N frames
  --screenshot PATH   write a PNG of the last frame (needs --frames)
  --seed N            seed the random generator
  --fps N             frames per second of the headless clock (default 60)
  --data-dir DIR      keep preferences, cache and log in DIR
  --server URL        game server address
  --server-port N     reach every port of the game server at port N (a local test server)
  --files URL         file service address
  --drive             with --headless: JSON commands on standard input, one answer a line
  --autoplay          a bot plays until the game ends (or --frames runs out)
  --review-sheet DIR  draw every page and window into PNG files in DIR, then exit
  --no-ads            leave the advert places empty
  --demo              the engine's drawing demonstration instead of the game
  --help              show this text
)";

ParsedOptions parseOptions(std::span<const std::string_view> args) {
    HostOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (auto flag = switchOptions().find(arg); flag != switchOptions().end()) {
            options.*(flag->second) = true;
        } else if (arg == "--no-ads") {
            options.adverts = false;
        } else if (auto it = valueOptions().find(arg); it != valueOptions().end()) {
            if (i + 1 >= args.size()) {
                return refuse(std::string(arg) + " needs a value");
            }
            const std::string_view value = args[++i];
            if (!it->second(options, value)) {
                return refuse("bad value for " + std::string(arg) + ": '" + std::string(value) + "'");
            }
        } else {
            return refuse("unknown option '" + std::string(arg) + "'");
        }
    }
    if (options.help) {
        return {options, {}};
    }
    if (options.drive && !options.headless) {
        return refuse("--drive needs --headless");
    }
    if (options.drive && (options.autoplay || options.reviewSheet)) {
        return refuse("--drive takes its commands from standard input alone");
    }
    // These runs end by themselves: the driver quits, the bot's game ends, the sheet is done.
    const bool endsByItself = options.drive || options.autoplay || options.reviewSheet;
    if (!options.frames && !endsByItself) {
        if (options.headless) {
            return refuse("--headless needs --frames N");
        }
        if (options.screenshot) {
            return refuse("--screenshot needs --frames N");
        }
    }
    return {options, {}};
}

} // namespace orbtangle

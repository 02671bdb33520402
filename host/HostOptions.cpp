/*
 * Turns the command line into a HostOptions, or into one line saying why it was refused.
 * parseOptions() looks each argument up in the table of switches and then in the table of options
 * with a value, whose setters check and store in one step. Rules about combinations are tested
 * only after the last argument, so the order of options does not matter. The first bad argument
 * ends the parse, and the options filled so far are dropped.
 */
#include "host/HostOptions.h"

#include "engine/io/Files.h"
#include "game/rules/Replay.h"
#include "host/WatchedReplay.h"

#include <charconv>
#include <functional>
#include <map>

namespace orbtangle {
namespace {

// The whole text has to be one decimal number in the type's range. "12x" is refused because
// parsing stops before the end, "+5" and " 5" because from_chars takes neither a plus sign nor
// leading space, and "-1" for an unsigned type such as the seed's.
template <class Number> std::optional<Number> wholeNumber(std::string_view text) {
    Number value{};
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc{} || stop != end || text.empty()) {
        return std::nullopt;
    }
    return value;
}

// Zero is refused along with the negatives, so "--frames 0" is a bad value and not a run without
// frames.
template <class Number> std::optional<Number> positive(std::string_view text) {
    auto value = wholeNumber<Number>(text);
    return value && *value > 0 ? value : std::nullopt;
}

// Each option that takes a value stores it; false when the value is not acceptable.
using ValueSetter = std::function<bool(HostOptions&, std::string_view)>;

// Built on the first call and kept. The keys are views of string literals, which live as long as
// the program, so no key can dangle.
const std::map<std::string_view, ValueSetter>& valueOptions() {
    static const std::map<std::string_view, ValueSetter> table{
        {"--frames",
         [](HostOptions& o, std::string_view v) { return bool(o.frames = positive<long long>(v)); }},
        {"--fps",
         [](HostOptions& o, std::string_view v) {
             auto fps = positive<int>(v);
             // fps is a plain int and cannot be empty, so a bad value leaves 0 in it. That 0 never
             // gets out, because the false returned next makes parseOptions() drop the options.
             o.fps = fps.value_or(0);
             return fps.has_value();
         }},
        {"--seed",
         [](HostOptions& o, std::string_view v) { return bool(o.seed = wholeNumber<std::uint64_t>(v)); }},
        {"--screenshot",
         [](HostOptions& o, std::string_view v) {
             // Stored before it is checked, as in the other text options: when the setter answers
             // false, the half-filled options are thrown away.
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
             // Accepts 1 to 65535. 65536 parses as a number but is turned into no port, and so
             // into a refusal.
             o.settings.serverPort = port && *port <= 65535 ? port : std::nullopt;
             return o.settings.serverPort.has_value();
         }},
        {"--replay",
         [](HostOptions& o, std::string_view v) {
             // The file is read and decoded while the command line is parsed, so one that cannot
             // be read or holds no usable game is reported as a bad value before anything starts.
             auto bytes = engine::Files::readText(std::filesystem::path(v), game::rules::MaxReplayBytes);
             o.watch = bytes ? watchedGame(std::move(*bytes), "") : std::nullopt;
             return o.watch.has_value();
         }},
        {"--review-sheet",
         [](HostOptions& o, std::string_view v) {
             o.reviewSheet = std::filesystem::path(v);
             return !v.empty();
         }},
    };
    return table;
}

// Each name leads to the member it sets, so parseOptions() needs no code per switch and two
// spellings can share a flag, as --help and -h do.
const std::map<std::string_view, bool HostOptions::*>& switchOptions() {
    static const std::map<std::string_view, bool HostOptions::*> table{
        {"--help", &HostOptions::help},         {"-h", &HostOptions::help},
        {"--version", &HostOptions::version},   {"--verbose", &HostOptions::verbose},
        {"--headless", &HostOptions::headless}, {"--drive", &HostOptions::drive},
        {"--autoplay", &HostOptions::autoplay}, {"--demo", &HostOptions::demo},
        {"--ads", &HostOptions::adverts},
    };
    return table;
}

// The empty first member is what marks a refusal; the text alone does not.
ParsedOptions refuse(std::string message) {
    return {std::nullopt, "orbtangle: " + message + " (try --help)"};
}

} // namespace

// A raw string, so its line breaks and indents are printed as they stand. It is not made from the
// tables above: an option added there has to be described here by hand.
const char* const UsageText = R"(usage: orbtangle [options]
Orbtangle: drag a row or a column of the 7 x 7 board; it rolls round at the edges. A roll that
makes a group of four or more touching bubbles of one colour is kept and the group bursts;
bombs blast their 3 x 3 neighbourhood. Fill the meter to the level's target before the
90-second clock runs out.
Keys: Escape or P pause and resume, Enter or Space the window's main button, M sound on and
off, F11 or Alt+Enter full screen. Data: $XDG_DATA_HOME/orbtangle (~/.local/share/orbtangle).

  --seed N            deal from this seed (the log names every run's seed)
  --data-dir DIR      keep preferences, cache and log in DIR
  --replay FILE       start by watching the game in FILE (a replay in the binary format)
  --server URL        game server address: https://... or one with a port takes every request
                      as written (a server behind a front server); plain http://HOST the
                      protocol's port for each (SSL_CERT_FILE names a private authority)
  --server-port N     reach every port of a plain http server at port N (a local test server)
  --files URL         file service address
  --ads               show advert placeholders where the game asks for adverts
  --verbose           trace host calls and adverts in the log
  --demo              the engine's drawing demonstration instead of the game
  --headless          run without a window, on the virtual clock; with --frames N, --drive,
                      --autoplay or --review-sheet DIR
  --frames N          stop after N frames
  --screenshot PATH   write a PNG of the last frame (needs --frames)
  --fps N             frames per second of the headless clock (default 60)
  --drive             with --headless: JSON commands on standard input, one answer a line
  --autoplay          a bot plays until the game ends (or --frames runs out)
  --review-sheet DIR  draw every page and window into PNG files in DIR, then exit
  -h, --help          show this text
  --version           show the version
)";

// Joined by the compiler, so ORBTANGLE_VERSION has to be defined as a string literal.
const char* const VersionText = "orbtangle " ORBTANGLE_VERSION;

ParsedOptions parseOptions(std::span<const std::string_view> args) {
    HostOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // Names match exactly, so "--frames=5" is an unknown option; a value is always an argument
        // of its own.
        if (auto flag = switchOptions().find(arg); flag != switchOptions().end()) {
            options.*(flag->second) = true;
        } else if (auto it = valueOptions().find(arg); it != valueOptions().end()) {
            if (i + 1 >= args.size()) {
                return refuse(std::string(arg) + " needs a value");
            }
            // Takes the next argument whatever it looks like and steps over it. "--seed --drive"
            // is therefore a bad seed, and "--data-dir --drive" names a folder called "--drive".
            // When an option is repeated, the last value stays.
            const std::string_view value = args[++i];
            if (!it->second(options, value)) {
                return refuse("bad value for " + std::string(arg) + ": '" + std::string(value) + "'");
            }
        } else {
            return refuse("unknown option '" + std::string(arg) + "'");
        }
    }
    // Comes before the combination rules, so "--drive --help" still shows the help. An unknown
    // option next to --help is refused all the same, since the loop has already met it.
    if (options.help || options.version) {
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
    // A window without --frames passes, as the player ends that run. A headless run needs some
    // end, and a screenshot of the last frame needs a last frame: "--headless --frames 100" is
    // enough for both.
    if (!options.frames && !endsByItself) {
        if (options.headless) {
            return refuse("--headless needs --frames N, or one of --drive, --autoplay, --review-sheet DIR");
        }
        if (options.screenshot) {
            return refuse("--screenshot needs --frames N");
        }
    }
    return {options, {}};
}

} // namespace orbtangle

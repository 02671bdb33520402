#pragma once
#include "data/RankedGames.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace orbtangle {

// Settings the host hands to the game: where its servers are. Empty means the game's own.
struct HostSettings {
    std::string server;
    std::string files;
    // Serves every port of the game server's protocol from this one (a local test server).
    std::optional<int> serverPort;
};

struct HostOptions {
    bool headless = false;
    bool help = false;
    bool version = false;
    // Traces (host calls, adverts, dialogs) in the log as well as warnings and errors.
    bool verbose = false;
    // JSON commands on standard input, one answer each on standard output (headless only).
    bool drive = false;
    // A bot plays until the game ends or the frames run out.
    bool autoplay = false;
    // The engine's drawing demonstration instead of the game.
    bool demo = false;
    // Advert placeholders where the game asks for adverts, for checking the layout; off leaves
    // those places empty, as a desktop game should.
    bool adverts = false;
    // Every page and window drawn into one PNG each in this folder, then exit.
    std::optional<std::filesystem::path> reviewSheet;
    std::optional<long long> frames;
    std::optional<std::filesystem::path> screenshot;
    std::optional<std::uint64_t> seed;
    // Headless frames per second of the virtual clock; a window follows the display.
    int fps = 60;
    std::optional<std::filesystem::path> dataDir;
    HostSettings settings;
    // --replay FILE: the game starts by watching this replay.
    std::optional<data::NextGame> watch;
};

struct ParsedOptions {
    std::optional<HostOptions> options;
    // One line for standard error when the command line is refused.
    std::string error;
};

// The arguments after the program name.
ParsedOptions parseOptions(std::span<const std::string_view> args);

extern const char* const UsageText;
// "orbtangle 0.1.0".
extern const char* const VersionText;

} // namespace orbtangle

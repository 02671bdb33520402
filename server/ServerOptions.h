#pragma once
#include "server/Database.h"
#include "server/HttpServer.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace orbtangle::server {

// A token bucket's size: `perSecond` requests on average, bursts of up to `burst`. 0 turns the
// limit off.
struct RateLimit {
    double perSecond = 0;
    double burst = 0;
};

struct ServerOptions {
    std::filesystem::path dataDir;
    std::string bind = "127.0.0.1";
    // One port for everything; without it the protocol's four ports.
    std::optional<unsigned short> port;
    // "postgresql://..." or "sqlite:PATH"; empty keeps SQLite in the data folder.
    std::string db;
    std::filesystem::path files;
    SqliteSync sqliteSync = SqliteSync::Full;
    HttpLimits http;
    RateLimit perIp{50, 200};
    RateLimit perDevice{2, 20};
    int threads = 0; // 0: one per core, at most four
    int dbConnections = 4;
    std::size_t maxBatch = 256;
    // Signs seed tokens and derives the day's seed: from --secret-file, "secret-file" or
    // ORBTANGLE_SECRET, never from the repository. Empty: the server draws one for its process.
    std::string secret;
    // Threads that play submitted replays again, apart from the network's.
    int verifyThreads = 2;
    // Tests only: the server's clock read from this file (unix seconds).
    std::filesystem::path testClock;
    // Clients that may read GET /metrics (behind a trusted proxy, the client it names).
    std::vector<std::string> metricsFrom{"127.0.0.1", "::1"};
    // The configuration reply: every member the game reads, with the operator's values.
    nlohmann::json configuration;
};

struct OptionsResult {
    ServerOptions options;
    std::string error; // empty when the options hold
    bool help = false;
};

// The command line, over the settings of the --config file, over ORBTANGLE_SECRET, over the
// defaults.
OptionsResult parseOptions(const std::vector<std::string>& args);
std::string usage();

// The protocol's ports, in the order of the listeners.
constexpr unsigned short ProgressPort = 7538;
constexpr unsigned short ConfigPort = 7539;
constexpr unsigned short StatisticsPort = 7540;
constexpr unsigned short FilesPort = 7541;

// Shorter secrets are refused: a guessable key would let anyone sign their own seeds.
constexpr std::size_t MinSecretBytes = 16;
constexpr const char* SecretVariable = "ORBTANGLE_SECRET";

} // namespace orbtangle::server

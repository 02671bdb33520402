#pragma once
#include "server/Exchanges.h"
#include "server/FileService.h"
#include "server/HttpServer.h"
#include "server/Metrics.h"
#include "server/RateLimiter.h"
#include "server/SeedTokens.h"
#include "server/ServerClock.h"
#include "server/ServerOptions.h"
#include "server/StoreWorkers.h"
#include "server/VerifyPool.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace orbtangle::server {

// What a listening port serves. Every port answers the GET routes (health, leaderboard,
// statistics, files); each protocol port takes only its own exchanges, and Everything takes all.
enum class Listener : int { Everything, Progress, Config, Statistics, Files };

// The game server's routes over the HTTP layer: the exchanges (the design's four, seeds and
// ranked games), the file service, the leaderboard (JSON and a page), replays, the statistics
// and the health check.
class GameService {
  public:
    GameService(const ServerOptions& options, StoreWorkers& store, Metrics& metrics);

    void handle(IncomingRequest&& request, Respond respond);

    // The JSON error reply for a request the HTTP layer refused.
    static Reply refusal(unsigned status, const std::string& why);
    // Every reply lets a page from any origin read it: the game runs in browsers too.
    static std::vector<Header> corsHeaders();

  private:
    using Clock = std::chrono::steady_clock;
    // `respond` that counts the answer under `route`, timed from `start`.
    Respond counted(std::string route, Clock::time_point start, Respond respond);
    void get(const IncomingRequest& request, Clock::time_point start, Respond respond);
    void exchange(const IncomingRequest& request, Clock::time_point start, Respond respond);
    void runExchange(Exchange exchange, Respond respond);
    void issueSeed(const SeedRequest& request, Respond respond);
    void issueDailySeed(const SeedRequest& request, std::int64_t now, Respond respond);
    // The checks run in the reply's order: the token, whether its game came before, then the
    // replay played again off the network threads, then the store.
    void rankGame(RankedSubmission game, Respond respond);
    void verifyGame(std::shared_ptr<const RankedSubmission> game, std::shared_ptr<const SeedToken> token,
                    std::int64_t now, Respond respond);
    void storeVerifiedGame(const RankedSubmission& game, const SeedToken& token, std::int64_t now,
                           Respond respond);
    void leaderboard(std::string_view query, bool asPage, Respond respond);
    void replay(std::string_view query, Respond respond);
    void statistics(std::string_view query, Respond respond);
    void health(Respond respond);
    void metricsPage(const std::string& client, Respond respond);
    // Runs `work` on the store and replies with what `reply` makes of it once it is durable;
    // `row` names the row it writes, if any.
    template <class Result, class Work, class MakeReply>
    void viaStore(Work work, MakeReply reply, Respond respond, std::string row = {});
    // The same for work that only reads, on the store's readers: it never waits for writes.
    template <class Result, class Work, class MakeReply>
    void viaReaders(Work work, MakeReply reply, Respond respond);

    nlohmann::json configuration;
    FileService files;
    StoreWorkers& store;
    RateLimiter perIp;
    RateLimiter perDevice;
    Metrics& metrics;
    std::vector<std::string> metricsFrom;
    TokenSigner signer;
    ServerClock clock;
    // Last: its tasks reach everything above, and it finishes them before they go.
    VerifyPool verifier;
};

// The page: a plain table of the ranking, names escaped; `day` names a day's board.
std::string leaderboardPage(const std::vector<RankedEntry>& entries, std::int64_t appId,
                            const std::string& day = {});

} // namespace orbtangle::server

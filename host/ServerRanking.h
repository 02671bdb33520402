#pragma once
#include "engine/io/Http.h"
#include "host/LeaderboardSource.h"
#include "host/NetworkProbe.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orbtangle {

// The leaderboard's address on the game server, over the endpoint's scheme and below its path:
// every port of the server answers /leaderboard. The
// phone id asks for the player's own row, a best above 0 for the rank it would have.
// With a `day` ("YYYY-MM-DD"), that day's board of the daily challenge.
std::string rankingUrl(const ServerEndpoint& server, int appId, const std::string& phoneId, int limit,
                       long long best, const std::string& day = {});
// Where the server serves the replay of that id.
std::string replayUrl(const ServerEndpoint& server, const std::string& id);
// The UTC day of a time, as the daily boards name their days.
std::string utcDay(std::chrono::system_clock::time_point when);
// A /leaderboard answer: its rows, the rank of the best asked about, and the player's streak.
struct RankingAnswer {
    std::vector<LeaderboardEntry> rows;
    std::optional<long long> bestRank;
    std::optional<long long> streak;
};
// None when the text is not such an answer.
std::optional<RankingAnswer> parseRanking(std::string_view body);
// The game server's ranking as the leaderboard overlay's source, with the player's own row
// (withOwnRow) holding this device's best: each opening, and each upload the server
// acknowledges while it is open, asks the server again. The rows of the last answer
// stay until the next is in; without a usable answer it has nothing to say, and the overlay shows
// the local list.
class ServerLeaderboard : public LeaderboardSource {
  public:
    static constexpr int Rows = 10;

    // `server` is asked at each refresh, as the game may have been given a new address, and so
    // is `localBest`, the best this device holds, which the server may not have yet.
    // With `day`, the board of the day it names at each refresh, which no local best joins.
    ServerLeaderboard(std::function<ServerEndpoint()> server, engine::HttpOptions limits,
                      std::function<long long()> localBest, std::function<std::string()> day = {});

    void refresh() override;
    std::optional<std::vector<LeaderboardEntry>> entries() const override;
    std::string replayAddress(const std::string& id) const override;
    std::optional<long long> streak() const override;
    // No request is under way: the rows are in, or there will be none this time.
    bool settled() const;

  private:
    std::function<ServerEndpoint()> server;
    engine::HttpOptions limits;
    std::function<long long()> localBest;
    std::function<std::string()> day;
    long long askedBest = 0;
    mutable std::shared_ptr<engine::HttpRequest> request;
    mutable std::optional<RankingAnswer> answer;
};

} // namespace orbtangle

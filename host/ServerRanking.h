#pragma once
#include "engine/io/Http.h"
#include "host/LeaderboardSource.h"
#include "host/NetworkProbe.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orbtangle {

// The leaderboard's address on the game server: every port of it answers /leaderboard. The
// phone id asks for the player's own row.
std::string rankingUrl(const ServerEndpoint& server, int appId, const std::string& phoneId, int limit);
// The rows of a /leaderboard answer; none when the text is not one.
std::optional<std::vector<LeaderboardEntry>> parseRanking(std::string_view body);
// The game server's ranking as the leaderboard overlay's source: each opening, and each upload
// the server acknowledges while it is open, asks the server again. The rows of the last answer
// stay until the next is in; without a usable answer it has nothing to say, and the overlay shows
// the local list.
class ServerLeaderboard : public LeaderboardSource {
  public:
    static constexpr int Rows = 10;

    // `server` is asked at each refresh, as the game may have been given a new address.
    ServerLeaderboard(std::function<ServerEndpoint()> server, engine::HttpOptions limits);

    void refresh() override;
    std::optional<std::vector<LeaderboardEntry>> entries() const override;
    // No request is under way: the rows are in, or there will be none this time.
    bool settled() const;

  private:
    std::function<ServerEndpoint()> server;
    engine::HttpOptions limits;
    mutable std::shared_ptr<engine::HttpRequest> request;
    mutable std::optional<std::vector<LeaderboardEntry>> answer;
};

} // namespace orbtangle

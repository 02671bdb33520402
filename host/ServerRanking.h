#pragma once
#include "host/NetworkProbe.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orbtangle {

// One row of the game server's leaderboard; `you` marks this device's own row.
struct RankingRow {
    long long rank = 0;
    std::string name;
    long long score = 0;
    bool you = false;
    bool operator==(const RankingRow&) const = default;
};

// The leaderboard's address on the game server: every port of it answers /leaderboard. The
// phone id asks for the player's own row.
std::string rankingUrl(const ServerEndpoint& server, int appId, const std::string& phoneId, int limit);
// The rows of a /leaderboard answer; none when the text is not one.
std::optional<std::vector<RankingRow>> parseRanking(std::string_view body);
// One line a row, the player's own marked.
std::string rankingText(const std::vector<RankingRow>& rows);

} // namespace orbtangle

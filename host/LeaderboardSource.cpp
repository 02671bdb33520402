/*
 * Turns the desktop's own list of scores into leaderboard rows, ranked by their position in it.
 */
#include "host/LeaderboardSource.h"

namespace orbtangle {

std::optional<std::vector<LeaderboardEntry>> LocalLeaderboard::entries() const {
    std::vector<LeaderboardEntry> rows;
    for (const int score : scores) {
        rows.push_back({static_cast<int>(rows.size()) + 1, PlayerName, score, true});
    }
    return rows;
}

} // namespace orbtangle

/*
 * Builds leaderboard rows, either from the scores kept on this desktop or from a ranking handed
 * in. The local list numbers its scores in the order given, so they must come best first. The
 * merge takes the player's row out of the ranking, renews it when the local best beats it, puts it
 * back by score and cuts the list to length.
 */
#include "host/LeaderboardSource.h"

#include "data/GameData.h"

#include <algorithm>

using data::GameData;

namespace orbtangle {

std::optional<std::vector<LeaderboardEntry>> LocalLeaderboard::entries() const {
    const std::string& chosen = GameData::getInstance().Phone_Name;
    std::vector<LeaderboardEntry> rows;
    for (const int score : scores) {
        rows.push_back(
            {static_cast<int>(rows.size()) + 1, chosen.empty() ? PlayerName : chosen, score, true});
    }
    return rows;
}

std::vector<LeaderboardEntry> withOwnRow(const std::vector<LeaderboardEntry>& ranking, long long localBest,
                                         std::optional<long long> localRank, const std::string& name,
                                         std::size_t shown) {
    std::vector<LeaderboardEntry> others;
    std::optional<LeaderboardEntry> uploaded;
    for (const LeaderboardEntry& row : ranking) {
        if (!row.you) {
            others.push_back(row);
        } else if (!uploaded) {
            // Only the first own row is kept; later ones are dropped.
            uploaded = row;
        }
    }
    std::optional<LeaderboardEntry> own = uploaded;
    if (localBest > 0 && (!own || localBest > own->score)) {
        const auto ahead =
            std::count_if(others.begin(), others.end(), [&](const auto& o) { return o.score > localBest; });
        // With others at 500 and 300, an own row at 200 and a local best of 400, one score is
        // ahead: without a server rank the new row gets rank 2, and the 300 goes from rank 2 to 3.
        // Rows under 200 already had the player above them and keep their rank. The new row
        // carries no replay id.
        own = LeaderboardEntry{localRank.value_or(static_cast<long long>(ahead) + 1),
                               own ? own->name : LocalLeaderboard::PlayerName, localBest, true};
        // The players it passed stand one place lower.
        for (LeaderboardEntry& o : others) {
            if (o.score < localBest && (!uploaded || o.score >= uploaded->score)) {
                ++o.rank;
            }
        }
    }
    if (own && !name.empty()) {
        own->name = name;
    }
    std::vector<LeaderboardEntry> rows = others;
    if (own) {
        // Among equal scores the player's row comes first, as the rank is shared.
        const auto at =
            std::find_if(rows.begin(), rows.end(), [&](const auto& o) { return o.score <= own->score; });
        rows.insert(at, *own);
    }
    if (rows.size() > shown) {
        const auto ownAt = std::find_if(rows.begin(), rows.end(), [](const auto& r) { return r.you; });
        const bool ownBelow = ownAt != rows.end() && static_cast<std::size_t>(ownAt - rows.begin()) >= shown;
        // ownBelow is settled first because this cut removes the row it looks for. The result can
        // therefore hold shown + 1 rows.
        rows.resize(shown);
        if (ownBelow) {
            rows.push_back(*own);
        }
    }
    return rows;
}

} // namespace orbtangle

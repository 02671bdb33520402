#pragma once
#include <optional>
#include <string>
#include <vector>

namespace orbtangle {

// One row of the in-game leaderboard.
struct LeaderboardEntry {
    long long rank = 0;
    std::string name;
    long long score = 0;
    // The row is the player's own.
    bool you = false;
    // The id of the game's replay the server keeps; empty when there is none to watch.
    std::string replay{};
    bool operator==(const LeaderboardEntry&) const = default;
};

// Where the leaderboard overlay takes its rows from. The overlay asks its sources in order and
// shows the rows of the first that has any, asking again every frame, so a source that fetches
// (the game server's ranking) simply answers nullopt until its reply is in, and the rows change
// on screen when it arrives (host/ServerRanking.h: the game server's ranking). Sources are polled
// on the frame loop and must never block it.
class LeaderboardSource {
  public:
    virtual ~LeaderboardSource() = default;
    // The overlay has opened: a source that fetches starts a fresh request here.
    virtual void refresh() {}
    // The rows to show now, best first; nullopt while the source has nothing to say.
    virtual std::optional<std::vector<LeaderboardEntry>> entries() const = 0;
    // Where the replay of a row is fetched from; empty when the source keeps no replays.
    virtual std::string replayAddress(const std::string& /*id*/) const { return {}; }
    // The player's streak of days the board's answer gave.
    virtual std::optional<long long> streak() const { return std::nullopt; }
};

// The scores this desktop has been given, best first, each of them the player's own under the
// player's name: the overlay's rows until a server answers.
class LocalLeaderboard : public LeaderboardSource {
  public:
    explicit LocalLeaderboard(const std::vector<int>& bestFirst) : scores(bestFirst) {}
    std::optional<std::vector<LeaderboardEntry>> entries() const override;
    long long best() const { return scores.empty() ? 0 : scores.front(); }

    // The player's rows before the player has given a name.
    static constexpr const char* PlayerName = "You";

  private:
    const std::vector<int>& scores;
};

// The rows of a ranking as the overlay shows them: its first `shown` rows and, when the player's
// own row stands below them, that row after them. The player's row carries the better of the
// ranking's score and `localBest` (a best not uploaded yet) at `localRank`, the rank the server
// gives that score (without one, the rank among the rows known), and `name` when the player has
// one.
std::vector<LeaderboardEntry> withOwnRow(const std::vector<LeaderboardEntry>& ranking, long long localBest,
                                         std::optional<long long> localRank, const std::string& name,
                                         std::size_t shown);

} // namespace orbtangle

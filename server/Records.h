#pragma once
#include "server/Database.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace orbtangle::server {

struct DeviceInfo {
    std::int64_t appId = 0;
    std::string phoneId;
    std::string phoneType;
    std::string name;
    std::string ratio;
};

struct SavedProgress {
    std::int64_t best = 0;
    std::optional<std::int64_t> gems; // nothing until the device has uploaded
    std::string starString;
    std::string scoreString;
};

struct Upload {
    DeviceInfo device;
    std::int64_t score = 0;
    std::int64_t gems = 0;
    std::string starString;
    std::string scoreString;
};

struct RankedEntry {
    std::int64_t rank = 0;
    std::string name;
    std::int64_t score = 0;
    bool you = false;
    std::string replay; // the game's id when its replay is kept
};

// A ranked game the server has played again and found as claimed.
struct VerifiedGame {
    std::string id; // fresh and random: the replay's public name
    std::int64_t appId = 0;
    std::string phoneId;
    std::string tokenMac; // one game per token
    std::string day;      // the day's challenge it was, or empty
    std::int64_t score = 0;
    std::int64_t level = 0;
    std::int64_t playedMs = 0;
    std::string replayHex;
    std::int64_t today = 0; // the server's UTC day number, for the streak
};

struct StoredGame {
    bool stored = false; // false: its token had been used
    std::int64_t rank = 0;
    std::int64_t streak = 0;
};

struct KeptReplay {
    std::string id;
    std::string name;
    std::int64_t score = 0;
    std::int64_t level = 0;
    std::string day;
    std::string replayHex;
};

// Replays a board keeps at least: the ranking's top rows can always be watched.
constexpr std::int64_t KeptReplaysPerBoard = 100;

struct OpenCount {
    std::string package;
    std::int64_t adType = 0;
    std::int64_t opens = 0;
};

// When an upload's change to the rank counts is written: at once, or by writeRankChanges() just
// before the batch's commit, all together and in one order.
enum class RankWrites { AtOnce, BeforeCommit };

// What the server keeps, over one connection: devices with their best score, gems and level
// strings, and the opens of promoted apps. The schema is migrated by migrate() before any use.
class Records {
  public:
    // Brings the schema up to date in one transaction; safe with several processes starting.
    static void migrate(Database& db);

    explicit Records(Database& db, RankWrites rankWrites = RankWrites::AtOnce);

    // Registers the device on first sight (later requests refresh its name, ratio and type) and
    // returns what it has saved.
    SavedProgress registerDevice(const DeviceInfo& device, std::int64_t nowMs);
    // Keeps the best score (never lowered, also under concurrent uploads from other processes),
    // the latest gems and level strings. An uploaded best restores the game's best after a
    // reinstall but is never ranked: nothing proves it was played.
    void saveUpload(const Upload& upload, std::int64_t nowMs);
    // Counts the day's ranked attempt of the device: true the first time that day.
    bool claimDailyAttempt(std::int64_t appId, const std::string& phoneId, const std::string& day,
                           std::int64_t issued);
    bool gameSubmitted(const std::string& tokenMac);
    // Stores the game once per token, raises the device's verified best (its ranked best) and
    // keeps the replay while it is the device's best or in its day's top rows.
    StoredGame saveVerifiedGame(const VerifiedGame& game);
    // Consecutive days ending today or yesterday on which the device's daily game was ranked.
    std::int64_t streakOf(std::int64_t appId, const std::string& phoneId, std::int64_t today);
    std::optional<KeptReplay> replay(const std::string& id);
    // With RankWrites::BeforeCommit: writes the rank counts the uploads so far have changed, or
    // forgets them when their transaction rolls back.
    void writeRankChanges();
    void dropRankChanges();
    void countOpen(std::int64_t appId, const std::string& package, std::int64_t adType);

    // The best `limit` devices by verified best (or, with a day, by that day's ranked game), best
    // first (equal scores share a rank, the earlier first); when `you` names a device ranked
    // outside them, its own row follows.
    std::vector<RankedEntry> leaderboard(std::int64_t appId, std::int64_t limit,
                                         const std::optional<std::string>& you, const std::string& day = {});
    // The rank that score would have on the board (all time, or a day's): one more than the
    // devices strictly better, from at most 255 rows of rank counts for each eight bits of it.
    std::int64_t rankOf(std::int64_t appId, std::int64_t score, const std::string& day = {});
    std::vector<OpenCount> opens(std::int64_t appId);
    void ping();

    // The row each write above changes, named the same way wherever it is written from.
    static std::string deviceRow(const DeviceInfo& device);
    static std::string deviceRow(std::int64_t appId, const std::string& phoneId);
    static std::string dailyRow(std::int64_t appId, const std::string& phoneId);
    static std::string openRow(std::int64_t appId, const std::string& package, std::int64_t adType);

  private:
    struct RankCountKey {
        std::int64_t appId;
        std::string board;
        int level;
        std::int64_t prefix;
        auto operator<=>(const RankCountKey&) const = default;
    };
    void countBest(std::int64_t appId, const std::string& board, std::int64_t best, std::int64_t change);
    // Raises the device's verified best; true when the game became it.
    bool raiseVerifiedBest(const VerifiedGame& game);
    std::vector<RankedEntry> topOfDay(std::int64_t appId, std::int64_t limit, const std::string& yours,
                                      const std::string& day);

    Database& db;
    RankWrites rankWrites;
    std::map<RankCountKey, std::int64_t> rankChanges;
};

} // namespace orbtangle::server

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
};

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
    // the latest gems and level strings.
    void saveUpload(const Upload& upload, std::int64_t nowMs);
    // With RankWrites::BeforeCommit: writes the rank counts the uploads so far have changed, or
    // forgets them when their transaction rolls back.
    void writeRankChanges();
    void dropRankChanges();
    void countOpen(std::int64_t appId, const std::string& package, std::int64_t adType);

    // The best `limit` devices with a score, best first (equal scores share a rank, the earlier
    // best first); when `you` names a device with a score outside them, its own row follows.
    std::vector<RankedEntry> leaderboard(std::int64_t appId, std::int64_t limit,
                                         const std::optional<std::string>& you);
    // The rank a device with that best would have: one more than the devices strictly better,
    // from at most 255 rows of rank counts for each eight bits of the score.
    std::int64_t rankOf(std::int64_t appId, std::int64_t score);
    std::vector<OpenCount> opens(std::int64_t appId);
    void ping();

    // The row each write above changes, named the same way wherever it is written from.
    static std::string deviceRow(const DeviceInfo& device);
    static std::string openRow(std::int64_t appId, const std::string& package, std::int64_t adType);

  private:
    struct RankCountKey {
        std::int64_t appId;
        int level;
        std::int64_t prefix;
        auto operator<=>(const RankCountKey&) const = default;
    };
    void countBest(std::int64_t appId, std::int64_t best, std::int64_t change);

    Database& db;
    RankWrites rankWrites;
    std::map<RankCountKey, std::int64_t> rankChanges;
};

} // namespace orbtangle::server

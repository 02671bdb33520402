#include "server/Records.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string_view>
#include <utility>

namespace orbtangle::server {
namespace {

// A schema statement, and what SQLite alone adds to it.
struct SchemaStatement {
    constexpr SchemaStatement(const char* text, std::string_view onSqlite = {})
        : sql(text), sqliteSuffix(onSqlite) {}
    std::string_view sql;
    std::string_view sqliteSuffix;
};

// Each entry is one schema version; its statements run in order, once, in one transaction.
// Types are those both engines read alike (BIGINT is an integer column in SQLite too).
const std::vector<std::vector<SchemaStatement>>& migrations() {
    static const std::vector<std::vector<SchemaStatement>> steps{
        {
            R"(CREATE TABLE devices (
                 app_id INTEGER NOT NULL,
                 phone_id TEXT NOT NULL,
                 phone_type TEXT NOT NULL,
                 name TEXT NOT NULL,
                 ratio TEXT NOT NULL,
                 registered_ms BIGINT NOT NULL,
                 best BIGINT NOT NULL DEFAULT 0,
                 best_ms BIGINT NOT NULL DEFAULT 0,
                 gems BIGINT,
                 star_string TEXT NOT NULL DEFAULT '',
                 score_string TEXT NOT NULL DEFAULT '',
                 PRIMARY KEY (app_id, phone_id)))",
            "CREATE INDEX devices_ranking ON devices (app_id, best DESC, best_ms)",
            R"(CREATE TABLE opens (
                 app_id INTEGER NOT NULL,
                 package TEXT NOT NULL,
                 ad_type INTEGER NOT NULL,
                 opens BIGINT NOT NULL,
                 PRIMARY KEY (app_id, package, ad_type)))",
        },
        {
            // How many devices have a best under each prefix of its bits, a level per eight bits:
            // a rank sums at most 255 rows a level instead of counting every better device.
            "ALTER TABLE devices ADD COLUMN replaced_best BIGINT NOT NULL DEFAULT 0",
            // On SQLite the rows live in their key's own tree: one page to write a change to,
            // and no second lookup for each count a rank reads.
            {R"(CREATE TABLE rank_counts (
                  app_id INTEGER NOT NULL,
                  level INTEGER NOT NULL,
                  prefix BIGINT NOT NULL,
                  devices BIGINT NOT NULL,
                  PRIMARY KEY (app_id, level, prefix)))",
             " WITHOUT ROWID"},
            R"(INSERT INTO rank_counts (app_id, level, prefix, devices)
               SELECT app_id, levels.level, best >> (8 * levels.level), COUNT(*)
               FROM devices CROSS JOIN (SELECT 0 AS level UNION ALL SELECT 1 UNION ALL SELECT 2
                 UNION ALL SELECT 3) AS levels
               WHERE best > 0 GROUP BY app_id, levels.level, best >> (8 * levels.level))",
        },
    };
    return steps;
}

struct Statement {
    std::string_view name;
    std::string_view sql;
};

constexpr Statement Register{"register", R"(
    INSERT INTO devices (app_id, phone_id, phone_type, name, ratio, registered_ms)
    VALUES ($1, $2, $3, $4, $5, $6)
    ON CONFLICT (app_id, phone_id) DO UPDATE
    SET phone_type = excluded.phone_type, name = excluded.name, ratio = excluded.ratio)"};

constexpr Statement Progress{"progress", R"(
    SELECT best, gems, star_string, score_string FROM devices WHERE app_id = $1 AND phone_id = $2)"};

// The comparison with the stored row runs under the row's lock, so of two concurrent uploads the
// higher score stays, whichever commits last; the best it replaced comes back for the rank counts
// (a new row replaced none).
constexpr Statement SaveUpload{"save_upload", R"(
    INSERT INTO devices (app_id, phone_id, phone_type, name, ratio, registered_ms,
                         best, best_ms, gems, star_string, score_string)
    VALUES ($1, $2, $3, $4, $5, $6, $7, $6, $8, $9, $10)
    ON CONFLICT (app_id, phone_id) DO UPDATE SET
      best = CASE WHEN excluded.best > devices.best THEN excluded.best ELSE devices.best END,
      best_ms = CASE WHEN excluded.best > devices.best THEN excluded.best_ms ELSE devices.best_ms END,
      replaced_best = devices.best,
      gems = excluded.gems, star_string = excluded.star_string, score_string = excluded.score_string,
      phone_type = excluded.phone_type, name = excluded.name, ratio = excluded.ratio
    RETURNING replaced_best)"};

constexpr Statement CountOpen{"count_open", R"(
    INSERT INTO opens (app_id, package, ad_type, opens) VALUES ($1, $2, $3, 1)
    ON CONFLICT (app_id, package, ad_type) DO UPDATE SET opens = opens.opens + 1)"};

constexpr Statement Top{"top", R"(
    SELECT name, best, CASE WHEN phone_id = $3 THEN 1 ELSE 0 END FROM devices
    WHERE app_id = $1 AND best > 0 ORDER BY best DESC, best_ms ASC, phone_id ASC LIMIT $2)"};

constexpr Statement Own{"own", R"(
    SELECT name, best FROM devices WHERE app_id = $1 AND phone_id = $2 AND best > 0)"};

constexpr int RankLevels = 4;
constexpr int RankBits = 8;

// A batch changes hundreds of rank counts: they go in statements of many rows each, which on
// PostgreSQL are also far fewer round trips.
constexpr std::array<std::size_t, 3> RankChangeChunks{64, 8, 1};

std::string rankChangeName(std::size_t rows) {
    return "change_rank_counts_" + std::to_string(rows);
}

std::string rankChangeSql(std::size_t rows) {
    std::string values;
    for (std::size_t row = 0; row < rows; ++row) {
        const auto at = [&](std::size_t column) { return "$" + std::to_string(4 * row + column + 1); };
        values += (row == 0 ? "(" : ", (") + at(0) + ", " + at(1) + ", " + at(2) + ", " + at(3) + ")";
    }
    return "INSERT INTO rank_counts (app_id, level, prefix, devices) VALUES " + values +
           " ON CONFLICT (app_id, level, prefix) DO UPDATE SET devices = rank_counts.devices + "
           "excluded.devices";
}

// Devices strictly better than a score: at each level, the prefixes after the score's own one
// that share its parent (at the top level, all after it). $1 is the game; each level binds the
// two ends of its range, both excluded.
const std::string& aheadSql() {
    static const std::string sql = [] {
        std::string ranges;
        for (int level = 0; level < RankLevels; ++level) {
            const std::string low = "$" + std::to_string(2 + 2 * level);
            const std::string high = "$" + std::to_string(3 + 2 * level);
            ranges +=
                std::string(level == 0 ? "" : " UNION ALL ") +
                "SELECT devices FROM rank_counts WHERE app_id = $1 AND level = " + std::to_string(level) +
                " AND prefix > " + low + " AND prefix < " + high;
        }
        return "SELECT COALESCE(SUM(devices), 0) FROM (" + ranges + ") AS ahead";
    }();
    return sql;
}

const Statement Ahead{"ahead", aheadSql()};

constexpr Statement Opens{"opens", R"(
    SELECT package, ad_type, opens FROM opens WHERE app_id = $1 ORDER BY package, ad_type)"};

const std::array AllStatements{Register, Progress, SaveUpload, CountOpen, Top, Own, Ahead, Opens};

std::int64_t integer(const std::optional<std::string>& text) {
    return text ? std::stoll(*text) : 0;
}

template <class... Values>
std::vector<SqlRow> run(Database& db, const Statement& statement, Values&&... values) {
    const std::array<SqlValue, sizeof...(Values)> bound{SqlValue(std::forward<Values>(values))...};
    return db.run(statement.name, bound);
}

} // namespace

void Records::migrate(Database& db) {
    db.begin();
    try {
        db.lockSchema();
        db.query("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
        const auto rows = db.query("SELECT COALESCE(MAX(version), 0) FROM schema_version");
        const std::int64_t current = rows.empty() ? 0 : integer(rows.front().front());
        const auto& steps = migrations();
        for (std::size_t version = static_cast<std::size_t>(current); version < steps.size(); ++version) {
            for (const SchemaStatement& statement : steps[version]) {
                const std::string_view suffix = db.engine() == "sqlite" ? statement.sqliteSuffix : "";
                db.query(std::string(statement.sql) + std::string(suffix));
            }
            db.query("INSERT INTO schema_version (version) VALUES (" + std::to_string(version + 1) + ")");
        }
        db.commit();
    } catch (...) {
        db.rollback();
        throw;
    }
}

Records::Records(Database& database, RankWrites whenRanksWritten)
    : db(database), rankWrites(whenRanksWritten) {
    for (const Statement& statement : AllStatements) {
        db.prepare(statement.name, statement.sql);
    }
    for (const std::size_t rows : RankChangeChunks) {
        db.prepare(rankChangeName(rows), rankChangeSql(rows));
    }
}

SavedProgress Records::registerDevice(const DeviceInfo& d, std::int64_t nowMs) {
    run(db, Register, d.appId, d.phoneId, d.phoneType, d.name, d.ratio, nowMs);
    const auto rows = run(db, Progress, d.appId, d.phoneId);
    if (rows.empty()) {
        throw DatabaseError("a registered device is missing");
    }
    const SqlRow& row = rows.front();
    return SavedProgress{.best = integer(row[0]),
                         .gems = row[1] ? std::optional(integer(row[1])) : std::nullopt,
                         .starString = row[2].value_or(""),
                         .scoreString = row[3].value_or("")};
}

void Records::saveUpload(const Upload& u, std::int64_t nowMs) {
    const DeviceInfo& d = u.device;
    const auto saved = run(db, SaveUpload, d.appId, d.phoneId, d.phoneType, d.name, d.ratio, nowMs, u.score,
                           u.gems, u.starString, u.scoreString);
    const std::int64_t before = integer(saved.at(0).at(0));
    if (u.score > before) {
        countBest(d.appId, before, -1);
        countBest(d.appId, u.score, +1);
    }
    if (rankWrites == RankWrites::AtOnce) {
        writeRankChanges();
    }
}

void Records::countBest(std::int64_t appId, std::int64_t best, std::int64_t change) {
    if (best <= 0) {
        return; // devices without a score are not ranked
    }
    for (int level = 0; level < RankLevels; ++level) {
        rankChanges[{appId, level, best >> (RankBits * level)}] += change;
    }
}

void Records::writeRankChanges() {
    // In key order, so transactions on other connections take these rows' locks in the same
    // order and never deadlock; the rows a batch raises and lowers alike are left alone.
    std::vector<SqlValue> values;
    for (const auto& [key, change] : std::exchange(rankChanges, {})) {
        if (change != 0) {
            values.insert(values.end(), {key.appId, std::int64_t{key.level}, key.prefix, change});
        }
    }
    std::span<const SqlValue> left(values);
    for (const std::size_t rows : RankChangeChunks) {
        const std::string name = rankChangeName(rows);
        for (; left.size() >= 4 * rows; left = left.subspan(4 * rows)) {
            db.run(name, left.first(4 * rows));
        }
    }
}

void Records::dropRankChanges() {
    rankChanges.clear();
}

void Records::countOpen(std::int64_t appId, const std::string& package, std::int64_t adType) {
    run(db, CountOpen, appId, package, adType);
}

std::vector<RankedEntry> Records::leaderboard(std::int64_t appId, std::int64_t limit,
                                              const std::optional<std::string>& you) {
    // No device has an empty phone id, so "" marks nobody.
    const std::string yours = you.value_or("");
    std::vector<RankedEntry> entries;
    bool youListed = false;
    for (const SqlRow& row : run(db, Top, appId, limit, yours)) {
        const std::int64_t score = integer(row[1]);
        const bool isYou = integer(row[2]) == 1;
        const std::int64_t rank = !entries.empty() && entries.back().score == score
                                      ? entries.back().rank
                                      : static_cast<std::int64_t>(entries.size()) + 1;
        entries.push_back({rank, row[0].value_or(""), score, isYou});
        youListed = youListed || isYou;
    }
    if (!youListed && you) {
        const auto own = run(db, Own, appId, yours);
        if (!own.empty()) {
            const std::int64_t score = integer(own.front()[1]);
            entries.push_back({rankOf(appId, score), own.front()[0].value_or(""), score, true});
        }
    }
    return entries;
}

std::int64_t Records::rankOf(std::int64_t appId, std::int64_t score) {
    std::array<SqlValue, 1 + 2 * RankLevels> bound;
    bound[0] = appId;
    for (int level = 0; level < RankLevels; ++level) {
        const std::int64_t own = score >> (RankBits * level);
        const std::int64_t parentEnd = ((own >> RankBits) + 1) << RankBits;
        bound[static_cast<std::size_t>(1 + 2 * level)] = own;
        bound[static_cast<std::size_t>(2 + 2 * level)] =
            level + 1 == RankLevels ? std::numeric_limits<std::int64_t>::max() : parentEnd;
    }
    return integer(db.run(Ahead.name, bound).front()[0]) + 1;
}

std::vector<OpenCount> Records::opens(std::int64_t appId) {
    std::vector<OpenCount> counts;
    for (const SqlRow& row : run(db, Opens, appId)) {
        counts.push_back({row[0].value_or(""), integer(row[1]), integer(row[2])});
    }
    return counts;
}

void Records::ping() {
    db.query("SELECT 1");
}

// Fields are parted by a control character, which no checked text field holds.
std::string Records::deviceRow(const DeviceInfo& device) {
    return "devices\x1f" + std::to_string(device.appId) + "\x1f" + device.phoneId;
}

std::string Records::openRow(std::int64_t appId, const std::string& package, std::int64_t adType) {
    return "opens\x1f" + std::to_string(appId) + "\x1f" + package + "\x1f" + std::to_string(adType);
}

} // namespace orbtangle::server

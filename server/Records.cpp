#include "server/Records.h"

#include "server/ServerClock.h"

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
        {
            // Ranked games: only a game the server has played again is ranked. An uploaded best
            // stays the device's (it restores a reinstalled game) but leaves the ranking, and
            // the rank counts now count verified bests, of which there are none yet, per board:
            // "" all time, "YYYY-MM-DD" a day's challenge.
            "ALTER TABLE devices ADD COLUMN verified_best BIGINT NOT NULL DEFAULT 0",
            "ALTER TABLE devices ADD COLUMN verified_ms BIGINT NOT NULL DEFAULT 0",
            "ALTER TABLE devices ADD COLUMN verified_game TEXT",
            "ALTER TABLE devices ADD COLUMN replaced_game TEXT",
            "DROP INDEX devices_ranking",
            "CREATE INDEX devices_verified ON devices (app_id, verified_best DESC, verified_ms)",
            "DROP TABLE rank_counts",
            {R"(CREATE TABLE rank_counts (
                  app_id INTEGER NOT NULL,
                  board TEXT NOT NULL,
                  level INTEGER NOT NULL,
                  prefix BIGINT NOT NULL,
                  devices BIGINT NOT NULL,
                  PRIMARY KEY (app_id, board, level, prefix)))",
             " WITHOUT ROWID"},
            // A row per ranked game, so that a token serves once; the replay while it is kept.
            R"(CREATE TABLE games (
                 id TEXT PRIMARY KEY,
                 app_id INTEGER NOT NULL,
                 phone_id TEXT NOT NULL,
                 token_mac TEXT NOT NULL UNIQUE,
                 day TEXT NOT NULL,
                 score BIGINT NOT NULL,
                 level INTEGER NOT NULL,
                 played_ms BIGINT NOT NULL,
                 replay TEXT))",
            "CREATE INDEX games_of_day ON games (app_id, day, score DESC, played_ms)",
            "CREATE INDEX games_of_device ON games (app_id, phone_id, day)",
            R"(CREATE TABLE daily_attempts (
                 app_id INTEGER NOT NULL,
                 phone_id TEXT NOT NULL,
                 day TEXT NOT NULL,
                 issued BIGINT NOT NULL,
                 PRIMARY KEY (app_id, phone_id, day)))",
        },
    };
    return steps;
}

struct Statement {
    std::string_view name;
    std::string_view sql;
};

// On a repeat registration only the descriptive columns change; registered_ms, the best score,
// gems and strings keep their stored values.
constexpr Statement Register{"register", R"(
    INSERT INTO devices (app_id, phone_id, phone_type, name, ratio, registered_ms)
    VALUES ($1, $2, $3, $4, $5, $6)
    ON CONFLICT (app_id, phone_id) DO UPDATE
    SET phone_type = excluded.phone_type, name = excluded.name, ratio = excluded.ratio)"};

constexpr Statement Progress{"progress", R"(
    SELECT best, gems, star_string, score_string FROM devices WHERE app_id = $1 AND phone_id = $2)"};

// The comparison with the stored row runs under the row's lock, so of two concurrent uploads the
// higher score stays, whichever commits last.
constexpr Statement SaveUpload{"save_upload", R"(
    INSERT INTO devices (app_id, phone_id, phone_type, name, ratio, registered_ms,
                         best, best_ms, gems, star_string, score_string)
    VALUES ($1, $2, $3, $4, $5, $6, $7, $6, $8, $9, $10)
    ON CONFLICT (app_id, phone_id) DO UPDATE SET
      best = CASE WHEN excluded.best > devices.best THEN excluded.best ELSE devices.best END,
      best_ms = CASE WHEN excluded.best > devices.best THEN excluded.best_ms ELSE devices.best_ms END,
      gems = excluded.gems, star_string = excluded.star_string, score_string = excluded.score_string,
      phone_type = excluded.phone_type, name = excluded.name, ratio = excluded.ratio)"};

constexpr Statement ClaimDaily{"claim_daily", R"(
    INSERT INTO daily_attempts (app_id, phone_id, day, issued) VALUES ($1, $2, $3, $4)
    ON CONFLICT (app_id, phone_id, day) DO NOTHING RETURNING day)"};

constexpr Statement GameSubmitted{"game_submitted", "SELECT 1 FROM games WHERE token_mac = $1"};

// The token's MAC is unique: of two submissions of one game, even on two processes at once, one
// row is stored and the other finds it.
constexpr Statement InsertGame{"insert_game", R"(
    INSERT INTO games (id, app_id, phone_id, token_mac, day, score, level, played_ms, replay)
    VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9)
    ON CONFLICT (token_mac) DO NOTHING RETURNING id)"};

// As the upload's best: raised under the row's lock, the best and game it replaced returned for
// the rank counts and the replay kept. A device first seen here has no profile yet; the game's
// best also restores the game's best after a reinstall.
constexpr Statement RaiseVerified{"raise_verified", R"(
    INSERT INTO devices (app_id, phone_id, phone_type, name, ratio, registered_ms,
                         best, best_ms, verified_best, verified_ms, verified_game)
    VALUES ($1, $2, '', '', '', $3, $4, $3, $4, $3, $5)
    ON CONFLICT (app_id, phone_id) DO UPDATE SET
      replaced_best = devices.verified_best,
      replaced_game = devices.verified_game,
      verified_best = CASE WHEN excluded.verified_best > devices.verified_best
                           THEN excluded.verified_best ELSE devices.verified_best END,
      verified_ms = CASE WHEN excluded.verified_best > devices.verified_best
                         THEN excluded.verified_ms ELSE devices.verified_ms END,
      verified_game = CASE WHEN excluded.verified_best > devices.verified_best
                           THEN excluded.verified_game ELSE devices.verified_game END,
      best = CASE WHEN excluded.best > devices.best THEN excluded.best ELSE devices.best END,
      best_ms = CASE WHEN excluded.best > devices.best THEN excluded.best_ms ELSE devices.best_ms END
    RETURNING replaced_best, replaced_game)"};

// A daily game stays watchable from its day's board.
constexpr Statement DropFreeReplay{"drop_free_replay",
                                   "UPDATE games SET replay = NULL WHERE id = $1 AND day = ''"};
constexpr Statement DropReplay{"drop_replay", "UPDATE games SET replay = NULL WHERE id = $1"};

constexpr Statement DailyDays{"daily_days", R"(
    SELECT day FROM games WHERE app_id = $1 AND phone_id = $2 AND day <> '' ORDER BY day DESC LIMIT $3)"};

constexpr Statement Replay{"replay", R"(
    SELECT g.id, COALESCE(d.name, ''), g.score, g.level, g.day, g.replay
    FROM games g LEFT JOIN devices d ON d.app_id = g.app_id AND d.phone_id = g.phone_id
    WHERE g.id = $1 AND g.replay IS NOT NULL)"};

// The first open inserts 1 and later ones add to the stored row within the statement, so
// concurrent opens are not lost.
constexpr Statement CountOpen{"count_open", R"(
    INSERT INTO opens (app_id, package, ad_type, opens) VALUES ($1, $2, $3, 1)
    ON CONFLICT (app_id, package, ad_type) DO UPDATE SET opens = opens.opens + 1)"};

// A device's verified best game always keeps its replay.
constexpr Statement Top{"top", R"(
    SELECT name, verified_best, CASE WHEN phone_id = $3 THEN 1 ELSE 0 END, verified_game FROM devices
    WHERE app_id = $1 AND verified_best > 0
    ORDER BY verified_best DESC, verified_ms ASC, phone_id ASC LIMIT $2)"};

constexpr Statement Own{"own", R"(
    SELECT name, verified_best, verified_game FROM devices
    WHERE app_id = $1 AND phone_id = $2 AND verified_best > 0)"};

constexpr Statement DayTop{"day_top", R"(
    SELECT COALESCE(d.name, ''), g.score, CASE WHEN g.phone_id = $4 THEN 1 ELSE 0 END,
           CASE WHEN g.replay IS NULL THEN '' ELSE g.id END
    FROM games g LEFT JOIN devices d ON d.app_id = g.app_id AND d.phone_id = g.phone_id
    WHERE g.app_id = $1 AND g.day = $2 ORDER BY g.score DESC, g.played_ms ASC, g.phone_id ASC LIMIT $3)"};

constexpr Statement DayOwn{"day_own", R"(
    SELECT COALESCE(d.name, ''), g.score, CASE WHEN g.replay IS NULL THEN '' ELSE g.id END
    FROM games g LEFT JOIN devices d ON d.app_id = g.app_id AND d.phone_id = g.phone_id
    WHERE g.app_id = $1 AND g.day = $2 AND g.phone_id = $3)"};

constexpr int RankLevels = 4;
constexpr int RankBits = 8;

// A batch changes hundreds of rank counts: they go in statements of many rows each, which on
// PostgreSQL are also far fewer round trips.
constexpr std::array<std::size_t, 3> RankChangeChunks{64, 8, 1};
constexpr std::size_t RankChangeColumns = 5;

std::string rankChangeName(std::size_t rows) {
    return "change_rank_counts_" + std::to_string(rows);
}

std::string rankChangeSql(std::size_t rows) {
    std::string values;
    for (std::size_t row = 0; row < rows; ++row) {
        const auto at = [&](std::size_t column) {
            return "$" + std::to_string(RankChangeColumns * row + column + 1);
        };
        values += (row == 0 ? "(" : ", (") + at(0) + ", " + at(1) + ", " + at(2) + ", " + at(3) + ", " +
                  at(4) + ")";
    }
    return "INSERT INTO rank_counts (app_id, board, level, prefix, devices) VALUES " + values +
           " ON CONFLICT (app_id, board, level, prefix) DO UPDATE SET devices = rank_counts.devices + "
           "excluded.devices";
}

// Devices strictly better than a score: at each level, the prefixes after the score's own one
// that share its parent (at the top level, all after it). $1 is the game, $2 the board; each
// level binds the two ends of its range, both excluded.
const std::string& aheadSql() {
    static const std::string sql = [] {
        std::string ranges;
        for (int level = 0; level < RankLevels; ++level) {
            const std::string low = "$" + std::to_string(3 + 2 * level);
            const std::string high = "$" + std::to_string(4 + 2 * level);
            ranges += std::string(level == 0 ? "" : " UNION ALL ") +
                      "SELECT devices FROM rank_counts WHERE app_id = $1 AND board = $2 AND level = " +
                      std::to_string(level) + " AND prefix > " + low + " AND prefix < " + high;
        }
        return "SELECT COALESCE(SUM(devices), 0) FROM (" + ranges + ") AS ahead";
    }();
    return sql;
}

const Statement Ahead{"ahead", aheadSql()};

constexpr Statement Opens{"opens", R"(
    SELECT package, ad_type, opens FROM opens WHERE app_id = $1 ORDER BY package, ad_type)"};

const std::array AllStatements{Register,   Progress,      SaveUpload, CountOpen,     Top,
                               Own,        DayTop,        DayOwn,     Ahead,         Opens,
                               ClaimDaily, GameSubmitted, InsertGame, RaiseVerified, DropFreeReplay,
                               DropReplay, DailyDays,     Replay};

// Far more than any player's streak; the days are read newest first until the first gap.
constexpr std::int64_t MaxStreakDays = 10000;

std::optional<std::string> textOf(const std::optional<std::string>& field) {
    return field && !field->empty() ? field : std::nullopt;
}

// NULL reads as 0; text that does not start with a number makes std::stoll throw.
std::int64_t integer(const std::optional<std::string>& text) {
    return text ? std::stoll(*text) : 0;
}

// Binds the arguments in order, the first to $1, so each call must list them as its SQL numbers
// them.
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

// Writes before reading, so a device seen for the first time also has a row to return, with the
// column defaults as its progress.
SavedProgress Records::registerDevice(const DeviceInfo& d, std::int64_t nowMs) {
    run(db, Register, d.appId, d.phoneId, d.phoneType, d.name, d.ratio, nowMs);
    const auto rows = run(db, Progress, d.appId, d.phoneId);
    if (rows.empty()) {
        throw DatabaseError("a registered device is missing");
    }
    const SqlRow& row = rows.front();
    // Gems stay empty when the column is NULL, so a device that never uploaded can be told from
    // one that has 0.
    return SavedProgress{.best = integer(row[0]),
                         .gems = row[1] ? std::optional(integer(row[1])) : std::nullopt,
                         .starString = row[2].value_or(""),
                         .scoreString = row[3].value_or("")};
}

void Records::saveUpload(const Upload& u, std::int64_t nowMs) {
    const DeviceInfo& d = u.device;
    // nowMs is bound once as $6 and fills both registered_ms and best_ms. For a known device the
    // first is left alone, and the second changes only with a higher score.
    run(db, SaveUpload, d.appId, d.phoneId, d.phoneType, d.name, d.ratio, nowMs, u.score, u.gems,
        u.starString, u.scoreString);
}

bool Records::claimDailyAttempt(std::int64_t appId, const std::string& phoneId, const std::string& day,
                                std::int64_t issued) {
    return !run(db, ClaimDaily, appId, phoneId, day, issued).empty();
}

bool Records::gameSubmitted(const std::string& tokenMac) {
    return !run(db, GameSubmitted, tokenMac).empty();
}

StoredGame Records::saveVerifiedGame(const VerifiedGame& game) {
    StoredGame stored;
    if (run(db, InsertGame, game.id, game.appId, game.phoneId, game.tokenMac, game.day, game.score,
            game.level, game.playedMs, game.replayHex)
            .empty()) {
        return stored;
    }
    stored.stored = true;
    const bool isBest = raiseVerifiedBest(game);
    if (!game.day.empty()) {
        countBest(game.appId, game.day, game.score, +1);
        stored.streak = streakOf(game.appId, game.phoneId, game.today);
    }
    // From the counts committed so far: games of the same batch are not among them yet.
    stored.rank = rankOf(game.appId, game.score, game.day);
    const bool inDaysTop = !game.day.empty() && stored.rank <= KeptReplaysPerBoard;
    if (!isBest && !inDaysTop) {
        run(db, DropReplay, game.id);
    }
    if (rankWrites == RankWrites::AtOnce) {
        writeRankChanges();
    }
    return stored;
}

bool Records::raiseVerifiedBest(const VerifiedGame& game) {
    const auto replaced =
        run(db, RaiseVerified, game.appId, game.phoneId, game.playedMs, game.score, game.id);
    const std::int64_t before = integer(replaced.at(0).at(0));
    if (game.score <= before) {
        return false;
    }
    countBest(game.appId, "", before, -1);
    countBest(game.appId, "", game.score, +1);
    if (const auto previous = textOf(replaced.at(0).at(1))) {
        run(db, DropFreeReplay, *previous);
    }
    return true;
}

std::int64_t Records::streakOf(std::int64_t appId, const std::string& phoneId, std::int64_t today) {
    std::int64_t streak = 0;
    std::int64_t expected = today;
    for (const SqlRow& row : run(db, DailyDays, appId, phoneId, MaxStreakDays)) {
        const auto day = dayNumberOf(row[0].value_or(""));
        if (streak == 0 && day == today - 1) {
            expected = today - 1; // today's game may still be ahead
        }
        if (day != expected) {
            break;
        }
        ++streak;
        --expected;
    }
    return streak;
}

std::optional<KeptReplay> Records::replay(const std::string& id) {
    const auto rows = run(db, Replay, id);
    if (rows.empty()) {
        return std::nullopt;
    }
    const SqlRow& row = rows.front();
    return KeptReplay{row[0].value_or(""), row[1].value_or(""), integer(row[2]),
                      integer(row[3]),     row[4].value_or(""), row[5].value_or("")};
}

void Records::countBest(std::int64_t appId, const std::string& board, std::int64_t best,
                        std::int64_t change) {
    if (best <= 0) {
        return; // devices without a score are not ranked
    }
    for (int level = 0; level < RankLevels; ++level) {
        rankChanges[{appId, board, level, best >> (RankBits * level)}] += change;
    }
}

void Records::writeRankChanges() {
    // In key order, so transactions on other connections take these rows' locks in the same
    // order and never deadlock; the rows a batch raises and lowers alike are left alone.
    std::vector<SqlValue> values;
    for (const auto& [key, change] : std::exchange(rankChanges, {})) {
        if (change != 0) {
            values.insert(values.end(), {key.appId, key.board, std::int64_t{key.level}, key.prefix, change});
        }
    }
    std::span<const SqlValue> left(values);
    for (const std::size_t rows : RankChangeChunks) {
        const std::string name = rankChangeName(rows);
        for (; left.size() >= RankChangeColumns * rows; left = left.subspan(RankChangeColumns * rows)) {
            db.run(name, left.first(RankChangeColumns * rows));
        }
    }
}

void Records::dropRankChanges() {
    rankChanges.clear();
}

void Records::countOpen(std::int64_t appId, const std::string& package, std::int64_t adType) {
    run(db, CountOpen, appId, package, adType);
}

namespace {

// Rows best first, equal scores sharing a rank.
void addRanked(std::vector<RankedEntry>& entries, RankedEntry entry) {
    entry.rank = !entries.empty() && entries.back().score == entry.score
                     ? entries.back().rank
                     : static_cast<std::int64_t>(entries.size()) + 1;
    entries.push_back(std::move(entry));
}

} // namespace

std::vector<RankedEntry> Records::leaderboard(std::int64_t appId, std::int64_t limit,
                                              const std::optional<std::string>& you, const std::string& day) {
    // No device has an empty phone id, so "" marks nobody.
    const std::string yours = you.value_or("");
    std::vector<RankedEntry> entries =
        day.empty() ? std::vector<RankedEntry>() : topOfDay(appId, limit, yours, day);
    if (day.empty()) {
        for (const SqlRow& row : run(db, Top, appId, limit, yours)) {
            addRanked(entries,
                      {0, row[0].value_or(""), integer(row[1]), integer(row[2]) == 1, row[3].value_or("")});
        }
    }
    const bool youListed =
        std::any_of(entries.begin(), entries.end(), [](const RankedEntry& e) { return e.you; });
    if (!youListed && you) {
        const auto own = day.empty() ? run(db, Own, appId, yours) : run(db, DayOwn, appId, day, yours);
        if (!own.empty()) {
            const std::int64_t score = integer(own.front()[1]);
            entries.push_back({rankOf(appId, score, day), own.front()[0].value_or(""), score, true,
                               own.front()[2].value_or("")});
        }
    }
    return entries;
}

std::vector<RankedEntry> Records::topOfDay(std::int64_t appId, std::int64_t limit, const std::string& yours,
                                           const std::string& day) {
    std::vector<RankedEntry> entries;
    for (const SqlRow& row : run(db, DayTop, appId, day, limit, yours)) {
        addRanked(entries,
                  {0, row[0].value_or(""), integer(row[1]), integer(row[2]) == 1, row[3].value_or("")});
    }
    return entries;
}

std::int64_t Records::rankOf(std::int64_t appId, std::int64_t score, const std::string& day) {
    std::array<SqlValue, 2 + 2 * RankLevels> bound;
    bound[0] = appId;
    bound[1] = day;
    for (int level = 0; level < RankLevels; ++level) {
        const std::int64_t own = score >> (RankBits * level);
        const std::int64_t parentEnd = ((own >> RankBits) + 1) << RankBits;
        bound[static_cast<std::size_t>(2 + 2 * level)] = own;
        bound[static_cast<std::size_t>(3 + 2 * level)] =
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

// Goes through the connection to the engine, so a failure surfaces as an exception.
void Records::ping() {
    db.query("SELECT 1");
}

// Fields are parted by a control character, which no checked text field holds.
std::string Records::deviceRow(const DeviceInfo& device) {
    return deviceRow(device.appId, device.phoneId);
}

std::string Records::deviceRow(std::int64_t appId, const std::string& phoneId) {
    return "devices\x1f" + std::to_string(appId) + "\x1f" + phoneId;
}

std::string Records::dailyRow(std::int64_t appId, const std::string& phoneId) {
    return "daily\x1f" + std::to_string(appId) + "\x1f" + phoneId;
}

std::string Records::openRow(std::int64_t appId, const std::string& package, std::int64_t adType) {
    return "opens\x1f" + std::to_string(appId) + "\x1f" + package + "\x1f" + std::to_string(adType);
}

} // namespace orbtangle::server

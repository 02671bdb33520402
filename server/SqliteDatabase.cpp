/*
 * Implements the Database interface over a single SQLite connection. SQL goes through compile to a
 * statement and through rowsOf to rows whose columns are text or null; query discards its
 * statement afterwards, while prepare keeps it under a name for run to bind and execute again.
 * SQLite's failures surface as DatabaseError. The connection is opened without SQLite's own
 * locking, so only one thread may use an object at a time.
 */
#include "server/Database.h"

#include <sqlite3.h>

#include <map>

namespace orbtangle::server {
namespace {

// Ties each statement to one owner, so it is finalized even when an exception leaves the function
// that uses it.
struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

class SqliteDatabase final : public Database {
  public:
    SqliteDatabase(const std::filesystem::path& file, SqliteSync sync) {
        if (sqlite3_open_v2(file.c_str(), &db,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK) {
            // SQLite usually hands back a connection even when opening fails, and the message
            // belongs to it, so the text is copied before the close.
            const std::string why = db ? sqlite3_errmsg(db) : "out of memory";
            sqlite3_close(db);
            throw DatabaseError("cannot open " + file.string() + ": " + why);
        }
        // Waits up to five seconds for another connection's lock before a statement fails as busy.
        sqlite3_busy_timeout(db, 5000);
        // WAL lets readers run beside the writer; with FULL every commit is on the disk before
        // the server acknowledges it (the writer groups commits, so the sync is shared).
        query("PRAGMA journal_mode=WAL");
        query(sync == SqliteSync::Full ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL");
        // SQLite keeps this setting per connection, so it is needed at each open.
        query("PRAGMA foreign_keys=ON");
    }
    ~SqliteDatabase() override {
        // Statements go first: sqlite3_close refuses to close a connection that still has
        // unfinalized ones.
        statements.clear();
        sqlite3_close(db);
    }
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    std::vector<SqlRow> query(std::string_view sql) override {
        Statement statement = compile(sql);
        return rowsOf(statement.get());
    }

    void prepare(std::string_view name, std::string_view sql) override {
        // Compiling happens before the map is touched, so faulty SQL leaves an earlier statement
        // of that name in place.
        statements[std::string(name)] = compile(sql);
    }

    std::vector<SqlRow> run(std::string_view name, std::span<const SqlValue> values) override {
        const auto found = statements.find(std::string(name));
        if (found == statements.end()) {
            throw DatabaseError("no statement " + std::string(name));
        }
        sqlite3_stmt* statement = found->second.get();
        sqlite3_reset(statement);
        // A reset keeps the old bindings; without this, a parameter not given now would silently
        // reuse the last run's value.
        sqlite3_clear_bindings(statement);
        for (std::size_t i = 0; i < values.size(); ++i) {
            bind(statement, i + 1, values[i]);
        }
        return rowsOf(statement);
    }

    // Takes the write lock at the start, so waiting for another writer happens here and not
    // halfway through the transaction.
    void begin() override { query("BEGIN IMMEDIATE"); }
    // In WAL mode a deferred transaction reads the snapshot of its first read.
    void beginRead() override { query("BEGIN DEFERRED"); }
    void commit() override { query("COMMIT"); }
    void rollback() override {
        // Some errors make SQLite roll back by itself, and a second ROLLBACK would then fail.
        // Autocommit is off only inside a transaction.
        if (!sqlite3_get_autocommit(db)) {
            query("ROLLBACK");
        }
    }
    // One writer at a time is SQLite's own rule; BEGIN IMMEDIATE already holds the lock.
    void lockSchema() override {}
    std::string_view engine() const override { return "sqlite"; }

  private:
    Statement compile(std::string_view sql) {
        sqlite3_stmt* raw = nullptr;
        // The length is passed because a string_view need not end in a zero byte. Only the first
        // statement in the text is compiled.
        if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &raw, nullptr) != SQLITE_OK) {
            throw DatabaseError(std::string("sqlite: ") + sqlite3_errmsg(db) + " in: " + std::string(sql));
        }
        return Statement(raw);
    }

    // Binds value number `position` to the parameter written $position in the SQL.
    void bind(sqlite3_stmt* statement, std::size_t position, const SqlValue& value) {
        // SQLite treats "$1" as a name, not a position, so its index must be looked up; values[0]
        // goes to "$1".
        const std::string name = "$" + std::to_string(position);
        const int index = sqlite3_bind_parameter_index(statement, name.c_str());
        if (index == 0) {
            throw DatabaseError("statement has no parameter " + name);
        }
        // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's values need not outlive the
        // call.
        const int rc =
            std::holds_alternative<std::int64_t>(value)
                ? sqlite3_bind_int64(statement, index, std::get<std::int64_t>(value))
                : sqlite3_bind_text(statement, index, std::get<std::string>(value).data(),
                                    static_cast<int>(std::get<std::string>(value).size()), SQLITE_TRANSIENT);
        if (rc != SQLITE_OK) {
            throw DatabaseError(std::string("sqlite bind: ") + sqlite3_errmsg(db));
        }
    }

    std::vector<SqlRow> rowsOf(sqlite3_stmt* statement) {
        std::vector<SqlRow> rows;
        for (;;) {
            const int rc = sqlite3_step(statement);
            if (rc == SQLITE_DONE) {
                break;
            }
            if (rc != SQLITE_ROW) {
                const std::string why = sqlite3_errmsg(db);
                sqlite3_reset(statement);
                throw DatabaseError("sqlite: " + why);
            }
            SqlRow row;
            for (int column = 0; column < sqlite3_column_count(statement); ++column) {
                if (sqlite3_column_type(statement, column) == SQLITE_NULL) {
                    row.emplace_back();
                } else {
                    // The text is fetched before its length, because this call may convert the
                    // column: the integer 42 arrives as "42" with length 2.
                    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
                    row.emplace_back(
                        std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column))));
                }
            }
            rows.push_back(std::move(row));
        }
        // Ends the statement's read, so one kept for reuse does not hold its snapshot open.
        sqlite3_reset(statement);
        return rows;
    }

    sqlite3* db = nullptr;
    std::map<std::string, Statement> statements;
};

} // namespace

std::unique_ptr<Database> openSqlite(const std::filesystem::path& file, SqliteSync sync) {
    return std::make_unique<SqliteDatabase>(file, sync);
}

} // namespace orbtangle::server

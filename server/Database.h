#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace orbtangle::server {

using SqlValue = std::variant<std::int64_t, std::string>;
// Every column comes back as text (NULL as nothing), the form both engines can give.
using SqlRow = std::vector<std::optional<std::string>>;

struct DatabaseError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// One connection to the store's database. Statements with parameters are prepared once, by
// name, and run with bound values only; their SQL uses $1, $2, ... which both engines read, so
// one text serves both. Every operation throws DatabaseError on failure.
class Database {
  public:
    virtual ~Database() = default;

    // Statements without parameters: the schema and its migrations.
    virtual std::vector<SqlRow> query(std::string_view sql) = 0;
    virtual void prepare(std::string_view name, std::string_view sql) = 0;
    virtual std::vector<SqlRow> run(std::string_view name, std::span<const SqlValue> values) = 0;

    // A write transaction; on SQLite it takes the write lock at once.
    virtual void begin() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
    // A read-only transaction: its reads see one committed state and wait for no writer.
    virtual void beginRead() = 0;
    // Inside a transaction: keeps other processes from migrating the same schema at once.
    virtual void lockSchema() = 0;

    virtual std::string_view engine() const = 0;
};

// How far a commit has gone when it returns: to the disk (survives a power cut), or to the
// operating system (survives a crash of the server, not of the machine).
enum class SqliteSync { Full, Normal };

// SQLite in WAL mode.
std::unique_ptr<Database> openSqlite(const std::filesystem::path& file, SqliteSync sync = SqliteSync::Full);
// PostgreSQL through libpq; `url` is a libpq connection URI.
std::unique_ptr<Database> openPostgres(const std::string& url);

} // namespace orbtangle::server

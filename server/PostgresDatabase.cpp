/*
 * Implements the Database interface over a single libpq connection, held from construction to
 * destruction. Statements are prepared by name, then run with their values bound as text; their
 * results pass through checked(), which throws DatabaseError on failure, and rowsOf(), which
 * copies them out. No lock guards the connection, and libpq does not allow concurrent use of one,
 * so callers must take turns.
 */
#include "server/Database.h"

#include <libpq-fe.h>

#include <set>

namespace orbtangle::server {
namespace {

struct ResultDeleter {
    void operator()(PGresult* result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

class PostgresDatabase final : public Database {
  public:
    explicit PostgresDatabase(const std::string& url) : connection(PQconnectdb(url.c_str())) {
        if (!connection || PQstatus(connection) != CONNECTION_OK) {
            // The message names host and port but never the password of the URL.
            const std::string why = connection ? PQerrorMessage(connection) : "out of memory";
            // A failed connection still has an object to free, and the destructor does not run
            // when the constructor throws. The message is copied first because its text belongs to
            // the connection.
            PQfinish(connection);
            throw DatabaseError("cannot connect to PostgreSQL: " + why);
        }
        // Notices (e.g. "relation already exists, skipping") are not the operator's concern.
        PQsetNoticeProcessor(
            connection, [](void*, const char*) {}, nullptr);
    }
    ~PostgresDatabase() override { PQfinish(connection); }
    PostgresDatabase(const PostgresDatabase&) = delete;
    PostgresDatabase& operator=(const PostgresDatabase&) = delete;

    std::vector<SqlRow> query(std::string_view sql) override {
        return rowsOf(checked(PQexec(connection, std::string(sql).c_str())));
    }

    void prepare(std::string_view name, std::string_view sql) override {
        const std::string key(name);
        checked(PQprepare(connection, key.c_str(), std::string(sql).c_str(), 0, nullptr));
        // Recorded only once the server has accepted the statement, so a failed prepare leaves the
        // name unknown to run().
        prepared.insert(key);
    }

    std::vector<SqlRow> run(std::string_view name, std::span<const SqlValue> values) override {
        const std::string key(name);
        if (!prepared.contains(key)) {
            throw DatabaseError("no statement " + key);
        }
        std::vector<std::string> texts;
        texts.reserve(values.size());
        for (const SqlValue& value : values) {
            texts.push_back(std::holds_alternative<std::int64_t>(value)
                                ? std::to_string(std::get<std::int64_t>(value))
                                : std::get<std::string>(value));
        }
        // Taken only when texts is complete: the pointers lead into its strings, which must
        // neither move nor die before PQexecPrepared returns.
        std::vector<const char*> pointers;
        for (const std::string& text : texts) {
            pointers.push_back(text.c_str());
        }
        return rowsOf(checked(PQexecPrepared(connection, key.c_str(), static_cast<int>(pointers.size()),
                                             pointers.data(), nullptr, nullptr, 0)));
    }

    void begin() override { query("BEGIN"); }
    // Every query up to the commit reads the same snapshot, whatever other connections commit
    // meanwhile.
    void beginRead() override { query("BEGIN ISOLATION LEVEL REPEATABLE READ, READ ONLY"); }
    void commit() override { query("COMMIT"); }
    void rollback() override {
        // Does nothing outside a transaction. The result is freed but not checked, so a failing
        // ROLLBACK does not replace the exception a caller is already handling.
        if (PQtransactionStatus(connection) != PQTRANS_IDLE) {
            Result ignored(PQexec(connection, "ROLLBACK"));
        }
    }
    // Several server processes may start together on one database; the lock ends with the
    // transaction.
    void lockSchema() override { query("SELECT pg_advisory_xact_lock(7538)"); }
    std::string_view engine() const override { return "postgresql"; }

  private:
    Result checked(PGresult* raw) {
        // Takes ownership before the status is looked at, so the throw below frees the result too.
        // A null result counts as a fatal error.
        Result result(raw);
        const ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            throw DatabaseError(std::string("postgresql: ") + PQerrorMessage(connection));
        }
        return result;
    }

    static std::vector<SqlRow> rowsOf(const Result& result) {
        std::vector<SqlRow> rows;
        for (int r = 0; r < PQntuples(result.get()); ++r) {
            SqlRow row;
            for (int c = 0; c < PQnfields(result.get()); ++c) {
                // PQgetvalue gives an empty string for NULL as well, so only this test keeps the
                // two apart: NULL becomes an empty optional.
                if (PQgetisnull(result.get(), r, c)) {
                    row.emplace_back();
                } else {
                    row.emplace_back(std::string(PQgetvalue(result.get(), r, c),
                                                 static_cast<std::size_t>(PQgetlength(result.get(), r, c))));
                }
            }
            rows.push_back(std::move(row));
        }
        return rows;
    }

    PGconn* connection;
    std::set<std::string> prepared;
};

} // namespace

std::unique_ptr<Database> openPostgres(const std::string& url) {
    return std::make_unique<PostgresDatabase>(url);
}

} // namespace orbtangle::server

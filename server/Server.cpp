/*
 * Turns command-line arguments into a running server and, at the end, an exit code. The options
 * choose the database, thread counts and ports; metrics, store, service and HTTP server are then
 * built in that order, later ones using earlier ones, and destroyed in reverse. Requests pass from
 * the HTTP server to the service, which is given the store to work with. A separate thread waits
 * for SIGTERM or SIGINT and asks the HTTP server to stop.
 */
#include "server/Server.h"

#include "server/Crypto.h"
#include "server/GameService.h"
#include "server/ServerLog.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/signal_set.hpp>

#include <algorithm>
#include <cstdio>
#include <thread>

namespace orbtangle::server {
namespace {

// The lambdas hold copies, so a later connection does not depend on options still existing.
// "sqlite:/tmp/a.db" loses its seven-character prefix and opens /tmp/a.db; other non-empty text
// goes to PostgreSQL unchanged.
StoreWorkers::Connect connectionTo(const ServerOptions& options) {
    if (options.db.rfind("sqlite:", 0) == 0) {
        return [file = options.db.substr(7), sync = options.sqliteSync] { return openSqlite(file, sync); };
    }
    if (!options.db.empty()) {
        return [url = options.db] { return openPostgres(url); };
    }
    return [file = options.dataDir / "orbtangle.sqlite3", sync = options.sqliteSync] {
        return openSqlite(file, sync);
    };
}

// Must agree with connectionTo(), because the writer and reader counts are chosen by this answer.
bool isSqlite(const ServerOptions& options) {
    return options.db.empty() || options.db.rfind("sqlite:", 0) == 0;
}

int networkThreads(const ServerOptions& options) {
    if (options.threads > 0) {
        return options.threads;
    }
    // hardware_concurrency() may return 0 when the count is unknown, which becomes 1 here; 16
    // cores give 4.
    return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
}

// SQLite's readers need no server, so one a core; PostgreSQL's take the connections configured.
int storeReaders(const ServerOptions& options) {
    return isSqlite(options) ? static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u))
                             : options.dbConnections;
}

struct Port {
    unsigned short number;
    Listener serves;
};

std::vector<Port> portsOf(const ServerOptions& options) {
    if (options.port) {
        return {{*options.port, Listener::Everything}};
    }
    return {{ProgressPort, Listener::Progress},
            {ConfigPort, Listener::Config},
            {StatisticsPort, Listener::Statistics},
            {FilesPort, Listener::Files}};
}

// Without a secret the server still signs seeds, with one of its own process: tokens die with it
// and other processes refuse them, which suits a game played on one machine and nothing more.
void drawSecretIfNone(ServerOptions& options) {
    if (!options.secret.empty()) {
        return;
    }
    options.secret = secureRandomBytes(32);
    logEvent(
        "warning", "no_secret",
        {{"why", "no secret is set (--secret-file, \"secret-file\" or " + std::string(SecretVariable) +
                     "): seed tokens are signed with a random secret of this process, so they end with it, "
                     "other processes refuse them and the day's seed differs between processes"}});
}

} // namespace

int runServer(const std::vector<std::string>& args) {
    const OptionsResult parsed = parseOptions(args);
    // Help exits with 0, bad arguments with 2 and later start failures with 1, so a calling script
    // can tell them apart.
    if (parsed.help) {
        std::fputs(usage().c_str(), stdout);
        return 0;
    }
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "orbtangle-server: %s\n%s", parsed.error.c_str(), usage().c_str());
        return 2;
    }
    ServerOptions options = parsed.options;
    std::error_code ec;
    // A directory that already exists is no error. The error_code form is used because this runs
    // outside the try block.
    std::filesystem::create_directories(options.dataDir, ec);
    if (ec) {
        logEvent("error", "start_failed",
                 {{"why", "cannot create " + options.dataDir.string() + ": " + ec.message()}});
        return 1;
    }
    try {
        // Fills in options.secret, so it has to come before the service is built from options.
        drawSecretIfNone(options);
        // SQLite has one writer; more connections would only wait for its lock.
        Metrics metrics;
        StoreWorkers store(
            connectionTo(options), isSqlite(options) ? 1 : options.dbConnections, options.maxBatch,
            storeReaders(options),
            [&metrics](std::size_t rows, double seconds) { metrics.observeCommit(rows, seconds); });
        GameService service(options, store, metrics);
        HttpServer http(
            options.http,
            [&service](IncomingRequest&& request, Respond respond) {
                service.handle(std::move(request), std::move(respond));
            },
            &GameService::refusal, GameService::corsHeaders());
        // The store and service need metrics before http exists, so this link back can only be
        // made here.
        metrics.readOpenConnectionsWith([&http] { return http.openConnections(); });

        std::vector<std::pair<unsigned short, Listener>> bound;
        for (const Port& port : portsOf(options)) {
            bound.emplace_back(http.listen(options.bind, port.number, static_cast<int>(port.serves)),
                               port.serves);
        }
        boost::asio::io_context signals;
        boost::asio::signal_set stopSignals(signals, SIGTERM, SIGINT);
        // The wait covers one signal and its handler runs on signalThread, as http.run() occupies
        // this one. A cancelled wait arrives with error set and must not count as a request to
        // stop.
        stopSignals.async_wait([&http](const boost::system::error_code& error, int signal) {
            if (!error) {
                logEvent("info", "stopping", {{"signal", std::to_string(signal)}});
                http.stop();
            }
        });
        std::thread signalThread([&signals] { signals.run(); });

        logEvent("info", "started",
                 {{"store", isSqlite(options) ? "sqlite" : "postgresql"},
                  {"files", options.files.string()},
                  {"data_dir", options.dataDir.string()}});
        for (const auto& [port, serves] : bound) {
            announceListening(options.bind, port);
        }
        http.run(networkThreads(options));
        // If run() returned without a signal, the signal loop would still be waiting and join()
        // would never return. Joining here also ends the handler's use of http before http is
        // destroyed.
        signals.stop();
        signalThread.join();
    } catch (const std::exception& error) {
        logEvent("error", "start_failed", {{"why", error.what()}});
        return 1;
    }
    logEvent("info", "stopped");
    return 0;
}

} // namespace orbtangle::server

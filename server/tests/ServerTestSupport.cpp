/*
 * Provides the stores, server processes and HTTP calls the server tests are built from. TestStore
 * makes a throw-away SQLite file or PostgreSQL schema, and ServerProcess starts the real
 * executable on it with stderr led into a pipe. A reader thread gathers that output under a lock;
 * the constructor waits there for the listening line and takes the port from it, and tests search
 * the same text. Requests then go over plain HTTP to that port. The store must outlive the
 * processes started on it.
 */
#include "server/tests/ServerTestSupport.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <curl/curl.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <random>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace servertest {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;

// getenv gives null for an unset variable, which must not reach std::string, so unset and empty
// both come back as an empty string.
std::string postgresUrl() {
    const char* url = std::getenv("ORBTANGLE_TEST_POSTGRES_URL");
    return url ? url : "";
}

bool skipWithoutPostgres(Backend backend) {
    return backend == Backend::Postgres && postgresUrl().empty();
}

namespace {

std::string randomName() {
    std::random_device device;
    std::uniform_int_distribution<int> digit(0, 35);
    std::string name = "test_";
    for (int i = 0; i < 12; ++i) {
        const int d = digit(device);
        // Values 0 to 9 become digits and 10 to 35 the letters a to z. With lower case only,
        // PostgreSQL reads the name the same whether quoted or not.
        name += static_cast<char>(d < 10 ? '0' + d : 'a' + d - 10);
    }
    return name;
}

// The schema's name doubles as the connections' application name, so that a test can find them.
std::string withSearchPath(const std::string& url, const std::string& schema) {
    // The "=" inside the options value is written %3D so that it is not taken for the URL's own
    // separator. The parameters start with "?" or, if the URL already has some, "&".
    return url + (url.find('?') == std::string::npos ? "?" : "&") + "options=-csearch_path%3D" + schema +
           "&application_name=" + schema;
}

} // namespace

TestStore::TestStore(Backend b) : backend(b) {
    if (backend == Backend::Sqlite) {
        dbUrl = "sqlite:" + (temp.path() / "test.sqlite3").string();
        // Leaves schema empty, which is how the destructor knows there is nothing to drop.
        return;
    }
    schema = randomName();
    // Uses the plain URL, since the schema that the store's own URL points to does not exist yet.
    orbtangle::server::openPostgres(postgresUrl())->query("CREATE SCHEMA " + schema);
    dbUrl = withSearchPath(postgresUrl(), schema);
}

TestStore::~TestStore() {
    if (!schema.empty()) {
        try {
            orbtangle::server::openPostgres(postgresUrl())->query("DROP SCHEMA " + schema + " CASCADE");
        } catch (const std::exception&) {
            // A schema left behind only costs space on a throw-away test server.
        }
    }
}

int TestStore::dropOtherConnections() const {
    // Finds the connections by the application name in the store's URL. This query's own
    // connection carries it too and is left out, or it would end itself. It needs a PostgreSQL
    // store, as SQLite has no such functions.
    const auto rows =
        open()->query("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE application_name = '" +
                      schema + "' AND pid <> pg_backend_pid()");
    return static_cast<int>(rows.size());
}

std::unique_ptr<orbtangle::server::Database> TestStore::open() const {
    // Seven characters are the length of "sqlite:", so openSqlite gets the bare path.
    return backend == Backend::Sqlite ? orbtangle::server::openSqlite(dbUrl.substr(7))
                                      : orbtangle::server::openPostgres(dbUrl);
}

// Turns both tables into one text, so that two states can be compared as strings. The ORDER BY
// clauses are needed because the database promises no row order of its own.
std::string TestStore::snapshot() const {
    auto db = open();
    std::string all;
    for (const char* sql :
         {"SELECT app_id, phone_id, phone_type, name, ratio, best, gems, star_string, score_string "
          "FROM devices ORDER BY app_id, phone_id",
          "SELECT app_id, package, ad_type, opens FROM opens ORDER BY app_id, package, ad_type"}) {
        for (const auto& row : db->query(sql)) {
            for (const auto& field : row) {
                all += field.value_or("NULL") + "|";
            }
            all += "\n";
        }
        all += "--\n";
    }
    return all;
}

ServerProcess::ServerProcess(const TestStore& store, std::vector<std::string> extra, int openFiles) {
    // Port 0 lets the system choose a free port, so servers can run side by side; the number is
    // read back from the log below.
    std::vector<std::string> args{ORBTANGLE_SERVER_EXECUTABLE,
                                  "--port",
                                  "0",
                                  "--data-dir",
                                  store.folder().string(),
                                  "--db",
                                  store.url(),
                                  "--files",
                                  (store.folder() / "files").string()};
    args.insert(args.end(), extra.begin(), extra.end());
    int pipeFds[2];
    // With close-on-exec, a server started later does not inherit this pipe. If it held the write
    // end, the reader would not see the end of the output when this server exits, and stop() would
    // hang in join. The copy that dup2 puts on stderr does not carry the flag and so survives
    // execv.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe failed");
    }
    pid = ::fork();
    if (pid == 0) {
        if (openFiles > 0) {
            // Set between fork and execv, so the limit binds the server and not the test process.
            const rlimit limit{static_cast<rlim_t>(openFiles), static_cast<rlim_t>(openFiles)};
            ::setrlimit(RLIMIT_NOFILE, &limit);
        }
        ::dup2(pipeFds[1], STDERR_FILENO);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        std::vector<char*> argv;
        for (std::string& arg : args) {
            argv.push_back(arg.data());
        }
        // execv takes the argument list as ended by a null pointer. The other entries point into
        // args, which has to stay unchanged until the call.
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    // Drains the pipe for as long as the server lives, since a full pipe would block the server in
    // its next log write.
    reader = std::thread([this, fd = pipeFds[0]] { readLog(fd); });

    const std::string mark = "listening on 127.0.0.1:";
    // Also returns early when the output ends, so a server that exits at once does not cost the
    // full twenty seconds.
    if (!waitForLog(mark, std::chrono::seconds(20))) {
        const std::string why = log();
        // Must come before the throw: a constructor that throws gets no destructor call, and
        // destroying a thread that is still joinable ends the program.
        stop(SIGKILL);
        throw std::runtime_error("the server did not start:\n" + why);
    }
    const std::string said = log();
    listening = std::stoi(said.substr(said.find(mark) + mark.size()));
}

bool ServerProcess::waitForLog(const std::string& text, std::chrono::milliseconds within) const {
    std::unique_lock guard(lock);
    // Wakes for the text or for the end of the output, whichever comes first. The search is then
    // repeated, because a closed log may or may not contain the text.
    heard.wait_for(guard, within, [&] { return closed || output.find(text) != std::string::npos; });
    return output.find(text) != std::string::npos;
}

std::size_t ServerProcess::countInLog(const std::string& text) const {
    std::lock_guard guard(lock);
    std::size_t count = 0;
    // Goes on behind each match, so overlapping ones are not counted: "aa" occurs once in "aaa".
    for (auto at = output.find(text); at != std::string::npos; at = output.find(text, at + text.size())) {
        ++count;
    }
    return count;
}

std::size_t ServerProcess::peakMemoryKiB() const {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0) {
            // Skips the six characters of "VmHWM:"; stoul passes over the blanks and stops before
            // the unit. The value is the largest resident size so far, not the present one.
            return std::stoul(line.substr(6));
        }
    }
    return 0;
}

// Every server a test starts must also stop cleanly: no crash, and under the sanitizers no
// leak or error report on the way out.
ServerProcess::~ServerProcess() {
    // A server the test has already stopped has pid -1 and is not judged again.
    if (pid > 0) {
        const int status = stop(SIGTERM);
        EXPECT_EQ(status, 0) << "the server did not stop cleanly:\n" << log();
    }
}

void ServerProcess::readLog(int fd) {
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        // Zero means that the last write end is closed, usually because the server has exited; a
        // negative value is an error. Both end the log.
        if (got <= 0) {
            break;
        }
        // Taken only after read returns, so that log() and the waiting calls are not blocked while
        // the server is silent.
        std::lock_guard guard(lock);
        output.append(buffer, static_cast<std::size_t>(got));
        heard.notify_all();
    }
    ::close(fd);
    std::lock_guard guard(lock);
    closed = true;
    heard.notify_all();
}

int ServerProcess::stop(int signal) {
    if (pid <= 0) {
        return -1;
    }
    ::kill(pid, signal);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // The number may be given to another process once waitpid has collected this one, so it must
    // not be signalled again. A second stop() returns -1.
    pid = -1;
    if (reader.joinable()) {
        // The server's exit closes the pipe and ends the reader, so after this join the log is
        // complete.
        reader.join();
    }
    // Follows the shell's convention: the exit code, or 128 plus the signal, so a server ended by
    // SIGKILL gives 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string ServerProcess::log() const {
    std::lock_guard guard(lock);
    return output;
}

std::string ServerProcess::url(const std::string& target) const {
    return "http://127.0.0.1:" + std::to_string(listening) + target;
}

nlohmann::json HttpAnswer::json() const {
    // With exceptions off, a body that is not JSON gives a discarded value instead of throwing.
    return nlohmann::json::parse(body, nullptr, false);
}

std::string HttpAnswer::header(const std::string& name) const {
    for (const auto& [key, value] : headers) {
        // HTTP header names do not depend on case, so "Content-Type" and "content-type" must
        // match.
        if (beast::iequals(key, name)) {
            return value;
        }
    }
    return {};
}

HttpAnswer request(int port, const std::string& method, const std::string& target, const std::string& body,
                   const std::string& contentType,
                   const std::vector<std::pair<std::string, std::string>>& headers) {
    HttpAnswer answer;
    try {
        asio::io_context io;
        beast::tcp_stream stream(io);
        stream.expires_after(std::chrono::seconds(20));
        stream.connect(
            asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)));
        http::request<http::string_body> out(http::string_to_verb(method), target, 11);
        out.set(http::field::host, "127.0.0.1");
        for (const auto& [name, value] : headers) {
            out.set(name, value);
        }
        // A POST gets its content type even with an empty body, while other methods get one only
        // if they carry a body.
        if (!body.empty() || method == "POST") {
            out.set(http::field::content_type, contentType);
        }
        out.body() = body;
        // Sets Content-Length from the body, so it has to follow the assignment above.
        out.prepare_payload();
        http::write(stream, out);
        beast::flat_buffer buffer;
        http::response_parser<http::string_body> in;
        // Raises the parser's limit to 64 MiB; a longer body would make read throw and be reported
        // as status 0.
        in.body_limit(64u << 20);
        http::read(stream, buffer, in);
        answer.status = static_cast<int>(in.get().result_int());
        answer.body = in.get().body();
        for (const auto& field : in.get()) {
            answer.headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
        }
    } catch (const std::exception&) {
        // A failed connection or broken reply is reported as status 0, which no HTTP answer has,
        // so tests can check for it without catching anything.
        answer.status = 0;
    }
    return answer;
}

HttpAnswer postForm(int port, const std::string& body) {
    return request(port, "POST", "/", body);
}

std::string formOf(const std::vector<std::pair<std::string, std::string>>& fields) {
    std::string body;
    for (const auto& [name, value] : fields) {
        // Only values are escaped, so "a b&c" is sent as a%20b%26c; names go out as they are. The
        // result is curl's memory and has to be released with curl_free.
        char* encoded = curl_easy_escape(nullptr, value.data(), static_cast<int>(value.size()));
        body += (body.empty() ? "" : "&") + name + "=" + encoded;
        curl_free(encoded);
    }
    return body;
}

std::vector<std::pair<std::string, std::string>> progressFields(const std::string& phoneId,
                                                                const std::string& name) {
    // Has the same synctype as an upload but sends no gems, score or level strings.
    return {{"synctype", "updatedata"},
            {"appId", "53"},
            {"phoneType", "android"},
            {"phoneId", phoneId},
            {"Ratio", "1080x1920"},
            {"PName", name},
            {"Emails", ""}};
}

std::vector<std::pair<std::string, std::string>> uploadFields(const std::string& phoneId, int score, int gems,
                                                              const std::string& name) {
    return {{"synctype", "updatedata"},
            {"appId", "53"},
            {"phoneType", "android"},
            {"phoneId", phoneId},
            {"gems", std::to_string(gems)},
            {"score", std::to_string(score)},
            {"lStarString", "1"},
            {"lScoreString", "1"},
            {"Ratio", "1080x1920"},
            {"PName", name},
            {"Emails", ""}};
}

} // namespace servertest

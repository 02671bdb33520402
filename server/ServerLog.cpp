/*
 * Formats log records as single lines and writes them, one at a time, to standard error or to a
 * replacement sink. An event passes from logEvent through lineOf, which adds time and escaping, to
 * writeLine, which holds the process-wide lock. EpisodeLog counts repeats under a lock of its own
 * and releases it before writing, so slow output does not block threads that only count.
 */
#include "server/ServerLog.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>

namespace orbtangle::server {
namespace {

// A static inside a function is built at first use, so logging works even while other globals are
// being constructed.
std::mutex& lineLock() {
    static std::mutex lock;
    return lock;
}

// Read or replace it only while holding lineLock.
LogSink& sink() {
    static LogSink current;
    return current;
}

void writeLine(const std::string& line) {
    std::lock_guard guard(lineLock());
    if (sink()) {
        // The sink runs with the lock held, so it must not call logEvent or setLogSink itself.
        sink()(line);
        return;
    }
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

// A reminder of an episode still under way, at most this often.
constexpr std::chrono::seconds EpisodeReminder{60};

std::string secondsSince(EpisodeLog::Clock::time_point start, EpisodeLog::Clock::time_point now) {
    return std::to_string(std::chrono::duration_cast<std::chrono::seconds>(now - start).count());
}

std::string utcNow() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm parts{};
    // Fills the caller's own struct, unlike gmtime, because lines are built before the lock is
    // taken.
    gmtime_r(&seconds, &parts);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", parts.tm_year + 1900,
                  parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec,
                  static_cast<int>(millis));
    return text;
}

bool needsQuotes(std::string_view value) {
    return value.empty() || value.find_first_of(" \"=\t") != std::string_view::npos;
}

// Control characters from a client never reach the log as they are (a forged line break).
std::string shown(std::string_view value) {
    std::string out;
    for (const char c : value) {
        // Where char is signed, a UTF-8 byte such as 0xC3 would be negative and pass for a control
        // character.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    return needsQuotes(value) ? "\"" + out + "\"" : out;
}

std::string lineOf(std::string_view level, std::string_view event, std::initializer_list<LogField> fields) {
    std::string line = "time=" + utcNow() + " level=" + std::string(level) + " event=" + std::string(event);
    for (const auto& [name, value] : fields) {
        line += ' ';
        line += name;
        line += '=';
        line += shown(value);
    }
    return line;
}

} // namespace

void logEvent(std::string_view level, std::string_view event, std::initializer_list<LogField> fields) {
    writeLine(lineOf(level, event, fields));
}

void setLogSink(LogSink next) {
    std::lock_guard guard(lineLock());
    sink() = std::move(next);
}

EpisodeLog::EpisodeLog(std::string_view l, std::string_view e) : level(l), event(e) {}

void EpisodeLog::occurred(std::initializer_list<LogField> fields) {
    const auto now = Clock::now();
    std::unique_lock guard(lock);
    // The first failure starts the episode and is logged at once; later ones only count until a
    // reminder is due.
    if (++count == 1) {
        started = lastLine = now;
        guard.unlock();
        logEvent(level, event, fields);
    } else if (now - lastLine >= EpisodeReminder) {
        // Set before unlocking, so two threads arriving together cannot both write the same
        // reminder.
        lastLine = now;
        const std::string seen = std::to_string(count);
        const std::string lasting = secondsSince(started, now);
        guard.unlock();
        writeLine(lineOf(level, event, fields) + " count=" + seen + " seconds=" + lasting);
    }
}

void EpisodeLog::ended() {
    const auto now = Clock::now();
    std::unique_lock guard(lock);
    // Without an episode nothing is written, so this can be called after each success.
    if (count == 0) {
        return;
    }
    const std::string seen = std::to_string(count);
    const std::string lasting = secondsSince(started, now);
    // The next failure then counts as the first of a new episode.
    count = 0;
    guard.unlock();
    logEvent("info", event + "_ended", {{"count", seen}, {"seconds", lasting}});
}

void announceListening(std::string_view address, unsigned short port) {
    writeLine("listening on " + std::string(address) + ":" + std::to_string(port));
}

} // namespace orbtangle::server

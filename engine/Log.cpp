#include "engine/Log.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>

namespace engine {
namespace {

struct LogState {
    std::ofstream file;
    std::string path;
    std::uintmax_t limit = Log::DefaultFileLimit;
    std::uintmax_t written = 0;
    bool toStderr = true;
    bool verbose = false;
    int nextHandle = 1;
    std::map<int, Log::Sink> sinks;
};

LogState& state() {
    static LogState s;
    return s;
}

// Local time to the millisecond, as "2026-12-25 08:42:13.250".
std::string timeStamp() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[32];
    const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    std::snprintf(text + length, sizeof text - length, ".%03d", static_cast<int>(millis));
    return text;
}

void setAsideIfFull(LogState& s) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(s.path, ec);
    s.written = ec ? 0 : size;
    if (s.written < s.limit) {
        return;
    }
    s.file.close();
    std::filesystem::rename(s.path, s.path + ".1", ec);
    s.written = 0;
}

void openAt(LogState& s) {
    s.file.close();
    s.file.clear();
    setAsideIfFull(s);
    s.file.open(s.path, std::ios::app);
}

void toOutputs(std::string_view line, bool toStderr) {
    auto& s = state();
    toStderr = toStderr && s.toStderr;
    if (!toStderr && !s.file.is_open()) {
        return;
    }
    const std::string stamped = timeStamp() + " " + std::string(line) + "\n";
    if (toStderr) {
        std::fwrite(stamped.data(), 1, stamped.size(), stderr);
    }
    if (s.file.is_open()) {
        s.file << stamped;
        s.file.flush();
        s.written += stamped.size();
        if (s.written >= s.limit) {
            openAt(s);
        }
    }
}

void toSinks(std::string_view line) {
    auto& s = state();
    // A sink may remove itself while we walk, so walk a copy of the handles.
    std::vector<int> handles;
    for (auto& [h, sink] : s.sinks) {
        handles.push_back(h);
    }
    for (int h : handles) {
        auto it = s.sinks.find(h);
        if (it != s.sinks.end()) {
            it->second(line);
        }
    }
}

} // namespace

void Log::write(std::string_view line) {
    toOutputs(line, true);
    toSinks(line);
}

void Log::trace(std::string_view line) {
    if (state().verbose) {
        toOutputs(line, true);
    }
    toSinks(line);
}

void Log::note(std::string_view line) {
    toOutputs(line, state().verbose);
    toSinks(line);
}

void Log::setVerbose(bool enabled) {
    state().verbose = enabled;
}

void Log::openFile(const std::string& path, std::uintmax_t limitBytes) {
    auto& s = state();
    s.path = path;
    s.limit = std::max<std::uintmax_t>(limitBytes, 1);
    openAt(s);
}

void Log::closeFile() {
    state().file.close();
}

void Log::setStderr(bool enabled) {
    state().toStderr = enabled;
}

int Log::addSink(Sink sink) {
    auto& s = state();
    int h = s.nextHandle++;
    s.sinks.emplace(h, std::move(sink));
    return h;
}

void Log::removeSink(int handle) {
    state().sinks.erase(handle);
}

LogCapture::LogCapture(std::size_t capacity)
    : captured(capacity),
      handle(Log::addSink([this](std::string_view l) { captured.push(std::string(l)); })) {}

LogCapture::~LogCapture() {
    Log::removeSink(handle);
}

bool LogCapture::contains(std::string_view text) const {
    return std::any_of(lines().begin(), lines().end(),
                       [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

std::vector<std::string> LogCapture::take() {
    return captured.take();
}

} // namespace engine

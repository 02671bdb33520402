/*
 * Hands each line to standard error, then to the open log file, then to the registered sinks, all
 * before write returns. The static functions share one LogState, built on first use, so logging
 * also works during static initialisation. LogCapture is one such sink: it registers itself on
 * construction and collects lines until its destructor removes it.
 */
#include "engine/Log.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>

namespace engine {
namespace {

struct LogState {
    std::ofstream file;
    bool toStderr = true;
    int nextHandle = 1;
    std::map<int, Log::Sink> sinks;
};

LogState& state() {
    static LogState s;
    return s;
}

} // namespace

void Log::write(std::string_view line) {
    auto& s = state();
    if (s.toStderr) {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    }
    if (s.file.is_open()) {
        s.file << line << '\n';
        // Flushed per line, so the file already holds the last lines if the process dies.
        s.file.flush();
    }
    // A sink may remove itself while we walk, so walk a copy of the handles.
    std::vector<int> handles;
    for (auto& [h, sink] : s.sinks) {
        handles.push_back(h);
    }
    for (int h : handles) {
        auto it = s.sinks.find(h);
        // Looked up again because an earlier sink may have removed this one; a sink added
        // meanwhile first hears the next line.
        if (it != s.sinks.end()) {
            it->second(line);
        }
    }
}

void Log::openFile(const std::string& path) {
    auto& s = state();
    s.file.close();
    s.file.clear();
    s.file.open(path, std::ios::app);
}

void Log::closeFile() {
    state().file.close();
}

void Log::setStderr(bool enabled) {
    state().toStderr = enabled;
}

int Log::addSink(Sink sink) {
    auto& s = state();
    // Handles are not reused, so removing a stale one erases nothing.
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

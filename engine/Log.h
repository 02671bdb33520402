#pragma once
#include "engine/Recent.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The game's plain line log: every line goes to standard error, to the log file once one is
// opened, and to any capture a test has installed.
class Log {
  public:
    static void write(std::string_view line);
    // Opens (appends to) the log file; an unopenable file only costs the file copy.
    static void openFile(const std::string& path);
    static void closeFile();
    static void setStderr(bool enabled);

    using Sink = std::function<void(std::string_view)>;
    // Returns a handle to pass to removeSink.
    static int addSink(Sink sink);
    static void removeSink(int handle);
};

// Captures log lines for the lifetime of the object (tests, drive mode): the latest `capacity`
// lines, so that a capture nobody reads stays within its memory.
class LogCapture {
  public:
    static constexpr std::size_t DefaultCapacity = 10000;

    explicit LogCapture(std::size_t capacity = DefaultCapacity);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::deque<std::string>& lines() const { return captured.entries(); }
    bool contains(std::string_view text) const;
    std::vector<std::string> take();
    // Lines let go since the last take.
    std::size_t dropped() const { return captured.dropped(); }

  private:
    Recent<std::string> captured;
    int handle;
};

} // namespace engine

#pragma once
#include "engine/Recent.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The game's plain line log. Warnings and errors (write) go to standard error and to the log
// file once one is opened, each line with its time; traces go there only in verbose runs.
// Captures a test or drive mode installs see every line, without the time.
class Log {
  public:
    static void write(std::string_view line);
    // What a developer follows a run by: host calls, adverts, dialogs.
    static void trace(std::string_view line);
    // What a run's log file must hold (its header): the file always, standard error when verbose.
    static void note(std::string_view line);
    static void setVerbose(bool enabled);

    // Opens (appends to) the log file; an unopenable file only costs the file copy. A file that
    // has reached the limit is set aside as "<path>.1" (replacing the one before), so the log
    // never takes more than twice the limit.
    static void openFile(const std::string& path, std::uintmax_t limitBytes = DefaultFileLimit);
    static void closeFile();
    static void setStderr(bool enabled);

    static constexpr std::uintmax_t DefaultFileLimit = 1024 * 1024;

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

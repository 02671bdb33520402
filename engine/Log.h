#pragma once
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

// Captures log lines for the lifetime of the object (tests, drive mode).
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return captured; }
    bool contains(std::string_view text) const;
    std::vector<std::string> take();

  private:
    int handle;
    std::vector<std::string> captured;
};

} // namespace engine

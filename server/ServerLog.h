#pragma once
#include <chrono>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

namespace orbtangle::server {

using LogField = std::pair<std::string_view, std::string>;

// One structured line on standard error, safe from any thread:
//   time=2026-12-25T08:50:01.123Z level=info event=listening port=7538
// Values with spaces, quotes or "=" are quoted, so a line always splits back into its fields.
void logEvent(std::string_view level, std::string_view event, std::initializer_list<LogField> fields = {});

// The plain line that tells a supervisor (or a test) where the server can be reached.
void announceListening(std::string_view address, unsigned short port);

// Where the lines go instead of standard error (an empty sink restores it): the fuzz target
// reads them rather than flood its own output.
using LogSink = std::function<void(std::string_view line)>;
void setLogSink(LogSink sink);

// A failure that can repeat thousands of times a second (a full disk, no file descriptors left)
// is logged once when it starts, then at most once a minute with a count, and once more, with
// the count, when it ends. Thread-safe.
class EpisodeLog {
  public:
    using Clock = std::chrono::steady_clock;
    EpisodeLog(std::string_view level, std::string_view event);

    void occurred(std::initializer_list<LogField> fields);
    // The thing works again; "<event>_ended" with the count, when there was an episode.
    void ended();

  private:
    std::string level;
    std::string event;
    std::mutex lock;
    std::size_t count = 0; // in the episode under way; 0: none
    Clock::time_point started;
    Clock::time_point lastLine;
};

} // namespace orbtangle::server

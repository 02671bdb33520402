#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace orbtangle::server {

// The time seed tokens are issued, aged and dated by. Tests may give a file holding the unix
// seconds instead, to move the server's days without waiting for them; nothing a client sends
// reaches it.
class ServerClock {
  public:
    ServerClock() = default;
    explicit ServerClock(std::filesystem::path testFile) : file(std::move(testFile)) {}

    std::int64_t nowSeconds() const;

  private:
    std::filesystem::path file;
};

// UTC days as "YYYY-MM-DD" and as days since 1970-01-01.
std::int64_t utcDayNumber(std::int64_t unixSeconds);
std::string dayText(std::int64_t dayNumber);
// Strict: four, two and two digits of a real date.
std::optional<std::int64_t> dayNumberOf(std::string_view text);

} // namespace orbtangle::server

/*
 * Supplies the unix time, from the system clock or from a file, and converts it between seconds,
 * UTC day numbers and date text. A time from nowSeconds goes through utcDayNumber to dayText, and
 * dayNumberOf turns such text back into the day number or refuses it. The conversions keep no
 * state.
 */
#include "server/ServerClock.h"

#include "server/Form.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace orbtangle::server {

namespace chrono = std::chrono;

std::int64_t ServerClock::nowSeconds() const {
    if (file.empty()) {
        return chrono::duration_cast<chrono::seconds>(chrono::system_clock::now().time_since_epoch()).count();
    }
    // Opened again at each call, so a rewritten file moves the clock at the next reading.
    std::ifstream in(file);
    std::string text;
    std::getline(in, text);
    const auto seconds = decimalIn(text, 0, std::int64_t{1} << 40);
    if (!seconds) {
        throw std::runtime_error("the test clock file " + file.string() + " holds no unix time");
    }
    return *seconds;
}

std::int64_t utcDayNumber(std::int64_t unixSeconds) {
    // Floor, not truncation: 86399 is day 0, 86400 is day 1 and -1 is day -1.
    return chrono::floor<chrono::days>(chrono::sys_seconds(chrono::seconds(unixSeconds)))
        .time_since_epoch()
        .count();
}

std::string dayText(std::int64_t dayNumber) {
    const chrono::year_month_day date{chrono::sys_days(chrono::days(dayNumber))};
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

std::optional<std::int64_t> dayNumberOf(std::string_view text) {
    // Checked first so that the substr calls below stay inside the text.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
        return std::nullopt;
    }
    const auto year = decimalIn(text.substr(0, 4), 1970, 9999);
    const auto month = decimalIn(text.substr(5, 2), 1, 12);
    const auto day = decimalIn(text.substr(8, 2), 1, 31);
    if (!year || !month || !day) {
        return std::nullopt;
    }
    const chrono::year_month_day date{chrono::year(static_cast<int>(*year)),
                                      chrono::month(static_cast<unsigned>(*month)),
                                      chrono::day(static_cast<unsigned>(*day))};
    // The ranges above let 2023-02-30 through; the calendar check refuses it.
    if (!date.ok()) {
        return std::nullopt;
    }
    return chrono::sys_days(date).time_since_epoch().count();
}

} // namespace orbtangle::server

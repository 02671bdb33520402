#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace data {

// The "|"-separated strings of decimal integers the game keeps in the preference store and
// exchanges with the server (level records, hint counters).
class RecordString {
  public:
    static std::vector<std::string_view> split(std::string_view record);

    // A field as a count (a decimal integer, 0 or more, surrounding blanks allowed); nothing for
    // anything else, so a damaged field cannot poison the fields around it.
    static std::optional<int> readCount(std::string_view field);

    // The first `count` values joined by "|", missing ones written as 0.
    static std::string join(const std::vector<int>& values, std::size_t count);
};

} // namespace data

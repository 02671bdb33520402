/*
 * Turns "|"-separated records into fields, fields into counts, and counts back into a record. The
 * fields from split are views into the caller's text, so that text must outlive them.
 */
#include "data/RecordString.h"

#include <charconv>

namespace data {

std::vector<std::string_view> RecordString::split(std::string_view record) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (std::size_t bar = record.find('|'); bar != std::string_view::npos; bar = record.find('|', start)) {
        fields.push_back(record.substr(start, bar - start));
        start = bar + 1;
    }
    // The rest after the last bar is a field too, even when empty: "3|0|" gives three fields and
    // an empty record gives one.
    fields.push_back(record.substr(start));
    return fields;
}

namespace {

std::string_view trimBlanks(std::string_view text) {
    constexpr std::string_view blanks = " \t\r\n";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

} // namespace

std::optional<int> RecordString::readCount(std::string_view field) {
    const std::string_view digits = trimBlanks(field);
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // from_chars stops at the first character it cannot use, so the end check is what rejects
    // "12a". A number too large for int sets error, and "-3" parses but fails the sign check.
    if (digits.empty() || error != std::errc{} || end != digits.data() + digits.size() || value < 0) {
        return std::nullopt;
    }
    return value;
}

std::string RecordString::join(const std::vector<int>& values, std::size_t count) {
    std::string record;
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) {
            record += '|';
        }
        // Values 3 and 0 with count 4 give "3|0|0|0"; a count below the size drops the tail.
        record += std::to_string(i < values.size() ? values[i] : 0);
    }
    return record;
}

} // namespace data

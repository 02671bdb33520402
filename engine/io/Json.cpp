#include "engine/io/Json.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace engine {
namespace {

// Counts bracket nesting outside strings, so a deep document is refused before it is built.
bool nestingWithinLimit(std::string_view text) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            escaped = !escaped && c == '\\';
            inString = escaped || c != '"';
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > MaxJsonDepth) {
                return false;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

template <typename Number> std::optional<std::int32_t> narrowed(Number number) {
    if (!std::in_range<std::int32_t>(number)) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(number);
}

constexpr std::string_view Replacement = "\xEF\xBF\xBD";
constexpr std::string_view ReplacementEscape = "\\uFFFD";

// Length of the well-formed UTF-8 sequence at the start of `text`, or 0.
std::size_t utf8SequenceLength(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) {
        return 1;
    }
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (text.size() < length || byte(1) < low || byte(1) > high) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) {
            return 0;
        }
    }
    return length;
}

// The code unit of a "\uXXXX" escape at the start of `text`, if there is one.
std::optional<unsigned> escapedUnit(std::string_view text) {
    if (text.size() < 6 || text[0] != '\\' || text[1] != 'u') {
        return std::nullopt;
    }
    unsigned unit = 0;
    for (char c : text.substr(2, 4)) {
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
        if (digit < 0) {
            return std::nullopt;
        }
        unit = unit * 16 + static_cast<unsigned>(digit);
    }
    return unit;
}

bool isHighSurrogate(unsigned unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(unsigned unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// How many bytes of an escape at the start of `text` (inside a string) to copy as they are;
// 0 when they are half a pair and become U+FFFD.
std::size_t keptEscape(std::string_view text) {
    const auto unit = escapedUnit(text);
    if (!unit) {
        return std::min<std::size_t>(2, text.size());
    }
    if (isHighSurrogate(*unit)) {
        const auto next = escapedUnit(text.substr(6));
        return next && isLowSurrogate(*next) ? 12 : 0;
    }
    return isLowSurrogate(*unit) ? 0 : 6;
}

// Length of the run of plain ASCII at the start of `text`, which is copied as it stands: no
// quote or backslash (they change what the bytes after them mean) and nothing to check as UTF-8.
// Stores hold long runs of it, so they are copied whole rather than byte by byte.
std::size_t plainRunLength(std::string_view text) {
    const char* const bytes = text.data();
    std::size_t length = 0;
    while (length < text.size() && bytes[length] != '"' && bytes[length] != '\\' &&
           static_cast<unsigned char>(bytes[length]) < 0x80) {
        ++length;
    }
    return length;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool startsNumber(char c) {
    return c == '-' || isDigit(c);
}

std::size_t numberTokenLength(std::string_view text) {
    const auto end = std::find_if(text.begin(), text.end(), [](char c) {
        return !startsNumber(c) && c != '+' && c != '.' && c != 'e' && c != 'E';
    });
    return static_cast<std::size_t>(end - text.begin());
}

// JSON's number grammar: -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
bool isJsonNumber(std::string_view text) {
    std::size_t i = 0;
    const auto skip = [&](auto accepted) {
        const std::size_t start = i;
        while (i < text.size() && accepted(text[i])) {
            ++i;
        }
        return i > start;
    };
    const auto skipOne = [&](std::string_view accepted) {
        if (i < text.size() && accepted.find(text[i]) != std::string_view::npos) {
            ++i;
            return true;
        }
        return false;
    };
    skipOne("-");
    if (!skipOne("0") && !skip(isDigit)) {
        return false;
    }
    if (skipOne(".") && !skip(isDigit)) {
        return false;
    }
    if (skipOne("eE")) {
        skipOne("+-");
        if (!skip(isDigit)) {
            return false;
        }
    }
    return i == text.size();
}

// The parser's own verdict on a well-formed number, so that exactly the numbers it refuses for
// their size are replaced and a malformed one still makes the document invalid.
bool isBeyondDoubleRange(std::string_view number) {
    if (!isJsonNumber(number)) {
        return false;
    }
    try {
        [[maybe_unused]] const auto parsed = nlohmann::json::parse(number);
        return false;
    } catch (const nlohmann::json::out_of_range&) {
        return true;
    } catch (const nlohmann::json::exception&) {
        return false;
    }
}

// Length of the string starting with the quote at the start of `text`, quotes included.
std::size_t stringTokenLength(std::string_view text) {
    for (std::size_t i = 1; i < text.size(); ++i) {
        if (text[i] == '\\') {
            ++i;
        } else if (text[i] == '"') {
            return i + 1;
        }
    }
    return text.size();
}

} // namespace

std::string withHugeNumbersAsNull(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const std::string_view rest = text.substr(i);
        std::size_t length = 1;
        if (rest[0] == '"') {
            length = stringTokenLength(rest);
        } else if (startsNumber(rest[0])) {
            length = numberTokenLength(rest);
        }
        const std::string_view token = rest.substr(0, length);
        out += startsNumber(token[0]) && isBeyondDoubleRange(token) ? "null" : token;
        i += length;
    }
    return out;
}

std::string withRepairedStrings(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    bool inString = false;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::string_view rest = text.substr(i);
        if (const std::size_t plain = plainRunLength(rest); plain > 0) {
            out += rest.substr(0, plain);
            i += plain;
            continue;
        }
        if (inString && rest[0] == '\\') {
            const std::size_t kept = keptEscape(rest);
            out += kept == 0 ? ReplacementEscape : rest.substr(0, kept);
            i += kept == 0 ? 6 : kept;
            continue;
        }
        const std::size_t length = utf8SequenceLength(rest);
        if (length == 0) {
            out += Replacement;
            ++i;
            continue;
        }
        if (rest[0] == '"') {
            inString = !inString;
        }
        out += rest.substr(0, length);
        i += length;
    }
    return out;
}

std::optional<nlohmann::json> parseJson(std::string_view text, std::size_t maxBytes) {
    if (text.size() > maxBytes || text.find('\0') != std::string_view::npos || !nestingWithinLimit(text)) {
        return std::nullopt;
    }
    try {
        auto document = nlohmann::json::parse(text, nullptr, false);
        if (document.is_discarded()) {
            return std::nullopt;
        }
        return document;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

const nlohmann::json* jsonMember(const nlohmann::json* object, std::string_view name) {
    if (object == nullptr || !object->is_object()) {
        return nullptr;
    }
    auto it = object->find(name);
    return it == object->end() ? nullptr : &*it;
}

const nlohmann::json* jsonMember(const nlohmann::json& object, std::string_view name) {
    return jsonMember(&object, name);
}

std::optional<std::int32_t> jsonInt(const nlohmann::json* value) {
    if (value == nullptr || !value->is_number_integer()) {
        return std::nullopt;
    }
    // Large positive numbers are kept unsigned, so read each kind as itself before narrowing.
    if (value->is_number_unsigned()) {
        return narrowed(value->get<std::uint64_t>());
    }
    return narrowed(value->get<std::int64_t>());
}

std::optional<std::int32_t> jsonWholeInt(const nlohmann::json* value) {
    if (value == nullptr || !value->is_number_float()) {
        return jsonInt(value);
    }
    const double number = value->get<double>();
    // The range test first: converting a double outside the range is undefined.
    if (!(number >= std::numeric_limits<std::int32_t>::min() &&
          number <= std::numeric_limits<std::int32_t>::max()) ||
        number != std::trunc(number)) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(number);
}

std::optional<std::string> jsonString(const nlohmann::json* value) {
    if (value == nullptr || !value->is_string()) {
        return std::nullopt;
    }
    return value->get<std::string>();
}

bool jsonIsNull(const nlohmann::json* value) {
    return value != nullptr && value->is_null();
}

} // namespace engine

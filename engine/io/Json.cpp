#include "engine/io/Json.h"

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

} // namespace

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

/*
 * Decodes and checks the text of form bodies and query strings. parseForm splits on '&' and on the
 * first '=', and passes each half to formDecode, which handles '+' and leaves the rest to
 * percentDecode. decimalIn and isCleanText then judge single decoded values and know nothing of
 * the form they came from.
 */
#include "server/Form.h"

#include <curl/curl.h>
#include <nlohmann/json.hpp>

#include <charconv>
#include <memory>

namespace orbtangle::server {
namespace {

std::string formDecode(std::string_view text) {
    std::string spaced(text);
    // Plus signs go first: once "%2B" is decoded, a literal plus could no longer be told from a
    // space.
    for (char& c : spaced) {
        if (c == '+') {
            c = ' ';
        }
    }
    return percentDecode(spaced);
}

// The JSON writer checks UTF-8 strictly (overlong forms, surrogates, truncated sequences).
bool isValidUtf8(std::string_view text) {
    try {
        static_cast<void>(nlohmann::json(std::string(text)).dump());
        return true;
    } catch (const nlohmann::json::type_error&) {
        return false;
    }
}

} // namespace

std::string percentDecode(std::string_view text) {
    // libcurl's decoder; the handle argument is unused by it.
    int length = 0;
    // libcurl allocates the result, hence curl_free. The length is kept because decoded text may
    // contain NUL.
    std::unique_ptr<char, decltype(&curl_free)> decoded(
        curl_easy_unescape(nullptr, text.data(), static_cast<int>(text.size()), &length), &curl_free);
    return decoded ? std::string(decoded.get(), static_cast<std::size_t>(length)) : std::string();
}

FormResult parseForm(std::string_view body) {
    FormResult result;
    while (!body.empty()) {
        const auto amp = body.find('&');
        const std::string_view pair = body.substr(0, amp);
        body = amp == std::string_view::npos ? std::string_view() : body.substr(amp + 1);
        if (pair.empty()) {
            continue;
        }
        const auto eq = pair.find('=');
        std::string name = formDecode(pair.substr(0, eq));
        std::string value = eq == std::string_view::npos ? std::string() : formDecode(pair.substr(eq + 1));
        if (name.empty()) {
            result.error = "a field without a name";
            return result;
        }
        // On an error the fields read so far stay in the result, so callers must look at the error
        // first.
        if (!result.fields.emplace(name, std::move(value)).second) {
            result.error = "field \"" + name + "\" given twice";
            return result;
        }
    }
    return result;
}

std::optional<std::int64_t> decimalIn(std::string_view text, std::int64_t min, std::int64_t max) {
    if (text.empty() || text.front() < '0' || text.front() > '9') {
        return std::nullopt;
    }
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // "12a" stops at the 'a' and fails the end test; a number too big for 64 bits sets the error
    // code.
    if (error != std::errc{} || end != text.data() + text.size() || value < min || value > max) {
        return std::nullopt;
    }
    return value;
}

bool isCleanText(std::string_view text, std::size_t maxBytes) {
    if (text.size() > maxBytes) {
        return false;
    }
    for (const char c : text) {
        // Where char is signed, UTF-8 bytes from 0x80 up would be negative and count as control
        // characters without this cast.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            return false;
        }
    }
    return isValidUtf8(text);
}

} // namespace orbtangle::server

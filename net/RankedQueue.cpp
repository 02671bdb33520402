/*
 * Keeps finished ranked games in the preferences until the server has decided on them, as one JSON
 * array ordered from oldest to newest. Nothing is cached in memory: waiting parses the stored text
 * each time, and keep and forget read the list, change it and write it back whole through store.
 * The hex and decimal helpers turn replay bytes and 64-bit seeds into text and back, and the
 * server exchanges use them too.
 */
#include "net/RankedQueue.h"

#include "data/publicMethods.h"
#include "engine/Log.h"
#include "engine/io/Json.h"
#include "engine/io/Prefs.h"

#include <algorithm>
#include <charconv>

using data::FinishedGame;
using data::publicMethods;

namespace net {
namespace {

// A digit's position is its value, for writing and reading alike. Only lower case is listed, so
// hexValue gives -1 for 'A'.
constexpr std::string_view HexDigits = "0123456789abcdef";

// The replay is hex because a JSON string must be valid UTF-8, which raw bytes need not be. Keys
// and formats must match what fromJson reads.
nlohmann::json toJson(const FinishedGame& game) {
    return {{"token", game.token.token}, {"seed", std::to_string(game.token.seed)},
            {"day", game.token.day},     {"replay", hexOfBytes(game.replay)},
            {"score", game.score},       {"level", game.level}};
}

std::optional<FinishedGame> fromJson(const nlohmann::json& entry) {
    auto token = engine::jsonString(engine::jsonMember(entry, "token"));
    auto seed = decimalSeed(engine::jsonString(engine::jsonMember(entry, "seed")).value_or(""));
    auto day = engine::jsonString(engine::jsonMember(entry, "day"));
    auto replayHex = engine::jsonString(engine::jsonMember(entry, "replay"));
    auto replay = replayHex ? bytesOfHexText(*replayHex) : std::nullopt;
    auto score = engine::jsonInt(engine::jsonMember(entry, "score"));
    auto level = engine::jsonInt(engine::jsonMember(entry, "level"));
    // The token must not be empty, as it identifies the game. An empty day or replay is accepted,
    // and an ordinary seed does have an empty day.
    if (!token || token->empty() || !seed || !day || !replay || !score || !level) {
        return std::nullopt;
    }
    return FinishedGame{{std::move(*token), *seed, std::move(*day)}, std::move(*replay), *score, *level};
}

int hexValue(char digit) {
    const auto at = HexDigits.find(digit);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

} // namespace

// Unreadable entries are skipped without failing the rest. They vanish from storage at the next
// keep that adds a game or the next forget, as both write back only what was read here.
std::vector<FinishedGame> RankedQueue::waiting() {
    const auto list = engine::parseJson(publicMethods::prefs().getString(PrefsKey));
    std::vector<FinishedGame> games;
    if (!list || !list->is_array()) {
        return games;
    }
    for (const auto& entry : *list) {
        if (auto game = fromJson(entry)) {
            games.push_back(std::move(*game));
        }
    }
    return games;
}

void RankedQueue::keep(const FinishedGame& game) {
    std::vector<FinishedGame> games = waiting();
    // A token is stored once: keeping the same game again changes nothing, and the first entry
    // stays.
    if (std::any_of(games.begin(), games.end(),
                    [&](const auto& g) { return g.token.token == game.token.token; })) {
        return;
    }
    games.push_back(game);
    // The list grows by one per call, so removing the single oldest game brings it back to
    // MaxKept. The log line reads that game's score and must come before the erase.
    if (games.size() > MaxKept) {
        engine::Log::write("ranked game of score " + std::to_string(games.front().score) +
                           " dropped unsent: " + std::to_string(MaxKept) + " games wait already");
        games.erase(games.begin());
    }
    store(games);
}

// An unknown token removes nothing, so forgetting a game that was already dropped does no harm.
void RankedQueue::forget(const std::string& token) {
    std::vector<FinishedGame> games = waiting();
    std::erase_if(games, [&](const FinishedGame& g) { return g.token.token == token; });
    store(games);
}

void RankedQueue::store(const std::vector<FinishedGame>& games) {
    engine::Prefs& prefs = publicMethods::prefs();
    // An empty queue deletes the key instead of storing an empty array.
    if (games.empty()) {
        prefs.deleteKey(PrefsKey);
        return;
    }
    nlohmann::json list = nlohmann::json::array();
    for (const FinishedGame& game : games) {
        list.push_back(toJson(game));
    }
    prefs.setString(PrefsKey, list.dump());
}

std::optional<std::uint64_t> decimalSeed(std::string_view text) {
    std::uint64_t seed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seed);
    // The whole text must be the number: "12x" stops early, "-1" and " 1" do not start with a
    // digit, and 18446744073709551616 is one above the 64-bit maximum, so all yield nothing.
    return !text.empty() && error == std::errc{} && end == text.data() + text.size() ? std::optional(seed)
                                                                                     : std::nullopt;
}

std::string hexOfBytes(std::string_view bytes) {
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        // Where char is signed, a byte from 0x80 up would be negative and give a wrong index,
        // hence the cast. Byte 0x3f becomes "3f".
        const auto byte = static_cast<unsigned char>(c);
        hex += HexDigits[byte >> 4];
        hex += HexDigits[byte & 0xf];
    }
    return hex;
}

// Inverse of hexOfBytes: "3f" gives 3 * 16 + 15 = 63. Empty text gives an empty string, not a
// failure, while an odd length or one bad digit rejects the whole text.
std::optional<std::string> bytesOfHexText(std::string_view hex) {
    if (hex.size() % 2 != 0) {
        return std::nullopt;
    }
    std::string bytes;
    bytes.reserve(hex.size() / 2);
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int high = hexValue(hex[i]);
        const int low = hexValue(hex[i + 1]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        bytes += static_cast<char>(high * 16 + low);
    }
    return bytes;
}

} // namespace net

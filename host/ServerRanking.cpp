#include "host/ServerRanking.h"

#include "engine/io/Json.h"

#include <algorithm>
#include <cctype>

namespace orbtangle {
namespace {

// Device ids are hex digits; one that would need escaping in a query is left out, and the
// ranking then comes without the player's row.
bool needsNoEscaping(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.' || c == '~';
    });
}

std::optional<RankingRow> rowOf(const nlohmann::json& entry) {
    const auto* rank = engine::jsonMember(entry, "rank");
    const auto* score = engine::jsonMember(entry, "score");
    const auto name = engine::jsonString(engine::jsonMember(entry, "name"));
    const auto* you = engine::jsonMember(entry, "you");
    if (!rank || !rank->is_number_integer() || !score || !score->is_number_integer() || !name || !you ||
        !you->is_boolean()) {
        return std::nullopt;
    }
    return RankingRow{rank->get<long long>(), *name, score->get<long long>(), you->get<bool>()};
}

} // namespace

std::string rankingUrl(const ServerEndpoint& server, int appId, const std::string& phoneId, int limit) {
    return "http://" + server.host + ":" + std::to_string(server.port) +
           "/leaderboard?appId=" + std::to_string(appId) + "&limit=" + std::to_string(limit) +
           (needsNoEscaping(phoneId) ? "&around=" + phoneId : "");
}

std::optional<std::vector<RankingRow>> parseRanking(std::string_view body) {
    const auto document = engine::parseJson(body);
    const auto* entries = document ? engine::jsonMember(*document, "entries") : nullptr;
    if (!entries || !entries->is_array()) {
        return std::nullopt;
    }
    std::vector<RankingRow> rows;
    for (const auto& entry : *entries) {
        auto row = rowOf(entry);
        if (!row) {
            return std::nullopt;
        }
        rows.push_back(std::move(*row));
    }
    return rows;
}

std::string rankingText(const std::vector<RankingRow>& rows) {
    std::string text;
    for (const RankingRow& row : rows) {
        text += (text.empty() ? "" : "\n") + std::to_string(row.rank) + ". " + row.name + "  " +
                std::to_string(row.score) + (row.you ? "  (you)" : "");
    }
    return text;
}

} // namespace orbtangle

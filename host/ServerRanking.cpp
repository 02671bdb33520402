#include "host/ServerRanking.h"

#include "data/GameData.h"
#include "engine/io/Http.h"
#include "engine/io/Json.h"

namespace orbtangle {
namespace {

std::optional<LeaderboardEntry> rowOf(const nlohmann::json& entry) {
    const auto* rank = engine::jsonMember(entry, "rank");
    const auto* score = engine::jsonMember(entry, "score");
    const auto name = engine::jsonString(engine::jsonMember(entry, "name"));
    const auto* you = engine::jsonMember(entry, "you");
    if (!rank || !rank->is_number_integer() || !score || !score->is_number_integer() || !name || !you ||
        !you->is_boolean()) {
        return std::nullopt;
    }
    return LeaderboardEntry{rank->get<long long>(), *name, score->get<long long>(), you->get<bool>()};
}

} // namespace

std::string rankingUrl(const ServerEndpoint& server, int appId, const std::string& phoneId, int limit) {
    return "http://" + server.host + ":" + std::to_string(server.port) +
           "/leaderboard?appId=" + std::to_string(appId) + "&limit=" + std::to_string(limit) +
           "&around=" + engine::percentEncoded(phoneId);
}

std::optional<std::vector<LeaderboardEntry>> parseRanking(std::string_view body) {
    const auto document = engine::parseJson(body);
    const auto* entries = document ? engine::jsonMember(*document, "entries") : nullptr;
    if (!entries || !entries->is_array()) {
        return std::nullopt;
    }
    std::vector<LeaderboardEntry> rows;
    for (const auto& entry : *entries) {
        auto row = rowOf(entry);
        if (!row) {
            return std::nullopt;
        }
        rows.push_back(std::move(*row));
    }
    return rows;
}

ServerLeaderboard::ServerLeaderboard(std::function<ServerEndpoint()> address, engine::HttpOptions options)
    : server(std::move(address)), limits(options) {}

void ServerLeaderboard::refresh() {
    request.reset();
    const ServerEndpoint endpoint = server ? server() : ServerEndpoint{};
    if (endpoint.host.empty()) {
        answer.reset();
        return;
    }
    const GameData& game = GameData::getInstance();
    request = std::make_shared<engine::HttpRequest>(
        engine::HttpRequest::get(rankingUrl(endpoint, game.appId, game.Phone_UUID, Rows), limits));
}

std::optional<std::vector<LeaderboardEntry>> ServerLeaderboard::entries() const {
    if (request) {
        request->poll();
        if (request->isDone()) {
            const auto rows = request->error().empty() ? parseRanking(request->text()) : std::nullopt;
            answer = rows.value_or(std::vector<LeaderboardEntry>{});
            request.reset();
        }
    }
    return answer && !answer->empty() ? answer : std::nullopt;
}

bool ServerLeaderboard::settled() const {
    entries();
    return !request;
}

} // namespace orbtangle

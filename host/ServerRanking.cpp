#include "host/ServerRanking.h"

#include "data/GameData.h"
#include "engine/io/Http.h"
#include "engine/io/Json.h"

using data::GameData;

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

std::string rankingUrl(const ServerEndpoint& server, int appId, const std::string& phoneId, int limit,
                       long long best) {
    const bool ipv6 = server.host.find(':') != std::string::npos;
    return server.scheme + "://" + (ipv6 ? "[" + server.host + "]" : server.host) + ":" +
           std::to_string(server.port) + server.path + "leaderboard?appId=" + std::to_string(appId) +
           "&limit=" + std::to_string(limit) + "&around=" + engine::percentEncoded(phoneId) +
           (best > 0 ? "&score=" + std::to_string(best) : "");
}

std::optional<RankingAnswer> parseRanking(std::string_view body) {
    const auto document = engine::parseJson(body);
    const auto* entries = document ? engine::jsonMember(*document, "entries") : nullptr;
    if (!entries || !entries->is_array()) {
        return std::nullopt;
    }
    RankingAnswer answer;
    for (const auto& entry : *entries) {
        auto row = rowOf(entry);
        if (!row) {
            return std::nullopt;
        }
        answer.rows.push_back(std::move(*row));
    }
    if (const auto* rank = engine::jsonMember(*document, "scoreRank"); rank && rank->is_number_integer()) {
        answer.bestRank = rank->get<long long>();
    }
    return answer;
}

ServerLeaderboard::ServerLeaderboard(std::function<ServerEndpoint()> address, engine::HttpOptions options,
                                     std::function<long long()> best)
    : server(std::move(address)), limits(options), localBest(std::move(best)) {}

void ServerLeaderboard::refresh() {
    request.reset();
    const ServerEndpoint endpoint = server ? server() : ServerEndpoint{};
    if (endpoint.host.empty()) {
        answer.reset();
        return;
    }
    askedBest = localBest ? localBest() : 0;
    const GameData& game = GameData::getInstance();
    request = std::make_shared<engine::HttpRequest>(
        engine::HttpRequest::get(rankingUrl(endpoint, game.appId, game.Phone_UUID, Rows, askedBest), limits));
}

std::optional<std::vector<LeaderboardEntry>> ServerLeaderboard::entries() const {
    if (request) {
        request->poll();
        if (request->isDone()) {
            const auto reply = request->error().empty() ? parseRanking(request->text()) : std::nullopt;
            answer = reply.value_or(RankingAnswer{});
            request.reset();
        }
    }
    if (!answer || answer->rows.empty()) {
        return std::nullopt;
    }
    return withOwnRow(answer->rows, askedBest, answer->bestRank, GameData::getInstance().Phone_Name, Rows);
}

bool ServerLeaderboard::settled() const {
    entries();
    return !request;
}

} // namespace orbtangle

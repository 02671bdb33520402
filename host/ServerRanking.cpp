/*
 * Asks the game server for its ranking over HTTP and turns the JSON answer into leaderboard rows.
 * refresh() starts a request and returns without an answer; entries() polls it, and streak() and
 * settled() go through entries(), so an answer is taken in only while one of these is being
 * called. A held request means a fetch is under way. The last answer outlives a refresh until the
 * next reply replaces it or the server address turns out empty.
 */
#include "host/ServerRanking.h"

#include "data/GameData.h"
#include "engine/io/Http.h"
#include "engine/io/Json.h"

#include <cstdio>

using data::GameData;

namespace orbtangle {
namespace {

// Strict on types: a score of 900.0 or "900" is not an integer and refuses the row, which makes
// parseRanking refuse the whole answer.
std::optional<LeaderboardEntry> rowOf(const nlohmann::json& entry) {
    const auto* rank = engine::jsonMember(entry, "rank");
    const auto* score = engine::jsonMember(entry, "score");
    const auto name = engine::jsonString(engine::jsonMember(entry, "name"));
    const auto* you = engine::jsonMember(entry, "you");
    if (!rank || !rank->is_number_integer() || !score || !score->is_number_integer() || !name || !you ||
        !you->is_boolean()) {
        return std::nullopt;
    }
    // The replay id may be left out, which gives an empty id that replayAddress() answers with no
    // address. A member of another type, such as a number, refuses the row.
    const auto* replay = engine::jsonMember(entry, "replay");
    if (replay && !replay->is_string()) {
        return std::nullopt;
    }
    return LeaderboardEntry{rank->get<long long>(), *name, score->get<long long>(), you->get<bool>(),
                            replay ? replay->get<std::string>() : std::string()};
}

// Absent and mistyped look the same to the caller: none, without failing the rest of the answer.
std::optional<long long> integerMember(const nlohmann::json& document, std::string_view name) {
    const auto* value = engine::jsonMember(document, name);
    return value && value->is_number_integer() ? std::optional(value->get<long long>()) : std::nullopt;
}

std::string baseOf(const ServerEndpoint& server) {
    // A colon in the host means an IPv6 address, which needs brackets to keep its own colons apart
    // from the port's: ::1 with port 8080 becomes [::1]:8080. The path is joined to the page name
    // without a separator, so it has to end in a slash.
    const bool ipv6 = server.host.find(':') != std::string::npos;
    return server.scheme + "://" + (ipv6 ? "[" + server.host + "]" : server.host) + ":" +
           std::to_string(server.port) + server.path;
}

} // namespace

std::string rankingUrl(const ServerEndpoint& server, int appId, const std::string& phoneId, int limit,
                       long long best, const std::string& day) {
    return baseOf(server) + "leaderboard?appId=" + std::to_string(appId) + "&limit=" + std::to_string(limit) +
           "&around=" + engine::percentEncoded(phoneId) + (best > 0 ? "&score=" + std::to_string(best) : "") +
           (day.empty() ? "" : "&day=" + engine::percentEncoded(day));
}

std::string replayUrl(const ServerEndpoint& server, const std::string& id) {
    return baseOf(server) + "replay?id=" + engine::percentEncoded(id);
}

std::string utcDay(std::chrono::system_clock::time_point when) {
    // Rounds down rather than towards zero, so a second before the epoch falls on 1969-12-31 and
    // not on 1970-01-01.
    const std::chrono::year_month_day date{std::chrono::floor<std::chrono::days>(when)};
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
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
        // All or nothing: one bad row drops the answer rather than leaving a gap in the ranking.
        if (!row) {
            return std::nullopt;
        }
        answer.rows.push_back(std::move(*row));
    }
    answer.bestRank = integerMember(*document, "scoreRank");
    answer.streak = integerMember(*document, "streak");
    return answer;
}

ServerLeaderboard::ServerLeaderboard(std::function<ServerEndpoint()> address, engine::HttpOptions options,
                                     std::function<long long()> best, std::function<std::string()> boardDay)
    : server(std::move(address)), limits(options), localBest(std::move(best)), day(std::move(boardDay)) {}

void ServerLeaderboard::refresh() {
    // Lets go of a request still under way, so its late reply cannot be taken for the answer to
    // the new question.
    request.reset();
    const ServerEndpoint endpoint = server ? server() : ServerEndpoint{};
    if (endpoint.host.empty()) {
        answer.reset();
        return;
    }
    // Kept because entries() needs the same best that the server ranked to place the own row. A
    // daily board asks with 0, which rankingUrl leaves out of the address.
    askedBest = localBest && !day ? localBest() : 0;
    const GameData& game = GameData::getInstance();
    request = std::make_shared<engine::HttpRequest>(engine::HttpRequest::get(
        rankingUrl(endpoint, game.appId, game.Phone_UUID, Rows, askedBest, day ? day() : std::string()),
        limits));
}

std::string ServerLeaderboard::replayAddress(const std::string& id) const {
    const ServerEndpoint endpoint = server ? server() : ServerEndpoint{};
    return endpoint.host.empty() || id.empty() ? std::string() : replayUrl(endpoint, id);
}

std::optional<long long> ServerLeaderboard::streak() const {
    // Called for its side effect: it polls the request and may replace the answer read below.
    entries();
    return answer ? answer->streak : std::nullopt;
}

std::optional<std::vector<LeaderboardEntry>> ServerLeaderboard::entries() const {
    if (request) {
        request->poll();
        if (request->isDone()) {
            // A failed transfer or an unreadable body is stored as an empty answer. That replaces
            // the older rows, so entries() then gives none.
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

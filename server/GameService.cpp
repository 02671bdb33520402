/*
 * Answers the game's HTTP requests, from the POSTed exchanges to the leaderboard, replay,
 * statistics, health and metrics pages. handle applies the address limit and passes on to exchange
 * or get; exchange parses the form, checks the port and the device limit, and hands the result to
 * runExchange. Replies travel through a callback wrapped by counted, which records route, status
 * and time. Database work is queued with viaStore or viaReaders and answers later, so its
 * callbacks own copies of what they need from the request. A ranked game passes the token check, a
 * store lookup, a replay on the verifier and a final store write, in that order.
 */
#include "server/GameService.h"

#include "server/Crypto.h"
#include "server/GameCheck.h"
#include "server/ServerLog.h"

#include <algorithm>
#include <chrono>
#include <memory>

namespace orbtangle::server {
namespace {

using nlohmann::json;

// The appId that the leaderboard and statistics pages use when the query gives none.
constexpr std::int64_t ThisGame = 53;
constexpr std::int64_t DefaultLimit = 10;
constexpr std::int64_t MaxLimit = 100;
// Ranked games waiting for a verifying thread, a thread: past that, the client retries later.
constexpr std::size_t VerifyQueuePerThread = 32;
// Written as hex this makes 16 digits, the length isReplayId asks for.
constexpr std::size_t ReplayIdBytes = 8;

// Milliseconds from the system clock, passed along with device registrations and uploads. Seeds
// and ranked games take their time from the clock member instead, in seconds.
std::int64_t nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

Reply jsonReply(const json& body, unsigned status = 200) {
    return makeReply(status, "application/json", jsonText(body));
}

// The default status is 200: a faulty exchange is answered with an error in the body, while the
// pages and the limits pass a status of their own. The Retry-After header follows the error type,
// so it is also sent when a full verifier queue answers with 503.
Reply errorOf(ErrorType type, const std::string& why, unsigned status = 200) {
    Reply reply = jsonReply(errorReply(type, why), status);
    if (type == ErrorType::RateLimited) {
        reply.headers.push_back({"Retry-After", "1"});
    }
    return reply;
}

bool servesExchange(Listener listener, const Exchange& exchange) {
    switch (listener) {
    case Listener::Everything:
        return true;
    case Listener::Progress:
        return std::holds_alternative<ProgressRequest>(exchange) ||
               std::holds_alternative<Upload>(exchange) || std::holds_alternative<SeedRequest>(exchange) ||
               std::holds_alternative<RankedSubmission>(exchange);
    case Listener::Config:
        return std::holds_alternative<ConfigRequest>(exchange);
    case Listener::Statistics:
        return std::holds_alternative<StatisticsReport>(exchange);
    case Listener::Files:
        return false;
    }
    // Reached when the listener number, which exchange casts to the enum, matches no enumerator.
    return false;
}

bool isFormType(std::string_view contentType) {
    const std::string_view form = "application/x-www-form-urlencoded";
    // A missing content type is taken as a form. Comparing only the prefix lets parameters
    // through, such as "; charset=UTF-8".
    return contentType.empty() || contentType.substr(0, form.size()) == form;
}

// Both views point into the text given to split, which must outlive them.
struct Target {
    std::string_view path;
    std::string_view query;
};

Target split(std::string_view target) {
    const auto mark = target.find('?');
    // Without a '?' mark is npos, and the path is the whole target. "/leaderboard?limit=5" gives
    // "/leaderboard" and "limit=5".
    return {target.substr(0, mark),
            mark == std::string_view::npos ? std::string_view() : target.substr(mark + 1)};
}

// Escapes both kinds of quote as well as the markup characters, so the result fits in a quoted
// attribute as well as between tags. Names reach the page through here.
std::string escapeHtml(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string shownName(const std::string& name) {
    return name.empty() ? "Player" : name;
}

// A leaderboard's rows and, when asked for a score, the rank that score would have: a best the
// game holds but has not uploaded yet takes its place in the ranking it shows.
struct Ranking {
    // GameService::leaderboard fills these fields by position, so their order must stay in step
    // with its initialiser.
    std::vector<RankedEntry> entries;
    std::optional<std::int64_t> scoreRank;
    std::optional<std::int64_t> streak; // a day's board asked for with a device
};

json rankingJson(const Ranking& ranking, const std::string& day) {
    json list = json::array();
    for (const RankedEntry& entry : ranking.entries) {
        json row{{"rank", entry.rank},
                 {"name", shownName(entry.name)},
                 {"score", entry.score},
                 {"you", entry.you}};
        // Optional parts are left out rather than sent empty: an entry without a replay has no
        // "replay" key, and scoreRank, day and streak below follow the same rule.
        if (!entry.replay.empty()) {
            row["replay"] = entry.replay;
        }
        list.push_back(std::move(row));
    }
    json reply{{"entries", list}};
    if (ranking.scoreRank) {
        reply["scoreRank"] = *ranking.scoreRank;
    }
    if (!day.empty()) {
        reply["day"] = day;
    }
    if (ranking.streak) {
        reply["streak"] = *ranking.streak;
    }
    return reply;
}

// Goes out with status 200; the refusal is told by the body alone.
Reply refusedGame(const std::string& why) {
    return jsonReply(refusedGameReply(why));
}

// Only lowercase digits pass, the form lowerHex gives an id when the game is stored.
bool isReplayId(std::string_view id) {
    return id.size() == 2 * ReplayIdBytes &&
           id.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

} // namespace

std::string leaderboardPage(const std::vector<RankedEntry>& entries, std::int64_t appId,
                            const std::string& day) {
    // The day is put into the page as it stands, so callers must pass a checked date or an empty
    // string; an empty day titles the page as the all-time board. Names are escaped, and the other
    // values are numbers.
    std::string rows;
    for (const RankedEntry& entry : entries) {
        rows += std::string("<tr") + (entry.you ? " class=\"you\"" : "") + "><td>" +
                std::to_string(entry.rank) + "</td><td>" + escapeHtml(shownName(entry.name)) + "</td><td>" +
                std::to_string(entry.score) + "</td></tr>\n";
    }
    if (rows.empty()) {
        rows = "<tr><td colspan=\"3\">No scores yet.</td></tr>\n";
    }
    return R"(<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><meta name="viewport" content="width=device-width">
<title>Orbtangle leaderboard</title>
<style>
body{font-family:sans-serif;background:#1d2540;color:#f4f1e8;margin:2em auto;max-width:28em}
h1{font-size:1.6em;text-align:center}table{width:100%;border-collapse:collapse}
th,td{padding:.4em .6em;border-bottom:1px solid #3c4670}td:first-child,td:last-child{text-align:right}
th{color:#f6c945;text-align:left}tr.you{background:#f6c94533}
</style></head><body>
<h1>Orbtangle — )" +
           (day.empty() ? std::string("best scores") : "daily challenge of " + day) + R"(</h1>
<table><tr><th>Rank</th><th>Player</th><th>Score</th></tr>
)" + rows + "</table>\n<p><small>Game " +
           std::to_string(appId) + "</small></p></body></html>\n";
}

// The verifier's queue grows with its threads: 4 threads let 4 * 32 = 128 games wait before tryRun
// turns one away.
GameService::GameService(const ServerOptions& options, StoreWorkers& workers, Metrics& counters)
    : configuration(options.configuration), files(options.files), store(workers), perIp(options.perIp),
      perDevice(options.perDevice), metrics(counters), metricsFrom(options.metricsFrom),
      signer(options.secret), clock(options.testClock),
      verifier(options.verifyThreads,
               VerifyQueuePerThread * static_cast<std::size_t>(options.verifyThreads)) {}

Reply GameService::refusal(unsigned status, const std::string& why) {
    // Only 413 has an error type of its own here; other statuses are reported as malformed HTTP.
    return errorOf(status == 413 ? ErrorType::TooLarge : ErrorType::MalformedHttp, why, status);
}

std::vector<Header> GameService::corsHeaders() {
    return {{"Access-Control-Allow-Origin", "*"}};
}

// Wraps a callback so that the reply is counted at the moment it is sent, with the time since
// start. A request must end in exactly one call of one wrapper: wrapping a wrapper would count it
// twice. The wrapper holds this, so the service must outlive the replies still pending.
Respond GameService::counted(std::string route, Clock::time_point start, Respond respond) {
    return [this, route = std::move(route), start, respond = std::move(respond)](Reply reply) {
        // Counted before the reply is moved away, since the status is read from it.
        metrics.countRequest(route, reply.status,
                             std::chrono::duration<double>(Clock::now() - start).count());
        respond(std::move(reply));
    };
}

void GameService::handle(IncomingRequest&& request, Respond respond) {
    const auto start = Clock::now();
    // Answered before the address limit, so a browser's preflight does not use up the allowance of
    // the request that follows it. The browser may keep the answer for 86400 seconds, one day.
    if (request.method == "OPTIONS") {
        counted("preflight", start,
                std::move(respond))(makeReply(204, "text/plain", "",
                                              {{"Access-Control-Allow-Methods", "GET, POST, OPTIONS"},
                                               {"Access-Control-Allow-Headers", "Content-Type"},
                                               {"Access-Control-Max-Age", "86400"}}));
        return;
    }
    if (!perIp.allow(request.client)) {
        metrics.countRateLimited("address");
        // Nothing is parsed yet, so the refusal is counted under a broad name instead of the
        // exchange or page.
        counted(request.method == "POST" ? "exchange" : "get", start, std::move(respond))(
            errorOf(ErrorType::RateLimited, "too many requests from this address; retry in a second", 429));
        return;
    }
    if (request.method == "POST") {
        exchange(request, start, std::move(respond));
    } else if (request.method == "GET") {
        get(request, start, std::move(respond));
    } else {
        counted("other", start,
                std::move(respond))(errorOf(ErrorType::MethodNotAllowed, "only GET, POST and OPTIONS", 405));
    }
}

void GameService::get(const IncomingRequest& request, Clock::time_point start, Respond respond) {
    // The views lead into the request. The handlers below parse the query into strings of their
    // own before they return, so nothing queued for the store refers back to it.
    const Target target = split(request.target);
    constexpr std::string_view FilesPrefix = "/files/";
    if (target.path.substr(0, FilesPrefix.size()) == FilesPrefix) {
        counted("files", start, std::move(respond))(files.get(request.target.substr(FilesPrefix.size())));
    } else if (target.path == "/leaderboard" || target.path == "/leaderboard.html") {
        // The page and the JSON share one handler but are counted as separate routes.
        const bool asPage = target.path == "/leaderboard.html";
        leaderboard(target.query, asPage,
                    counted(asPage ? "leaderboard_page" : "leaderboard", start, std::move(respond)));
    } else if (target.path == "/replay") {
        replay(target.query, counted("replay", start, std::move(respond)));
    } else if (target.path == "/statistics") {
        statistics(target.query, counted("statistics_page", start, std::move(respond)));
    } else if (target.path == "/health") {
        health(counted("health", start, std::move(respond)));
    } else if (target.path == "/metrics") {
        metricsPage(request.client, counted("metrics", start, std::move(respond)));
    } else {
        counted("not_found", start, std::move(respond))(errorOf(ErrorType::NotFound, "no such page", 404));
    }
}

namespace {

// The name an exchange is counted under.
std::string_view routeOf(const Exchange& exchange) {
    if (std::holds_alternative<ProgressRequest>(exchange)) {
        return "progress";
    }
    if (std::holds_alternative<Upload>(exchange)) {
        return "upload";
    }
    if (std::holds_alternative<ConfigRequest>(exchange)) {
        return "config";
    }
    if (std::holds_alternative<SeedRequest>(exchange)) {
        return "seed";
    }
    if (std::holds_alternative<RankedSubmission>(exchange)) {
        return "ranked";
    }
    // What remains after the statistics report is ExchangeError, a form that could not be read.
    return std::holds_alternative<StatisticsReport>(exchange) ? "statistics" : "bad_exchange";
}

} // namespace

void GameService::exchange(const IncomingRequest& request, Clock::time_point start, Respond unparsed) {
    // Only the path is compared, so a query after "/" does no harm. The files port takes no
    // exchange, whatever its kind.
    if (split(request.target).path != "/" || static_cast<Listener>(request.listener) == Listener::Files) {
        counted("not_found", start,
                std::move(unparsed))(errorOf(ErrorType::NotFound, "the exchanges are POSTs to /", 404));
        return;
    }
    // The kind of exchange is not known yet, so early faults are counted as "bad_exchange".
    // unparsed is copied here, not moved, because it is wrapped again once the form has been read.
    Respond respond = counted("bad_exchange", start, unparsed);
    if (!isFormType(request.contentType)) {
        respond(errorOf(ErrorType::MalformedForm, "the body must be application/x-www-form-urlencoded"));
        return;
    }
    FormResult form = parseForm(request.body);
    if (!form.error.empty()) {
        respond(errorOf(ErrorType::MalformedForm, form.error));
        return;
    }
    Exchange exchange = readExchange(form.fields);
    // Wraps the bare callback afresh instead of the wrapper above, so the request is counted once,
    // under its real route.
    respond = counted(std::string(routeOf(exchange)), start, std::move(unparsed));
    // Comes before the port check: a fault belongs to no port, and servesExchange would turn it
    // into a WrongPort reply on the progress, config and statistics ports.
    if (const auto* error = std::get_if<ExchangeError>(&exchange)) {
        logEvent("info", "bad_exchange", {{"client", request.client}, {"why", error->why}});
        respond(errorOf(error->type, error->why));
        return;
    }
    if (!servesExchange(static_cast<Listener>(request.listener), exchange)) {
        respond(errorOf(ErrorType::WrongPort, "this port does not take that exchange"));
        return;
    }
    // The device is known only after parsing, so this limit comes later than the one by address. A
    // config request names no device and passes. The pointer leads into exchange, which is moved
    // only further down.
    if (const std::string* device = deviceOf(exchange); device && !perDevice.allow(*device)) {
        metrics.countRateLimited("device");
        respond(
            errorOf(ErrorType::RateLimited, "too many requests from this device; retry in a second", 429));
        return;
    }
    runExchange(std::move(exchange), std::move(respond));
}

namespace {

// The store's work and its outcome for one request: the result passes from one to the other.
template <class Result, class Work, class MakeReply>
std::pair<StoreWorkers::Work, StoreWorkers::Done> storeJob(Work work, MakeReply reply, Respond respond) {
    // The two callbacks are handed over separately, so they share the result through this pointer:
    // the work writes it and the outcome reads it. Result must be default-constructible, and when
    // the store fails it is not looked at, because the work may never have filled it.
    auto result = std::make_shared<Result>();
    return {[work = std::move(work), result](Records& records) { *result = work(records); },
            [result, reply = std::move(reply), respond = std::move(respond)](bool stored) {
                respond(stored ? reply(*result)
                               : errorOf(ErrorType::StoreFailed, "the store is not available", 503));
            }};
}

} // namespace

// For jobs that go through the store's submit queue. row is the key Records gives for the row
// concerned; health has none to give.
template <class Result, class Work, class MakeReply>
void GameService::viaStore(Work work, MakeReply reply, Respond respond, std::string row) {
    auto [storeWork, done] = storeJob<Result>(std::move(work), std::move(reply), std::move(respond));
    store.submit(std::move(storeWork), std::move(done), std::move(row));
}

// For lookups that change nothing: they go to the store's read side and carry no row key.
template <class Result, class Work, class MakeReply>
void GameService::viaReaders(Work work, MakeReply reply, Respond respond) {
    auto [storeWork, done] = storeJob<Result>(std::move(work), std::move(reply), std::move(respond));
    store.read(std::move(storeWork), std::move(done));
}

void GameService::runExchange(Exchange exchange, Respond respond) {
    // The lambdas that capture config run after this function has returned. That works because it
    // refers to the member, not to a local, and it requires the service to outlive its queued
    // jobs.
    const json& config = configuration;
    if (auto* request = std::get_if<ProgressRequest>(&exchange)) {
        std::string row = Records::deviceRow(request->device);
        viaStore<SavedProgress>(
            [device = request->device](Records& r) { return r.registerDevice(device, nowMs()); },
            [&config](const SavedProgress& saved) { return jsonReply(progressReply(saved, config)); },
            std::move(respond), std::move(row));
    } else if (auto* upload = std::get_if<Upload>(&exchange)) {
        // Built before the upload is moved into the job, because the move leaves its strings
        // unspecified.
        std::string row = Records::deviceRow(upload->device);
        // The comma yields true as the result, since storeJob needs a value to assign even when
        // the work has nothing to report.
        viaStore<bool>([u = std::move(*upload)](Records& r) { return r.saveUpload(u, nowMs()), true; },
                       [&config](bool) { return jsonReply(uploadReply(config)); }, std::move(respond),
                       std::move(row));
    } else if (std::holds_alternative<ConfigRequest>(exchange)) {
        // Needs nothing from the store, so it is answered at once, even while the store is down.
        respond(jsonReply(configReply(config)));
    } else if (const auto* seed = std::get_if<SeedRequest>(&exchange)) {
        issueSeed(*seed, std::move(respond));
    } else if (auto* game = std::get_if<RankedSubmission>(&exchange)) {
        rankGame(std::move(*game), std::move(respond));
    } else if (auto* report = std::get_if<StatisticsReport>(&exchange)) {
        std::string row = Records::openRow(report->appId, report->package, report->adType);
        viaStore<bool>(
            [s = std::move(*report)](Records& r) { return r.countOpen(s.appId, s.package, s.adType), true; },
            [](bool) {
                return jsonReply(json{{"state", "success"}});
            },
            std::move(respond), std::move(row));
    }
}

namespace {

// The seed is sent as text because it has 64 bits, and a JSON reader that keeps numbers as doubles
// is exact only up to 2^53: 9007199254740993 would come back as 9007199254740992. An empty token
// is left out, which marks a game that cannot be ranked.
json seedReply(const std::string& token, std::uint64_t seed, std::int64_t issued) {
    json reply{{"state", "success"}, {"seed", std::to_string(seed)}, {"issued", issued}};
    if (!token.empty()) {
        reply["token"] = token;
    }
    return reply;
}

// What the store's job brings back for a daily seed: whether this attempt counts, and the device's
// streak.
struct DailyClaim {
    bool ranked = false;
    std::int64_t streak = 0;
};

} // namespace

void GameService::issueSeed(const SeedRequest& request, Respond respond) {
    // Read once, so the time signed into the token and the time in the reply are the same.
    const std::int64_t now = clock.nowSeconds();
    if (request.daily) {
        issueDailySeed(request, now, std::move(respond));
        return;
    }
    const std::uint64_t seed = freshSeed();
    // The empty day marks the token as a free game's. No store is involved, so the reply goes out
    // at once.
    respond(jsonReply(seedReply(signer.sign(request.appId, request.phoneId, seed, now, ""), seed, now)));
}

// Only the server's current day is ever given out, so nobody learns a day's deal before it begins.
void GameService::issueDailySeed(const SeedRequest& request, std::int64_t now, Respond respond) {
    const std::int64_t today = utcDayNumber(now);
    const std::string day = dayText(today);
    // The device is not part of the derivation, so two devices asking on the same day get the same
    // seed.
    const std::uint64_t seed = signer.dailySeed(request.appId, day);
    // Signed before the store has said whether the attempt counts; the reply below decides whether
    // to hand it out.
    std::string token = signer.sign(request.appId, request.phoneId, seed, now, day);
    viaStore<DailyClaim>(
        [request, day, now, today](Records& r) {
            // Values in braces are evaluated left to right, so the attempt is claimed before the
            // streak is read.
            return DailyClaim{r.claimDailyAttempt(request.appId, request.phoneId, day, now),
                              r.streakOf(request.appId, request.phoneId, today)};
        },
        [token = std::move(token), seed, now, day](const DailyClaim& claim) {
            // When the attempt does not count, the seed still goes out and the day can be played,
            // but without the token that rankGame demands.
            json reply = seedReply(claim.ranked ? token : "", seed, now);
            reply["day"] = day;
            reply["ranked"] = claim.ranked;
            reply["streak"] = claim.streak;
            return jsonReply(reply);
        },
        std::move(respond), Records::dailyRow(request.appId, request.phoneId));
}

// The checks run from cheap to costly: the token's signature, its age, a store lookup, and only
// then the replay. A game refused early costs no place in the verifier's queue.
void GameService::rankGame(RankedSubmission game, Respond respond) {
    const auto checked = signer.check(game.token, game.appId, game.phoneId);
    if (!checked) {
        respond(refusedGame("the seed token is not valid"));
        return;
    }
    // This one reading serves the whole submission, so time spent in queues changes neither the
    // length allowed for the game nor the day its streak is reckoned from.
    const std::int64_t now = clock.nowSeconds();
    // A token lasts 24 hours: one issued at second 1000 is still taken at 87400 and refused from
    // 87401.
    if (std::string why = tokenAgeRefusal(*checked, now); !why.empty()) {
        respond(refusedGame(why));
        return;
    }
    auto token = std::make_shared<const SeedToken>(*checked);
    auto submitted = std::make_shared<bool>(false);
    // This lookup only spares replaying a game already stored. Two copies sent together can both
    // pass it, so the final word is the stored flag that saveVerifiedGame returns.
    store.read([token, submitted](Records& r) { *submitted = r.gameSubmitted(token->mac); },
               [this, game = std::make_shared<const RankedSubmission>(std::move(game)), token, submitted, now,
                respond = std::move(respond)](bool read) {
                   if (!read) {
                       respond(errorOf(ErrorType::StoreFailed, "the store is not available", 503));
                   } else if (*submitted) {
                       respond(refusedGame("this game was already submitted"));
                   } else {
                       verifyGame(game, token, now, respond);
                   }
               });
}

void GameService::verifyGame(std::shared_ptr<const RankedSubmission> game,
                             std::shared_ptr<const SeedToken> token, std::int64_t now, Respond respond) {
    // respond is copied into the job, not moved, because it is still needed below when the queue
    // has no room.
    const bool queued = verifier.tryRun([this, game, token, now, respond] {
        // The game's length is bounded by the time since the token was issued: after 100 seconds
        // it may have at most (100 + 10) * 24 = 2640 ticks.
        if (std::string why = replayRefusal(*game, *token, now); !why.empty()) {
            logEvent("info", "game_refused", {{"why", why}});
            respond(refusedGame(why));
            return;
        }
        storeVerifiedGame(*game, *token, now, respond);
    });
    if (!queued) {
        metrics.countRateLimited("verify");
        // Nothing has been stored at this point, so the same game and token can be sent again
        // later.
        respond(errorOf(ErrorType::RateLimited, "too many ranked games at once; retry in a second", 503));
    }
}

void GameService::storeVerifiedGame(const RankedSubmission& game, const SeedToken& token, std::int64_t now,
                                    Respond respond) {
    // The id is drawn afresh and is what the replay page looks up, while the token's mac is what
    // the earlier lookup used to recognise a submission. now is in seconds and playedMs in
    // milliseconds, hence the factor of 1000.
    VerifiedGame verified{.id = lowerHex(secureRandomBytes(ReplayIdBytes)),
                          .appId = game.appId,
                          .phoneId = game.phoneId,
                          .tokenMac = token.mac,
                          .day = token.day,
                          .score = game.score,
                          .level = game.level,
                          .playedMs = now * 1000,
                          .replayHex = game.replayHex,
                          .today = utcDayNumber(now)};
    std::string row = Records::deviceRow(game.appId, game.phoneId);
    // verified is moved into the work, so the reply keeps its own copies of the score and the day.
    viaStore<StoredGame>(
        [verified = std::move(verified)](Records& r) { return r.saveVerifiedGame(verified); },
        [score = game.score, day = token.day](const StoredGame& stored) {
            // Another copy of this game was stored after rankGame's lookup.
            if (!stored.stored) {
                return refusedGame("this game was already submitted");
            }
            json reply{{"state", "success"}, {"ranked", true}, {"score", score}, {"rank", stored.rank}};
            // Only a daily game has a day, and the streak is sent only with it.
            if (!day.empty()) {
                reply["day"] = day;
                reply["streak"] = stored.streak;
            }
            return jsonReply(reply);
        },
        std::move(respond), std::move(row));
}

void GameService::replay(std::string_view query, Respond respond) {
    const FormResult form = parseForm(query);
    const auto id = form.fields.find("id");
    // The id's form is checked before the store is asked, so a malformed one gets 400 and an
    // unknown one 404.
    if (!form.error.empty() || id == form.fields.end() || !isReplayId(id->second)) {
        respond(errorOf(ErrorType::BadValue, "id must be a replay's 16 hex digits", 400));
        return;
    }
    viaReaders<std::optional<KeptReplay>>(
        [id = id->second](Records& r) { return r.replay(id); },
        [](const std::optional<KeptReplay>& kept) {
            if (!kept) {
                return errorOf(ErrorType::NotFound, "no such replay", 404);
            }
            // A game without a day has a null "day" here, whereas the leaderboard's JSON leaves
            // the key out.
            return jsonReply(json{{"id", kept->id},
                                  {"name", shownName(kept->name)},
                                  {"score", kept->score},
                                  {"level", kept->level},
                                  {"day", kept->day.empty() ? json(nullptr) : json(kept->day)},
                                  {"replay", kept->replayHex}});
        },
        std::move(respond));
}

void GameService::leaderboard(std::string_view query, bool asPage, Respond respond) {
    const FormResult form = parseForm(query);
    // Null means the field is absent, which the checks below keep apart from a field that is
    // present but wrong. The pointers lead into form.
    const auto field = [&](std::string_view name) {
        const auto found = form.fields.find(name);
        return found == form.fields.end() ? nullptr : &found->second;
    };
    // An absent field takes the fallback, but a bad one gives an empty optional and is refused:
    // limit=500 is an error, not cut down to 100.
    const auto number = [&](std::string_view name, std::int64_t fallback, std::int64_t max) {
        const std::string* text = field(name);
        return text ? decimalIn(*text, 1, max) : std::optional(fallback);
    };
    const auto appId = number("appId", ThisGame, std::numeric_limits<std::int32_t>::max());
    const auto limit = number("limit", DefaultLimit, MaxLimit);
    // "around" is the game's own name for the device; "phoneId" the same, as the ranked games' pages write
    // it.
    std::optional<std::string> around;
    const std::string* aroundText = field("around");
    const std::string* phoneIdText = field("phoneId");
    if (aroundText || phoneIdText) {
        around = aroundText ? *aroundText : *phoneIdText;
    }
    const std::string* scoreText = field("score");
    // The lowest score taken is 1, so score=0 is refused.
    const auto score = scoreText ? decimalIn(*scoreText, 1, std::numeric_limits<std::int32_t>::max())
                                 : std::optional<std::int64_t>();
    const std::string* dayField = field("day");
    const std::string day = dayField ? *dayField : std::string();
    // An empty score could mean absent or malformed, so scoreText tells the two apart, as dayField
    // does for the day. Giving both around and phoneId is refused, because they name the same
    // thing and could disagree.
    if (!form.error.empty() || !appId || !limit || (around && !isCleanText(*around, 128)) ||
        (aroundText && phoneIdText) || (scoreText && !score) || (dayField && !dayNumberOf(day))) {
        respond(errorOf(ErrorType::BadValue,
                        form.error.empty()
                            ? "appId, limit (1 to 100) and score are decimal, around (or phoneId) "
                              "a phone id, day YYYY-MM-DD"
                            : form.error,
                        400));
        return;
    }
    // The streak is reckoned from the current day, even when the board asked for is an older one.
    const std::int64_t today = utcDayNumber(clock.nowSeconds());
    viaReaders<Ranking>(
        [app = *appId, count = *limit, around, score, day, today](Records& r) {
            // The rank is taken on the same board as the entries: that of the day, or the overall
            // one when day is empty.
            Ranking ranking{r.leaderboard(app, count, around, day),
                            score ? std::optional(r.rankOf(app, *score, day)) : std::nullopt, std::nullopt};
            if (!day.empty() && around) {
                ranking.streak = r.streakOf(app, *around, today);
            }
            return ranking;
        },
        [asPage, app = *appId, day](const Ranking& ranking) {
            // The page shows the entries and the day; scoreRank and streak appear only in the
            // JSON.
            return asPage ? makeReply(200, "text/html; charset=utf-8",
                                      leaderboardPage(ranking.entries, app, day))
                          : jsonReply(rankingJson(ranking, day));
        },
        std::move(respond));
}

void GameService::statistics(std::string_view query, Respond respond) {
    const FormResult form = parseForm(query);
    const auto given = form.fields.find("appId");
    // As on the leaderboard, an absent appId takes the default and a malformed one is refused.
    const auto appId = given == form.fields.end()
                           ? std::optional(ThisGame)
                           : decimalIn(given->second, 1, std::numeric_limits<std::int32_t>::max());
    if (!form.error.empty() || !appId) {
        respond(errorOf(ErrorType::BadValue, "appId must be decimal", 400));
        return;
    }
    viaReaders<std::vector<OpenCount>>(
        [app = *appId](Records& r) { return r.opens(app); },
        [](const std::vector<OpenCount>& counts) {
            json list = json::array();
            for (const OpenCount& c : counts) {
                list.push_back({{"packinfo", c.package}, {"adType", c.adType}, {"opens", c.opens}});
            }
            return jsonReply(json{{"opens", list}});
        },
        std::move(respond));
}

void GameService::health(Respond respond) {
    // Goes through submit, the path the writes take, not through the readers. "ok" therefore means
    // that a queued job reached the database and came back; otherwise storeJob answers 503.
    viaStore<bool>([](Records& r) { return r.ping(), true; },
                   [](bool) {
                       return jsonReply(json{{"state", "ok"}});
                   },
                   std::move(respond));
}

// For the operator's scraper only: the counts tell how busy the game is, which is nobody
// else's business.
void GameService::metricsPage(const std::string& client, Respond respond) {
    // The client's address must equal a listed entry exactly, and an empty list shuts the page to
    // everyone. Others get the same reply as for an unknown path, though it is counted under
    // "metrics".
    if (std::find(metricsFrom.begin(), metricsFrom.end(), client) == metricsFrom.end()) {
        respond(errorOf(ErrorType::NotFound, "no such page", 404));
        return;
    }
    respond(makeReply(200, "text/plain; version=0.0.4; charset=utf-8", metrics.text()));
}

} // namespace orbtangle::server

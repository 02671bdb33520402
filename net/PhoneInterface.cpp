/*
 * Sends the game's requests to its server as HTTP form posts and applies the replies to the shared
 * GameData. Each request builds its form from GameData and passes it with a reply handler to post,
 * which polls the transfer in a world routine and runs the handler once it is done. Progress,
 * upload and configuration requests pass a common rate limiter, while seed and ranked requests are
 * held to one at a time by flags that their handlers clear. Finished ranked games wait in
 * RankedQueue, and a parsed progress or seed reply sends the oldest one. Transfer limits and the
 * port map are shared by the whole process.
 */
#include "net/PhoneInterface.h"

#include "core/display/Stage.h"
#include "core/events/EventData.h"
#include "data/Constant.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "engine/Log.h"
#include "engine/core/World.h"
#include "engine/io/Json.h"
#include "net/RankedQueue.h"
#include "net/ReplyMembers.h"
#include "net/ServerAddress.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

using data::Constant;
using data::GameConfig;
using data::GameData;

namespace net {

namespace {

using Corvel::Core::Display::Stage;

// Replies are small JSON objects; anything far bigger is no reply of this server.
constexpr std::size_t MaxReplyBytes = 256u * 1024u;

// The class-wide settings of every exchange, in one place so that reset() restores them.
struct ExchangeSettings {
    engine::HttpOptions limits{.maxBodyBytes = MaxReplyBytes};
    std::function<int(int)> portMap;
};

// Built on first use and afterwards only assigned to, so references handed out by limits() and
// portMap() stay valid across reset().
ExchangeSettings& settings() {
    static ExchangeSettings current;
    return current;
}

engine::HttpOptions& limits() {
    return settings().limits;
}

std::function<int(int)>& portMap() {
    return settings().portMap;
}

GameData& game() {
    return GameData::getInstance();
}

// Every platform value other than IPHONE is reported as "android".
std::string phoneType() {
    return GameConfig::Platform == Constant::IPHONE ? "iphone" : "android";
}

engine::HttpForm progressForm() {
    const GameData& g = game();
    return {{"synctype", "updatedata"}, {"appId", std::to_string(g.appId)},
            {"phoneType", phoneType()}, {"phoneId", g.Phone_UUID},
            {"Ratio", g.PhoneRatio},    {"PName", g.Phone_Name},
            {"Emails", g.UserEmails}};
}

// The record strings and score come from the caller, but the gem count is read from GameConfig at
// the moment the form is built.
engine::HttpForm uploadForm(int score, const std::string& stardata, const std::string& scoredata) {
    const GameData& g = game();
    return {{"synctype", "updatedata"},
            {"appId", std::to_string(g.appId)},
            {"phoneType", phoneType()},
            {"phoneId", g.Phone_UUID},
            {"gems", std::to_string(GameConfig::GEMNUM)},
            {"score", std::to_string(score)},
            {"lStarString", stardata},
            {"lScoreString", scoredata},
            {"Ratio", g.PhoneRatio},
            {"PName", g.Phone_Name},
            {"Emails", g.UserEmails}};
}

// With IsDebug set, the version goes out as 0 in place of the stored updateVersion.
engine::HttpForm configForm() {
    const GameData& g = game();
    return {{"synctype", "branddata"},
            {"appId", std::to_string(g.appId)},
            {"phoneType", phoneType()},
            {"ver", std::to_string(GameData::IsDebug ? 0 : g.updateVersion)}};
}

engine::HttpForm statisticsForm(const std::string& package, int adtype) {
    const GameData& g = game();
    return {{"appId", std::to_string(g.appId)}, {"phoneType", phoneType()},
            {"phoneId", g.Phone_UUID},          {"packinfo", package},
            {"adType", std::to_string(adtype)}, {"isvalid", "2"}};
}

// The seed and ranked forms spell "appid" and "phoneid" in lower case, unlike the other forms.
// These are names on the wire, so making them uniform would change the protocol.
engine::HttpForm seedForm(bool daily) {
    const GameData& g = game();
    engine::HttpForm form{
        {"synctype", "seed"}, {"appid", std::to_string(g.appId)}, {"phoneid", g.Phone_UUID}};
    // The field is left out for an ordinary seed rather than sent as "0".
    if (daily) {
        form.emplace_back("daily", "1");
    }
    return form;
}

// The replay is raw bytes, so it travels as hex text, two digits a byte. The seed and day kept
// with the token are not sent.
engine::HttpForm rankedForm(const data::FinishedGame& finished) {
    const GameData& g = game();
    return {{"synctype", "ranked"},
            {"appid", std::to_string(g.appId)},
            {"phoneid", g.Phone_UUID},
            {"token", finished.token.token},
            {"score", std::to_string(finished.score)},
            {"level", std::to_string(finished.level)},
            {"replay", hexOfBytes(finished.replay)}};
}

// The body of an answered exchange; nothing after a transfer error or for an empty body.
std::optional<std::string_view> answeredBody(const engine::HttpRequest& reply) {
    // An error wins over any text that arrived with it, so a partial body is not handed on.
    if (!reply.error().empty()) {
        Stage::Trace("error :" + reply.error(), true);
        return std::nullopt;
    }
    if (reply.text().empty()) {
        Stage::Trace("error============================", true);
        return std::nullopt;
    }
    Stage::Trace(reply.text(), true);
    // The view points into the reply's own text, so it must not outlive the request. Handlers may
    // use it freely because post keeps the transfer alive while they run.
    return std::string_view(reply.text());
}

// The parsed reply when it is a JSON object with a string "state".
struct ParsedReply {
    nlohmann::json data;
    std::string state;
};

std::optional<ParsedReply> parseReply(std::string_view body) {
    // The parser is given the constant, not the adjustable transfer limit, so raising the limit
    // through setTransferLimits does not change what is passed here.
    auto data = engine::parseJson(body, MaxReplyBytes);
    if (!data || !data->is_object()) {
        return std::nullopt;
    }
    auto state = engine::jsonString(engine::jsonMember(*data, "state"));
    if (!state) {
        return std::nullopt;
    }
    return ParsedReply{std::move(*data), std::move(*state)};
}

// A seed reply's token: for the day's challenge, one without a token (its ranked attempt is used)
// still gives the day's deal.
std::optional<data::SeedToken> tokenOf(const ParsedReply& reply, bool daily) {
    // A missing seed becomes "", which decimalSeed rejects, so absent and malformed seeds end the
    // same way.
    const auto seed = decimalSeed(engine::jsonString(engine::jsonMember(reply.data, "seed")).value_or(""));
    auto token = engine::jsonString(engine::jsonMember(reply.data, "token"));
    auto day = engine::jsonString(engine::jsonMember(reply.data, "day"));
    const auto* ranked = engine::jsonMember(reply.data, "ranked");
    // Only an explicit boolean false counts as unranked. If "ranked" is absent or of another type,
    // the daily reply still needs a token.
    const bool unrankedDaily = daily && ranked && ranked->is_boolean() && !ranked->get<bool>();
    if (reply.state != "success" || !seed || (daily && (!day || day->empty()))) {
        return std::nullopt;
    }
    if (unrankedDaily) {
        // The empty token marks a deal that can be played but has no ranked attempt behind it.
        return data::SeedToken{{}, *seed, std::move(*day)};
    }
    if (!token || token->empty()) {
        return std::nullopt;
    }
    // An ordinary seed gets an empty day even when the reply carries one.
    return data::SeedToken{std::move(*token), *seed, daily ? std::move(*day) : std::string{}};
}

// The game server did not decide on the game (no connection, a time-out, a front server without
// its game server behind, a full queue, a page that is not its answer): it is sent again later.
bool sendAgain(const engine::HttpRequest& reply, const std::optional<ParsedReply>& parsed) {
    const int status = reply.status();
    // A 200 with an HTML page does not parse and is retried, and so is any 503. A 404 without
    // JSON, or a 200 whose state is "error", counts as a decision and is final.
    return status == 0 || status == 408 || status == 429 || status >= 500 || (!parsed && status < 400);
}

} // namespace

// --- when requests may go out -------------------------------------------------------------------

bool PhoneInterface::enableConnectService() {
    // The time is stored rounded up, so the wait runs from the next whole unit of the clock: a
    // request at 10.2 stores 11, and the next passes from 11 + CONNECTSPACETIME on. A refused call
    // leaves the stored time alone, so repeated attempts do not extend the wait. The value -1
    // means nothing has been sent yet.
    const double now = world().clock().now();
    if (lastConnectTime != -1 && now - lastConnectTime < Constant::CONNECTSPACETIME) {
        return false;
    }
    lastConnectTime = static_cast<int>(std::ceil(now));
    return true;
}

// The seed and ranked exchanges go out whenever the game needs them: Play never waits for a
// seed, and one request of each kind at a time bounds them.
void PhoneInterface::RequestSeed(bool daily) {
    if (seedAsked[daily]) {
        return;
    }
    // Set before posting and cleared by onSeedReply. The bool is the index, so the ordinary and
    // the daily seed can be under way together.
    seedAsked[daily] = true;
    post(ProgressPort, seedForm(daily),
         [daily](PhoneInterface& self, const engine::HttpRequest& reply) { self.onSeedReply(reply, daily); });
}

// The game is stored before any sending is tried, so it is already in the queue if another one is
// in flight or this transfer fails.
void PhoneInterface::SubmitRankedGame(const data::FinishedGame& finished) {
    RankedQueue::keep(finished);
    sendWaitingGames();
}

// A request that the limiter turns away is dropped with a trace and not queued, so the caller has
// to ask again. The same holds for the configuration request and the upload, and as the limiter is
// shared, any one of the three can hold back the other two.
void PhoneInterface::RequestGameData() {
    if (enableConnectService()) {
        GET();
    } else {
        Stage::Trace("RequestGameData=Can not connect service", true);
    }
}

void PhoneInterface::UpdateOnlineConfig() {
    if (enableConnectService()) {
        GET_UPDATE();
    } else {
        Stage::Trace("UpdateOnlineConfig=Can not connect service", true);
    }
}

void PhoneInterface::SaveLeveStarAndScore(int score, const std::string& stardata,
                                          const std::string& scoredata) {
    if (enableConnectService()) {
        PostLeveStarAndScore(score, stardata, scoredata);
    } else {
        Stage::Trace("SaveLeveStarAndScore=Can not connect service", true);
    }
}

void PhoneInterface::SubmitTuiStatistics(const std::string& package, int adtype) {
    SubmitStatistics(package, adtype);
}

// --- the exchanges ------------------------------------------------------------------------------

void PhoneInterface::GET() {
    // mem_fn turns the member function into a ReplyHandler, with the object that post passes in as
    // its first argument.
    post(ProgressPort, progressForm(), std::mem_fn(&PhoneInterface::onProgressReply));
}

void PhoneInterface::PostLeveStarAndScore(int score, const std::string& stardata,
                                          const std::string& scoredata) {
    post(ProgressPort, uploadForm(score, stardata, scoredata), std::mem_fn(&PhoneInterface::onUploadReply));
}

void PhoneInterface::GET_UPDATE() {
    post(ConfigPort, configForm(), std::mem_fn(&PhoneInterface::onConfigReply));
}

void PhoneInterface::SubmitStatistics(const std::string& package, int adtype) {
    post(StatisticsPort, statisticsForm(package, adtype), std::mem_fn(&PhoneInterface::onStatisticsReply));
}

// Reads the stored queue afresh on each call and posts only its oldest game. onRankedReply calls
// it again after a final answer, so a backlog drains one game at a time.
void PhoneInterface::sendWaitingGames() {
    if (rankedInFlight) {
        return;
    }
    const auto waiting = RankedQueue::waiting();
    if (waiting.empty()) {
        return;
    }
    // Set only once a game is known to go out. Setting it before the empty check would leave it
    // true with no reply to clear it, and block the queue.
    rankedInFlight = true;
    // The handler keeps its own copy of the token because the local list is gone by the time the
    // reply arrives.
    post(ProgressPort, rankedForm(waiting.front()),
         [token = waiting.front().token.token](PhoneInterface& self, const engine::HttpRequest& reply) {
             self.onRankedReply(reply, token);
         });
}

void PhoneInterface::onSeedReply(const engine::HttpRequest& reply, bool daily) {
    // Cleared before GameData hears the outcome, so a new request made from seedArrived or
    // seedRefused is not swallowed by the old flag.
    seedAsked[daily] = false;
    auto body = answeredBody(reply);
    auto parsed = body ? parseReply(*body) : std::nullopt;
    auto token = parsed ? tokenOf(*parsed, daily) : std::nullopt;
    if (token) {
        game().seedArrived(*token, daily);
    } else {
        game().seedRefused(daily);
    }
    // Any parsed reply shows that the game server is answering, even one that gave no usable seed,
    // so waiting ranked games get their chance here.
    if (parsed) {
        sendWaitingGames();
    }
}

void PhoneInterface::onRankedReply(const engine::HttpRequest& reply, const std::string& token) {
    rankedInFlight = false;
    // The text is parsed directly rather than through answeredBody, so a refusal in the body is
    // still read when the transfer also reports an error.
    const auto parsed = reply.text().empty() ? std::nullopt : parseReply(reply.text());
    if (sendAgain(reply, parsed)) {
        engine::Log::note("ranked game kept to send again: " +
                          (reply.error().empty() ? std::string("no reply") : reply.error()));
        // Returns without calling sendWaitingGames. Sending the same game again at once would loop
        // for as long as the server is unreachable, so it waits for the next trigger.
        return;
    }
    // Removed for success and refusal alike, and before the next send, which would otherwise pick
    // the same front game again. Matching by token matters because keep may have dropped the
    // oldest entry in the meantime.
    RankedQueue::forget(token);
    if (parsed && parsed->state == "success") {
        Stage::Trace("ranked game taken: " + reply.text(), true);
        ++game().acknowledgedUploads;
    } else {
        const auto why =
            parsed ? engine::jsonString(engine::jsonMember(parsed->data, "error")) : std::nullopt;
        engine::Log::write("ranked game refused by the server: " + why.value_or(reply.error()));
    }
    sendWaitingGames();
}

void PhoneInterface::onProgressReply(const engine::HttpRequest& reply) {
    auto body = answeredBody(reply);
    // Any non-empty body without a transfer error counts as network access, even if it is not
    // valid JSON.
    game().NetAvailable = body ? 1 : 0;
    auto parsed = body ? parseReply(*body) : std::nullopt;
    if (parsed) {
        sendWaitingGames();
    }
    // Whatever the state, an answered request registers the device.
    if (!parsed || !applyInOrder({"iosid", "activate"}, *body, parsed->data) || parsed->state != "success") {
        return;
    }
    // An absent or non-integer type compares unequal to 2, and the stored records are then left
    // untouched.
    if (engine::jsonInt(engine::jsonMember(parsed->data, "type")) == 2) {
        applyInOrder({"score", "LevelScoreString", "LevelStarString"}, *body, parsed->data);
    }
}

void PhoneInterface::onUploadReply(const engine::HttpRequest& reply) {
    auto body = answeredBody(reply);
    auto parsed = body ? parseReply(*body) : std::nullopt;
    if (parsed) {
        // The result is ignored on purpose of the flow: a reply without a usable "iosid" can still
        // acknowledge the upload below.
        SaveKeyValue("iosid", *body, parsed->data);
        if (parsed->state == "success") {
            ++game().acknowledgedUploads;
        }
    }
}

void PhoneInterface::onConfigReply(const engine::HttpRequest& reply) {
    auto body = answeredBody(reply);
    if (!body) {
        game().NetAvailable = 0;
        // Outside debug mode a failed exchange dispatches no event, so listeners cannot count on
        // one for each request.
        if (GameData::IsDebug) {
            dispatchUpdateComplete(1, "error");
        }
        return;
    }
    game().NetAvailable = 1;
    auto parsed = parseReply(*body);
    // The version member is applied first. If that fails, the state is not looked at and no event
    // goes out.
    if (parsed && SaveKeyValue("CongfigVersion", *body, parsed->data)) {
        applyConfigState(parsed->state, *body, parsed->data);
    }
}

void PhoneInterface::applyConfigState(const std::string& state, std::string_view raw,
                                      const nlohmann::json& data) {
    if (state == "success") {
        auto type = engine::jsonInt(engine::jsonMember(data, "type"));
        // Type 1 carries the full configuration, and every listed member must apply before success
        // is announced. Another integer type announces success with nothing applied, and a missing
        // type announces nothing.
        const bool applied =
            type && (*type != 1 || applyInOrder({"iosid", "updateVersion", "Submit_Cha", "InAdShow",
                                                 "TuiRate", "TuiIcon", "TuiAppId", "IAdShow", "IAdUnit",
                                                 "FlowAppInfo", "FlowTuiIcon", "FlowTuiAppleId"},
                                                raw, data));
        if (applied) {
            dispatchUpdateComplete(1, "success");
        }
    } else if (state == "error") {
        // An error reply without an integer "error_type" ends silently, since there is no code to
        // dispatch.
        if (auto errorType = engine::jsonInt(engine::jsonMember(data, "error_type"))) {
            dispatchUpdateComplete(*errorType, "error");
        }
    }
}

// Stops at the first member that fails. Members before it stay applied, as nothing is rolled back,
// so the order of the keys decides what a broken reply still changes.
bool PhoneInterface::applyInOrder(std::initializer_list<std::string_view> keys, std::string_view raw,
                                  const nlohmann::json& data) {
    for (std::string_view key : keys) {
        if (!SaveKeyValue(key, raw, data)) {
            return false;
        }
    }
    return true;
}

bool PhoneInterface::SaveKeyValue(std::string_view key, std::string_view JsonStr,
                                  const nlohmann::json& data) {
    return ReplyMembers::apply(key, JsonStr, data);
}

void PhoneInterface::dispatchUpdateComplete(int code, const std::string& outcome) {
    dispatchEvent(Event_UpdateComplete, engine::Value(Corvel::Core::Events::EventData(code, outcome)));
}

// --- transport ----------------------------------------------------------------------------------

void PhoneInterface::post(int port, const engine::HttpForm& form, ReplyHandler onReply) {
    // Shared ownership lets the copyable routine closure hold the transfer until its last poll,
    // long after this call has returned.
    auto transfer =
        std::make_shared<engine::HttpRequest>(engine::HttpRequest::postForm(endpoint(port), form, limits()));
    // Counted here, before the first poll, so pendingExchanges() includes the exchange as soon as
    // post returns.
    ++inFlight;
    world().startRoutine(*this, [this, transfer, onReply = std::move(onReply)] {
        transfer->poll();
        if (!transfer->isDone()) {
            return false;
        }
        // Lowered before the handler runs, so a follow-up exchange posted by the handler is
        // counted on its own. It is also lowered when the object is deleted and the handler is
        // skipped.
        --inFlight;
        if (!deleted()) {
            onReply(*this, *transfer);
        }
        return true;
    });
}

std::string PhoneInterface::endpoint(int port) {
    // A one-origin address is used with its own path and ignores both the port and the port map.
    if (const auto address = parseServerAddress(game().ServerHost); address && address->isOneOrigin()) {
        return address->origin() + address->path;
    }
    // An empty map leaves the protocol's port as it is.
    const int served = portMap() ? portMap()(port) : port;
    return adaptationHost(game().ServerHost, std::to_string(served));
}

// Only one trailing slash is removed: "host/" with "7538" gives "host:7538".
std::string PhoneInterface::adaptationHost(std::string_view hostStr, std::string_view part) {
    if (hostStr.ends_with('/')) {
        hostStr.remove_suffix(1);
    }
    return std::string(hostStr) + ":" + std::string(part);
}

engine::HttpOptions PhoneInterface::transferLimits() {
    return limits();
}

void PhoneInterface::setTransferLimits(const engine::HttpOptions& options) {
    limits() = options;
}

void PhoneInterface::mapPorts(std::function<int(int)> map) {
    portMap() = std::move(map);
}

std::optional<int> PhoneInterface::markNewBest(int leaderId) {
    GameData& g = game();
    // The negative test comes first because the cast would turn -1 into a huge index. The smaller
    // of the two sizes is the bound, since both lists are written below.
    if (leaderId < 0 || static_cast<std::size_t>(leaderId) >=
                            std::min(g.SubmitHighScore.size(), g.CanSubmitToServer.size())) {
        return std::nullopt;
    }
    const auto i = static_cast<std::size_t>(leaderId);
    const int high = g.getHighScore(leaderId);
    // With 500 already submitted, a best of 500 yields nothing, while 620 is recorded and
    // returned. A second call then yields nothing until the best rises above 620.
    if (high == 0 || g.SubmitHighScore[i] >= high) {
        return std::nullopt;
    }
    g.SubmitHighScore[i] = high;
    g.CanSubmitToServer[i] = true;
    return high;
}

// Restores only the shared limits and port map. The rate limiter's time and the in-flight flags
// belong to each object and keep their values.
void PhoneInterface::reset() {
    settings() = ExchangeSettings{};
}

} // namespace net

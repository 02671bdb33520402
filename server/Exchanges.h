#pragma once
#include "server/Form.h"
#include "server/Records.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <variant>

namespace orbtangle::server {

// The "error_type" of an error reply.
enum class ErrorType : int {
    MalformedForm = 1, // a field missing or given twice, not a form at all
    BadValue = 2,      // a field of the wrong form: not decimal, out of range, too long, control bytes
    UnknownSynctype = 3,
    WrongPort = 4, // an exchange sent to a port that serves another
    TooLarge = 5,
    RateLimited = 6,
    StoreFailed = 7,
    NotFound = 8,
    MethodNotAllowed = 9,
    MalformedHttp = 10,
    ReplayRefused = 11, // a ranked game the server does not rank, with why
};

struct ExchangeError {
    ErrorType type;
    std::string why;
};

struct ProgressRequest {
    DeviceInfo device;
};
struct ConfigRequest {
    std::int64_t appId = 0;
    std::string phoneType;
    std::int64_t version = 0;
};
struct StatisticsReport {
    std::int64_t appId = 0;
    std::string phoneType;
    std::string phoneId;
    std::string package;
    std::int64_t adType = 0;
};

// A seed asked for ahead of a game: a free game's, or with `daily` the day's.
struct SeedRequest {
    std::int64_t appId = 0;
    std::string phoneId;
    bool daily = false;
};
// A finished game played from a seed token, for the server to play again.
struct RankedSubmission {
    std::int64_t appId = 0;
    std::string phoneId;
    std::string token;
    std::int64_t score = 0;
    std::int64_t level = 0;
    std::string replayHex; // checked when the game is played again, so that its fault is the reply
};

using Exchange = std::variant<ProgressRequest, Upload, ConfigRequest, StatisticsReport, SeedRequest,
                              RankedSubmission, ExchangeError>;

// Tells the exchanges apart by their fields (progress request and upload share a synctype; the
// upload alone carries a score) and checks every field the game sends; a ranked game's replay
// is left to the check that plays it again, so that its fault is the refusal's reason.
Exchange readExchange(const Form& form);

// The device a request speaks for, when it names one (for the per-device limit).
const std::string* deviceOf(const Exchange& exchange);

nlohmann::json errorReply(ErrorType type, const std::string& why);
// "iosid" is only sent when the operator has set one.
nlohmann::json progressReply(const SavedProgress& saved, const nlohmann::json& configuration);
nlohmann::json uploadReply(const nlohmann::json& configuration);
nlohmann::json configReply(const nlohmann::json& configuration);
// A ranked game refused: {"state":"fail","error_type":11,"error":why}.
nlohmann::json refusedGameReply(const std::string& why);

// JSON text that never throws: invalid UTF-8 from a store is replaced, not fatal.
std::string jsonText(const nlohmann::json& value);

} // namespace orbtangle::server

/*
 * Turns the decoded fields of a form into one typed Exchange, and builds the JSON bodies that
 * answer it. readExchange picks the kind of exchange by "synctype", or by "packinfo" when that is
 * absent, and reads its fields through a FieldReader. The reader keeps the first fault, so a
 * branch can read straight through and let orFault choose at the end between the finished value
 * and the fault. The reply builders take saved progress or the operator's configuration and share
 * addStoreId for the optional store id.
 */
#include "server/Exchanges.h"

#include <limits>
#include <optional>

namespace orbtangle::server {
namespace {

using nlohmann::json;

constexpr std::int64_t MaxInt32 = std::numeric_limits<std::int32_t>::max();

// Reads the fields of one form; the first fault it meets is kept and later reads do nothing.
class FieldReader {
  public:
    // Keeps a reference to the form, which must outlive the reader.
    explicit FieldReader(const Form& f) : form(f) {}

    // A missing field is a fault even when mayBeEmpty is true; that flag only admits a field that
    // is present with no text.
    std::string text(std::string_view name, std::size_t maxBytes, bool mayBeEmpty = true) {
        const std::string* value = find(name);
        if (!value) {
            return {};
        }
        if (!isCleanText(*value, maxBytes) || (!mayBeEmpty && value->empty())) {
            fail(ErrorType::BadValue, "field \"" + std::string(name) + "\" must be printable text of 1 to " +
                                          std::to_string(maxBytes) + " bytes");
            return {};
        }
        return *value;
    }

    // Gives 0 on a fault, which may lie below min, so the result means nothing until fault() has
    // been checked.
    std::int64_t number(std::string_view name, std::int64_t min = 0, std::int64_t max = MaxInt32) {
        const std::string* value = find(name);
        if (!value) {
            return 0;
        }
        const auto parsed = decimalIn(*value, min, max);
        if (!parsed) {
            fail(ErrorType::BadValue, "field \"" + std::string(name) + "\" must be a decimal integer from " +
                                          std::to_string(min) + " to " + std::to_string(max));
            return 0;
        }
        return *parsed;
    }

    std::string phoneType() {
        std::string type = text("phoneType", 16);
        // After an earlier fault the type is empty without having been read, so it is not judged.
        if (!error && type != "android" && type != "iphone") {
            fail(ErrorType::BadValue, "field \"phoneType\" must be android or iphone");
        }
        return type;
    }

    DeviceInfo device(bool withProfile) {
        DeviceInfo d;
        d.appId = number("appId", 1);
        d.phoneType = phoneType();
        d.phoneId = text("phoneId", 128, false);
        if (withProfile) {
            d.ratio = text("Ratio", 32);
            d.name = text("PName", 64);
            text("Emails", 254); // checked like the rest; the server keeps no addresses
        }
        return d;
    }

    // Any bytes: the replay's own reader judges them.
    std::string raw(std::string_view name) {
        const std::string* value = find(name);
        return value ? *value : std::string();
    }

    const std::optional<ExchangeError>& fault() const { return error; }

  private:
    // The reads all look their field up here. Once a fault is set it answers null, which makes
    // them return their empty values without touching the form.
    const std::string* find(std::string_view name) {
        if (error) {
            return nullptr;
        }
        const auto found = form.find(name);
        if (found == form.end()) {
            fail(ErrorType::MalformedForm, "field \"" + std::string(name) + "\" is missing");
            return nullptr;
        }
        return &found->second;
    }
    void fail(ErrorType type, std::string why) {
        if (!error) {
            error = ExchangeError{type, std::move(why)};
        }
    }

    const Form& form;
    std::optional<ExchangeError> error;
};

// Each value read under a fault is a placeholder, so the fault replaces the whole exchange.
template <class T> Exchange orFault(const FieldReader& reader, T value) {
    if (reader.fault()) {
        return *reader.fault();
    }
    return value;
}

constexpr std::size_t MaxLevelString = 4096;
// "v1.", a 20-digit seed, an issue time, a day and 64 hex digits, with room.
constexpr std::size_t MaxTokenText = 160;

} // namespace

// The order of the reads decides which fault is reported when several fields are bad, since the
// first one wins.
Exchange readExchange(const Form& form) {
    FieldReader fields(form);
    const auto synctype = form.find("synctype");
    if (synctype == form.end()) {
        if (!form.contains("packinfo")) {
            return ExchangeError{ErrorType::MalformedForm, "field \"synctype\" is missing"};
        }
        StatisticsReport report;
        report.appId = fields.number("appId", 1);
        report.phoneType = fields.phoneType();
        report.phoneId = fields.text("phoneId", 128, false);
        report.package = fields.text("packinfo", 256, false);
        report.adType = fields.number("adType");
        // Must be present and a valid number, but the report does not carry it.
        fields.number("isvalid");
        return orFault(fields, report);
    }
    if (synctype->second == "branddata") {
        ConfigRequest request;
        request.appId = fields.number("appId", 1);
        request.phoneType = fields.phoneType();
        request.version = fields.number("ver");
        return orFault(fields, request);
    }
    if (synctype->second == "updatedata") {
        // Presence alone decides: "score=abc" is a refused upload, not a progress request.
        const bool isUpload = form.contains("score");
        DeviceInfo device = fields.device(true);
        if (!isUpload) {
            return orFault(fields, ProgressRequest{device});
        }
        Upload upload;
        upload.device = device;
        upload.gems = fields.number("gems");
        upload.score = fields.number("score");
        upload.starString = fields.text("lStarString", MaxLevelString);
        upload.scoreString = fields.text("lScoreString", MaxLevelString);
        return orFault(fields, upload);
    }
    if (synctype->second == "seed") {
        SeedRequest request;
        // Seed and ranked exchanges spell these names in lower case, while the others use "appId"
        // and "phoneId"; the form's lookup tells them apart.
        request.appId = fields.number("appid", 1);
        request.phoneId = fields.text("phoneid", 128, false);
        // An absent "daily" is simply false, because the read is skipped. "0" gives false, "1"
        // gives true, and "2" is a BadValue fault.
        request.daily = form.contains("daily") && fields.number("daily", 0, 1) == 1;
        return orFault(fields, request);
    }
    if (synctype->second == "ranked") {
        RankedSubmission game;
        game.appId = fields.number("appid", 1);
        game.phoneId = fields.text("phoneid", 128, false);
        game.token = fields.text("token", MaxTokenText, false);
        game.score = fields.number("score");
        game.level = fields.number("level");
        // Only a missing field is a fault here; length and hex are judged by replayRefusal.
        game.replayHex = fields.raw("replay");
        return orFault(fields, game);
    }
    return ExchangeError{ErrorType::UnknownSynctype, "unknown synctype"};
}

// The pointer leads into the exchange itself, so it must be used before the exchange is moved or
// destroyed. A config request and a fault name no device and give null.
const std::string* deviceOf(const Exchange& exchange) {
    if (const auto* request = std::get_if<ProgressRequest>(&exchange)) {
        return &request->device.phoneId;
    }
    if (const auto* upload = std::get_if<Upload>(&exchange)) {
        return &upload->device.phoneId;
    }
    if (const auto* report = std::get_if<StatisticsReport>(&exchange)) {
        return &report->phoneId;
    }
    if (const auto* seed = std::get_if<SeedRequest>(&exchange)) {
        return &seed->phoneId;
    }
    if (const auto* game = std::get_if<RankedSubmission>(&exchange)) {
        return &game->phoneId;
    }
    return nullptr;
}

json errorReply(ErrorType type, const std::string& why) {
    return json{{"state", "error"}, {"error_type", static_cast<int>(type)}, {"error", why}};
}

namespace {
void addStoreId(json& reply, const json& configuration) {
    // at() throws when the configuration has no "iosid" entry, so one must exist, even if empty.
    const json& iosid = configuration.at("iosid");
    if (iosid.is_string() && !iosid.get<std::string>().empty()) {
        reply["iosid"] = iosid;
    }
}
} // namespace

json progressReply(const SavedProgress& saved, const json& configuration) {
    // The best score goes out as text, so 1200 is sent as "1200".
    json reply{{"state", "success"},
               {"type", 2},
               {"score", std::to_string(saved.best)},
               {"LevelScoreString", saved.scoreString},
               {"LevelStarString", saved.starString}};
    // Without a saved count the key is left out, which a client can tell from zero.
    if (saved.gems) {
        reply["Gems"] = *saved.gems;
    }
    addStoreId(reply, configuration);
    return reply;
}

json uploadReply(const json& configuration) {
    json reply{{"state", "success"}};
    addStoreId(reply, configuration);
    return reply;
}

json configReply(const json& configuration) {
    json reply{{"state", "success"}, {"type", 1}};
    for (const auto& [name, value] : configuration.items()) {
        // Left to addStoreId, since copying it here would also send an empty one.
        if (name != "iosid") {
            reply[name] = value;
        }
    }
    addStoreId(reply, configuration);
    return reply;
}

json refusedGameReply(const std::string& why) {
    // The state is "fail", where errorReply says "error", so a refused game differs from a faulty
    // request.
    return json{
        {"state", "fail"}, {"error_type", static_cast<int>(ErrorType::ReplayRefused)}, {"error", why}};
}

std::string jsonText(const json& value) {
    // An indent of -1 puts the text on one line, and the false leaves non-ASCII characters as
    // UTF-8 instead of escaping them.
    return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

} // namespace orbtangle::server

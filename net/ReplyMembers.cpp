/*
 * Applies one member of a game-server reply to the game data and, in most cases, straight to the
 * preference store as well. The entry point looks its key up in a fixed table and runs the
 * matching rule on a small view that pairs the reply's text with its parsed JSON. Rules read typed
 * values through that view and change the shared GameData singleton. A rule that answers false has
 * changed nothing, because each one checks its input before the first write.
 */
#include "net/ReplyMembers.h"

#include "data/GameConfig.h"
#include "data/GameData.h"
#include "data/LevelConfig.h"
#include "data/RecordString.h"
#include "data/publicMethods.h"
#include "engine/io/Json.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <utility>

using data::GameConfig;
using data::GameData;
using data::LevelConfig;
using data::publicMethods;
using data::RecordString;

namespace net::ReplyMembers {
namespace {

using Json = nlohmann::json;

// Borrows both the text and the parsed JSON, so it must not outlive the call that built it. The
// name test is a plain substring search over the whole text: a nested member, or a longer name
// containing the one asked for, also matches. A positive answer therefore doesn't promise that the
// typed readers will find a value.
struct Reply {
    std::string_view raw;
    const Json& data;

    // Members the game reads only when the reply's text names them.
    bool mentions(std::string_view name) const { return raw.find(name) != std::string_view::npos; }
    std::optional<int> integer(std::string_view name) const {
        return engine::jsonInt(engine::jsonMember(data, name));
    }
    std::optional<std::string> text(std::string_view name) const {
        return engine::jsonString(engine::jsonMember(data, name));
    }
};

GameData& game() {
    return GameData::getInstance();
}

// A required member that replaces the field, and its saved key, when it differs.
template <class T, class Save>
bool replaceWhenChanged(std::optional<T> value, T& field, std::string_view key, Save save) {
    // A missing or mistyped member fails before the field is touched, while an equal value
    // succeeds without a save.
    if (!value) {
        return false;
    }
    if (*value != field) {
        // The value is moved into the field first, so the save has to read the field; the
        // optional's content is no longer usable here.
        field = std::move(*value);
        save(key, field);
    }
    return true;
}

bool replaceInt(const Reply& reply, std::string_view member, int& field, std::string_view key) {
    return replaceWhenChanged(reply.integer(member), field, key, publicMethods::SaveIntPrefs);
}

bool replaceString(const Reply& reply, std::string_view member, std::string& field, std::string_view key) {
    return replaceWhenChanged(reply.text(member), field, key, [](std::string_view k, const std::string& v) {
        publicMethods::SaveStringPrefs(k, v);
    });
}

// A newly promoted app starts with a clean slate: the used flag of the previous one is cleared.
bool replaceAppId(const Reply& reply, std::string_view member, std::string& field, std::string_view key,
                  std::string_view usedSuffix, bool resetPopTime) {
    auto id = reply.text(member);
    if (!id) {
        return false;
    }
    if (*id != field) {
        // The flag's key is built from the old id, so this must run before the field is
        // overwritten. With "12" stored and the suffix "_tui", the key set to 0 is "12_tui".
        publicMethods::SaveIntPrefs(field + std::string(usedSuffix), 0);
        if (resetPopTime) {
            publicMethods::SaveIntPrefs("LastPopTuiTimes", 0);
        }
        field = std::move(*id);
        publicMethods::SaveStringPrefs(key, field);
    }
    return true;
}

int saturatingAdd(int a, int b) {
    // Adding in 64 bits avoids signed int overflow, which is undefined. 2147483647 + 5 gives
    // 2147483652, which is clamped back to 2147483647.
    const auto sum = static_cast<std::int64_t>(a) + b;
    return static_cast<int>(
        std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// A reply that doesn't name the member passes; once named, it must be a string.
bool applyIosId(const Reply& reply) {
    return !reply.mentions("iosid") || replaceString(reply, "iosid", game().RateAppId, "RateAppId");
}

// Any answered progress request registers the device; the first one also brings its gems.
bool applyActivate(const Reply& reply) {
    GameData& g = game();
    // The flag set below lets gems be added once only; later replies naming them skip this block.
    // A malformed count returns before the flag is set, so a later reply can still bring the gems.
    // A first reply without them sets the flag too.
    if (g.activate_bool == 0 && reply.mentions("Gems")) {
        auto gems = reply.integer("Gems");
        if (!gems) {
            return false;
        }
        GameConfig::GEMNUM = saturatingAdd(GameConfig::GEMNUM, *gems);
        g.SaveGemNum(false);
    }
    g.activate_bool = 1;
    publicMethods::SaveIntPrefs("activate", 1);
    return true;
}

bool applyScore(const Reply& reply) {
    auto text = reply.text("score");
    if (!text) {
        return false;
    }
    GameData& g = game();
    // Unparsable text counts as 0, which restores nothing.
    const int restored = RecordString::readCount(*text).value_or(0);
    const int board = g.levelMode_Index;
    // The index is tested for being negative before the casts, which would turn -1 into a huge
    // number. Both arrays are checked because both are indexed below. A board out of range is
    // skipped and still counts as success.
    if (restored < 1 || board < 0 || static_cast<std::size_t>(board) >= g.HIGHSCORE.size() ||
        static_cast<std::size_t>(board) >= g.SubmitHighScore.size()) {
        return true;
    }
    const auto i = static_cast<std::size_t>(board);
    // Scores only go up: with 900 stored, a restored 1200 replaces it, while 1500 stays.
    g.SubmitHighScore[i] = std::max(g.SubmitHighScore[i], restored);
    if (restored > g.getHighScore(board)) {
        g.HIGHSCORE[i] = restored;
    }
    g.saveHighSore(board, false);
    return true;
}

// A restore never lowers the unlocked level.
bool restoreRecords(const Reply& reply, std::string_view member, std::string_view type, int boardMode) {
    GameData& g = game();
    // For a mode that isn't listed, the member isn't read at all, so its absence is no failure.
    if (std::find(g.HighscoreType.begin(), g.HighscoreType.end(), boardMode) == g.HighscoreType.end()) {
        return true;
    }
    auto records = reply.text(member);
    if (!records) {
        return false;
    }
    // An equal level passes too: with level 12 unlocked, records reaching 12 are loaded and
    // records reaching 11 are ignored, yet both succeed.
    if (publicMethods::GetUnlockLevel(*records) >= LevelConfig::unlock_level) {
        g.LoadGameData(g.levelMode_Index, type, *records);
    }
    return true;
}

bool applyConfigVersion(const Reply& reply) {
    if (!reply.mentions("CongfigVersion")) {
        return true;
    }
    auto version = reply.integer("CongfigVersion");
    if (!version) {
        return false;
    }
    // The stored version only moves up: with 5 stored, 5 or 4 changes nothing and 6 replaces it.
    if (*version > 0 && *version > game().web_config_version) {
        game().web_config_version = *version;
        publicMethods::SaveIntPrefs("web_config_version", *version);
    }
    return true;
}

// Unlike the configuration version, this one is stored whatever its value, even when lower than
// the current one.
bool applyUpdateVersion(const Reply& reply) {
    auto version = reply.integer("updateVer");
    if (!version) {
        return false;
    }
    game().updateVersion = *version;
    publicMethods::SaveIntPrefs("updateVersion", *version);
    return true;
}

bool applySubmitCha(const Reply& reply) {
    auto value = reply.integer("Submit_Cha");
    if (!value) {
        return false;
    }
    // Zero or a negative number is accepted but keeps the stored value.
    if (*value > 0) {
        game().update_time_cha = *value;
        publicMethods::SaveIntPrefs("updateTimeCha", *value);
    }
    return true;
}

// Null or an empty string leaves the stored unit alone.
bool applyAdUnit(const Reply& reply) {
    const Json* member = engine::jsonMember(reply.data, "IAd_Unit");
    if (engine::jsonIsNull(member)) {
        return true;
    }
    auto unit = engine::jsonString(member);
    if (!unit) {
        return false;
    }
    if (!unit->empty() && *unit != game().IAd_Unit) {
        game().IAd_Unit = *unit;
        publicMethods::SaveStringPrefs("IAdUnit", *unit);
    }
    return true;
}

bool applyFlowAppInfo(const Reply& reply) {
    return !reply.mentions("FlowAppInfo") ||
           replaceString(reply, "FlowAppInfo", game().flowAppInfo, "flowAppInfo");
}

using Rule = bool (*)(const Reply&);

// The left side is the key the caller asks for, which can differ from the member the rule reads:
// "updateVersion" reads "updateVer", and "IAdShow" reads "IAd_Show". Keys must stay unique, since
// the first match wins. The lambdas capture nothing, so they convert to plain function pointers
// and fetch the game data when called.
constexpr std::pair<std::string_view, Rule> Rules[] = {
    {"iosid", applyIosId},
    {"activate", applyActivate},
    {"score", applyScore},
    {"LevelScoreString",
     [](const Reply& r) { return restoreRecords(r, "LevelScoreString", "score", game().levelMode_Index); }},
    {"LevelStarString", [](const Reply& r) { return restoreRecords(r, "LevelStarString", "star", 0); }},
    {"CongfigVersion", applyConfigVersion},
    {"updateVersion", applyUpdateVersion},
    {"Submit_Cha", applySubmitCha},
    {"InAdShow", [](const Reply& r) { return replaceInt(r, "InAdShow", game().InAdShow, "InAdShow"); }},
    {"TuiRate", [](const Reply& r) { return replaceInt(r, "TuiRate", game().tuijian_Rate, "tuijian_Rate"); }},
    {"TuiIcon",
     [](const Reply& r) { return replaceString(r, "TuiIcon", game().tujian_icon, "tujian_icon"); }},
    {"TuiAppId",
     [](const Reply& r) {
         // The last argument also zeroes "LastPopTuiTimes" when the id changes; the other promoted
         // app passes false and leaves it alone.
         return replaceAppId(r, "TuiAppId", game().tujian_appId, "tujian_appId", "_tui", true);
     }},
    {"IAdShow", [](const Reply& r) { return replaceInt(r, "IAd_Show", game().IAd_Show, "IAdShow"); }},
    {"IAdUnit", applyAdUnit},
    {"FlowAppInfo", applyFlowAppInfo},
    {"FlowTuiIcon",
     [](const Reply& r) {
         return replaceString(r, "FlowTuiIcon", game().flowtujian_icon, "flowtujian_icon");
     }},
    {"FlowTuiAppleId",
     [](const Reply& r) {
         return replaceAppId(r, "FlowTuiAppleId", game().flowtui_appleId, "flowtui_appleId", "_flowtui",
                             false);
     }},
};

} // namespace

bool apply(std::string_view key, std::string_view raw, const nlohmann::json& data) {
    const auto rule = std::find_if(std::begin(Rules), std::end(Rules),
                                   [key](const auto& entry) { return entry.first == key; });
    // The short circuit keeps the end iterator from being dereferenced for an unknown key.
    return rule == std::end(Rules) || rule->second(Reply{raw, data});
}

} // namespace net::ReplyMembers

// Game-server replies: every member the game reads, applied to game data that already holds a
// best score. Whatever the reply says, that best score is never lowered.
#include "engine/io/Json.h"
#include "fuzz/FuzzStore.h"
#include "net/ReplyMembers.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

using data::GameData;

namespace {

// The members in the order the progress and configuration replies apply them.
constexpr std::string_view Members[] = {
    "iosid",         "activate",   "score",       "LevelScoreString", "LevelStarString", "CongfigVersion",
    "updateVersion", "Submit_Cha", "InAdShow",    "TuiRate",          "TuiIcon",         "TuiAppId",
    "IAdShow",       "IAdUnit",    "FlowAppInfo", "FlowTuiIcon",      "FlowTuiAppleId"};

constexpr int Best = 500;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // The reply cap of the game-server client.
    const auto reply = engine::parseJson(text, 256u * 1024u);
    if (!reply) {
        return 0;
    }
    GameData& game = fuzzing::freshGameData();
    game.saveHighSore(0, Best, false);
    for (std::string_view member : Members) {
        net::ReplyMembers::apply(member, text, *reply);
    }
    if (game.getHighScore(0) < Best) {
        std::abort();
    }
    return 0;
}

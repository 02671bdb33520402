/*
 * Turns replay bytes, or the server's JSON answer with them in hex, into a Watch game, after
 * decodeReplay has accepted them.
 */
#include "host/WatchedReplay.h"

#include "engine/io/Json.h"
#include "game/rules/Replay.h"

namespace orbtangle {

std::optional<data::NextGame> watchedGame(std::string bytes, std::string player, std::string* why) {
    if (!game::rules::decodeReplay(bytes, why)) {
        return std::nullopt;
    }
    data::NextGame next;
    next.kind = data::GameKind::Watch;
    next.replay = std::move(bytes);
    next.player = std::move(player);
    return next;
}

std::optional<data::NextGame> watchedGameOfAnswer(std::string_view body, std::string* why) {
    // Hex takes two characters a byte, so the largest replay needs twice MaxReplayBytes; the 4096
    // more leave room for the other members.
    const auto document = engine::parseJson(body, 2 * game::rules::MaxReplayBytes + 4096);
    const auto hex = document ? engine::jsonString(engine::jsonMember(*document, "replay")) : std::nullopt;
    auto bytes = hex ? game::rules::bytesOfHex(*hex) : std::nullopt;
    if (!bytes) {
        if (why) {
            *why = "not a replay answer";
        }
        return std::nullopt;
    }
    // A missing name does not refuse the replay; the player is then empty.
    const auto name = engine::jsonString(engine::jsonMember(*document, "name"));
    return watchedGame(std::move(*bytes), name.value_or(""), why);
}

} // namespace orbtangle

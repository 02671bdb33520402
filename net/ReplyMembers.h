#pragma once
#include <nlohmann/json.hpp>
#include <string_view>

// How each member of a game-server reply changes the game data and the preference store.
namespace net::ReplyMembers {

// Applies the member that `key` stands for; `raw` is the reply's text, `data` the parsed reply.
// False when the member the key needs is absent or of another JSON type; an unknown key does
// nothing and is no failure.
bool apply(std::string_view key, std::string_view raw, const nlohmann::json& data);

} // namespace net::ReplyMembers

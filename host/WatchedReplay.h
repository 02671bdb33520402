#pragma once
#include "data/RankedGames.h"

#include <optional>
#include <string>
#include <string_view>

namespace orbtangle {

// The next game as the watching of a replay: its bytes in the binary replay format, checked
// strictly before the game page is asked to play them; none with why in `why`.
std::optional<data::NextGame> watchedGame(std::string bytes, std::string player, std::string* why = nullptr);
// The same from a /replay answer ({"name", "replay": hex, ...}).
std::optional<data::NextGame> watchedGameOfAnswer(std::string_view body, std::string* why = nullptr);

} // namespace orbtangle

#pragma once
#include "data/RankedGames.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace net {

// Ranked games the game server has not taken yet, kept in the preferences so that a game played
// while the server is down, or one the game was closed on, goes out later. A full queue lets its
// oldest game go.
class RankedQueue {
  public:
    static constexpr std::size_t MaxKept = 20;
    static constexpr std::string_view PrefsKey = "RankedGamesToSend";

    // The games waiting, oldest first; a stored list that does not read is none.
    static std::vector<data::FinishedGame> waiting();
    static void keep(const data::FinishedGame& game);
    // The server has decided on the game with this token, one way or the other.
    static void forget(const std::string& token);

  private:
    static void store(const std::vector<data::FinishedGame>& games);
};

// A seed as the server writes it, in decimal; none for anything else.
std::optional<std::uint64_t> decimalSeed(std::string_view text);

// Lowercase hex of the bytes, as the ranked exchange sends a replay, and back (strict: even
// length, 0-9 a-f only).
std::string hexOfBytes(std::string_view bytes);
std::optional<std::string> bytesOfHexText(std::string_view hex);

} // namespace net

#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace data {

// A seed the game server signed for one game: only a game played from one is ranked.
struct SeedToken {
    std::string token;
    std::uint64_t seed = 0;
    // "YYYY-MM-DD" for the day's challenge, empty otherwise.
    std::string day;
};

enum class GameKind { Free, Daily, Watch };

// How the next game on the game page is played.
struct NextGame {
    GameKind kind = GameKind::Free;
    // The seed the game is ranked with; none: played and kept here, not ranked.
    std::optional<SeedToken> token;
    // The seed of a game without a token: the day's deal once its ranked attempt is used.
    std::optional<std::uint64_t> seed;
    // Watch: the encoded replay and whose game it is.
    std::string replay;
    std::string player;
};

// A ranked game that ended, for the server to play again and rank.
struct FinishedGame {
    SeedToken token;
    // The encoded replay.
    std::string replay;
    int score = 0;
    int level = 0;
};

} // namespace data

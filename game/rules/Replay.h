#pragma once
#include "engine/io/Hex.h"
#include "game/rules/Play.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game::rules {

// What a game's replay holds: the seed and every input that changes the game, in order.
struct ReplayEvent {
    enum class Kind : std::uint8_t {
        Roll,  // a roll taken at `tick`
        Pause, // the game paused at `tick` for `pauseMs` of wall time (game time stands still)
        End,   // the game ended at `tick`: the clock ran out, or the player left it
    };
    enum class Ending : std::uint8_t { TimeOut, Quit };

    Kind kind = Kind::Roll;
    std::int64_t tick = 0;
    RollMove roll;
    std::uint32_t pauseMs = 0;
    Ending ending = Ending::TimeOut;

    bool operator==(const ReplayEvent&) const = default;
};

struct Replay {
    std::uint64_t seed = 0;
    std::vector<ReplayEvent> events;

    bool operator==(const Replay&) const = default;
};

// The binary form, version 1 (see the README): "ORBR", the version byte, the seed as 8 bytes
// little-endian, then each event as the ticks since the previous one (an unsigned LEB128
// varint) and a byte of kind and payload, a pause followed by its milliseconds as a varint.
inline constexpr std::uint8_t ReplayVersion = 1;
inline constexpr std::size_t MaxReplayBytes = 16 * 1024;
inline constexpr std::uint32_t MaxPauseMs = 24u * 60 * 60 * 1000;

std::string encodeReplay(const Replay& replay);
// Strict: a wrong magic or version, a varint longer than needed or past its range, a roll
// outside the board, a tick past a whole game's length, bytes after the end event, a replay
// over MaxReplayBytes or without an end: none, with why in `why`.
std::optional<Replay> decodeReplay(std::string_view bytes, std::string* why = nullptr);

// A replay travels as the hex of its bytes.
using engine::bytesOfHex;
using engine::hexOf;

// A replay played again by the rules.
struct ReplayOutcome {
    bool valid = false;
    std::string why; // when not valid: the first input the rules refuse
    int score = 0;
    int level = 0;          // the level the game ended in
    std::int64_t ticks = 0; // game time played
    std::uint64_t pausedMs = 0;
};
ReplayOutcome playReplay(const Replay& replay);

} // namespace game::rules

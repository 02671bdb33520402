/*
 * Turns a recorded game into bytes and back, and plays it again to find its score. The decoder
 * reads through Reader, which keeps the first fault, and it gives a replay only if the whole input
 * was read without one and finished with an end event. It checks the form alone; whether the rolls
 * were possible is decided by playReplay, which feeds them to a fresh Play made from the seed.
 * Event ticks are stored as differences but held in memory as totals since the start of the game.
 */
#include "game/rules/Replay.h"

#include <array>

namespace game::rules {
namespace {

constexpr std::string_view Magic = "ORBR";
constexpr std::size_t HeaderBytes = 4 + 1 + 8;
// Two hours of game time: far past any game a player can reach, and a bound on replaying one.
constexpr std::int64_t MaxGameTicks = std::int64_t{2} * 60 * 60 * TicksPerSecond;

// A roll byte has this flag on top, then the column flag, three bits of line and three of step.
// Column 3 rolled by 2 is 0x80 + 0x40 + 0x18 + 0x02 = 0xDA. Line and step must each fit in three
// bits, or they would spill into their neighbours.
constexpr std::uint8_t RollFlag = 0x80;
constexpr std::uint8_t ColumnFlag = 0x40;
constexpr std::uint8_t PauseByte = 0x01;
constexpr std::uint8_t TimeOutByte = 0x02;
constexpr std::uint8_t QuitByte = 0x03;

// Writes seven bits at a time, lowest first, with the top bit set while more follow: 300 becomes
// 0xAC 0x02. The loop tests at its end so that 0 still gets its one byte.
void putVarint(std::string& out, std::uint64_t value) {
    do {
        auto byte = static_cast<std::uint8_t>(value & 0x7F);
        value >>= 7;
        if (value != 0) {
            byte |= 0x80;
        }
        out.push_back(static_cast<char>(byte));
    } while (value != 0);
}

std::uint8_t eventByte(const ReplayEvent& event) {
    switch (event.kind) {
    case ReplayEvent::Kind::Roll:
        return static_cast<std::uint8_t>(RollFlag | (event.roll.dir == Dir::C ? ColumnFlag : 0) |
                                         (event.roll.line << 3) | event.roll.step);
    case ReplayEvent::Kind::Pause:
        return PauseByte;
    case ReplayEvent::Kind::End:
        break;
    }
    return event.ending == ReplayEvent::Ending::TimeOut ? TimeOutByte : QuitByte;
}

// Reads the bytes front to back; the first fault found is kept and ends the reading.
class Reader {
  public:
    // Only a view is kept, so the bytes must outlive the reader.
    explicit Reader(std::string_view bytes) : rest(bytes) {}

    bool done() const { return rest.empty(); }
    bool failed() const { return !fault.empty(); }
    const std::string& why() const { return fault; }
    void fail(std::string text) {
        // Later faults are often just results of the first, such as the 0 that byte() returns at
        // the end of the input, so they must not replace it.
        if (fault.empty()) {
            fault = std::move(text);
        }
    }

    std::uint8_t byte() {
        if (rest.empty()) {
            fail("the replay ends inside an event");
            return 0;
        }
        const auto value = static_cast<std::uint8_t>(rest.front());
        rest.remove_prefix(1);
        return value;
    }

    // Unsigned LEB128 in its shortest form, at most `max`.
    std::uint64_t varint(std::uint64_t max) {
        std::uint64_t value = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            const std::uint8_t b = byte();
            if (failed()) {
                return 0;
            }
            const std::uint64_t group = b & 0x7F;
            // Compared before shifting: bits shifted past 64 would otherwise be lost unseen.
            if (group > (max >> shift)) {
                fail("a number in the replay is out of range");
                return 0;
            }
            value |= group << shift;
            // The check above looks at one group alone, this one at the sum. With max 300 a second
            // group of 2 passes, but after a first group of 45 the value is 301.
            if (value > max) {
                fail("a number in the replay is out of range");
                return 0;
            }
            if ((b & 0x80) == 0) {
                // A last group of 0 adds nothing: 0x80 0x00 would be a second way to write 0.
                // Refusing it leaves one spelling for each number.
                if (b == 0 && shift != 0) {
                    fail("a number in the replay is not in its shortest form");
                }
                return value;
            }
        }
        // Reached when ten bytes in a row all announce another one.
        fail("a number in the replay is out of range");
        return 0;
    }

  private:
    std::string_view rest;
    std::string fault;
};

std::optional<RollMove> rollOfByte(std::uint8_t b) {
    const RollMove move{(b & ColumnFlag) != 0 ? Dir::C : Dir::R, (b >> 3) & 0x07, b & 0x07};
    if (move.line < 1 || move.line > N || move.step < 1 || move.step >= N) {
        return std::nullopt;
    }
    return move;
}

void readEvent(Reader& in, ReplayEvent& event) {
    const std::uint8_t b = in.byte();
    // The flag has to be tested first, since the other kinds are whole byte values below 0x80. On
    // a fault the event is left partly filled, and the caller drops the whole replay.
    if ((b & RollFlag) != 0) {
        const std::optional<RollMove> move = rollOfByte(b);
        if (!move) {
            in.fail("a roll outside the board");
            return;
        }
        event.kind = ReplayEvent::Kind::Roll;
        event.roll = *move;
    } else if (b == PauseByte) {
        event.kind = ReplayEvent::Kind::Pause;
        event.pauseMs = static_cast<std::uint32_t>(in.varint(MaxPauseMs));
    } else if (b == TimeOutByte || b == QuitByte) {
        event.kind = ReplayEvent::Kind::End;
        event.ending = b == TimeOutByte ? ReplayEvent::Ending::TimeOut : ReplayEvent::Ending::Quit;
    } else {
        in.fail("an unknown event in the replay");
    }
}

std::uint64_t readSeed(std::string_view bytes) {
    std::uint64_t seed = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        // The inner cast keeps a byte of 0x80 or more from being sign-extended where char is
        // signed, which would set all the higher bits of the seed. The caller has already checked
        // that the header is complete.
        seed |= static_cast<std::uint64_t>(static_cast<std::uint8_t>(bytes[5 + i])) << (8 * i);
    }
    return seed;
}

std::optional<Replay> refused(std::string* why, const std::string& text) {
    if (why) {
        *why = text;
    }
    return std::nullopt;
}

} // namespace

std::string encodeReplay(const Replay& replay) {
    std::string out(Magic);
    out.push_back(static_cast<char>(ReplayVersion));
    for (std::size_t i = 0; i < 8; ++i) {
        out.push_back(static_cast<char>((replay.seed >> (8 * i)) & 0xFF));
    }
    std::int64_t last = 0;
    for (const ReplayEvent& event : replay.events) {
        // The difference is written unsigned, so the events must be in order of tick. Events on
        // the same tick give 0.
        putVarint(out, static_cast<std::uint64_t>(event.tick - last));
        last = event.tick;
        out.push_back(static_cast<char>(eventByte(event)));
        if (event.kind == ReplayEvent::Kind::Pause) {
            putVarint(out, event.pauseMs);
        }
    }
    return out;
}

std::optional<Replay> decodeReplay(std::string_view bytes, std::string* why) {
    if (bytes.size() > MaxReplayBytes) {
        return refused(why, "the replay is over " + std::to_string(MaxReplayBytes) + " bytes");
    }
    if (bytes.size() < HeaderBytes || bytes.substr(0, Magic.size()) != Magic) {
        return refused(why, "not a replay");
    }
    if (static_cast<std::uint8_t>(bytes[4]) != ReplayVersion) {
        return refused(why, "a replay of an unknown version");
    }
    Replay replay{readSeed(bytes), {}};
    Reader in(bytes.substr(HeaderBytes));
    std::int64_t tick = 0;
    bool ended = false;
    while (!in.done() && !in.failed()) {
        if (ended) {
            in.fail("bytes after the end of the game");
            break;
        }
        ReplayEvent event;
        // The limit is what remains of the longest game, so the total cannot pass MaxGameTicks and
        // the subtraction cannot go below zero.
        tick += static_cast<std::int64_t>(in.varint(static_cast<std::uint64_t>(MaxGameTicks - tick)));
        event.tick = tick;
        readEvent(in, event);
        ended = event.kind == ReplayEvent::Kind::End;
        // After a fault this may add a broken event, but the loop then stops and the replay is
        // refused below.
        replay.events.push_back(event);
    }
    if (!in.failed() && !ended) {
        in.fail("the replay has no end");
    }
    if (in.failed()) {
        return refused(why, in.why());
    }
    return replay;
}

namespace {

// Also the base of a valid outcome: playReplay passes an empty reason and then sets valid itself.
ReplayOutcome invalid(const Play& play, std::string why) {
    ReplayOutcome outcome;
    outcome.why = std::move(why);
    outcome.score = play.score();
    outcome.level = play.level();
    outcome.ticks = play.gameTick();
    return outcome;
}

// Plays on to `tick`, the player taking every next level on the way, unless the clock ends the
// game first.
void playOn(Play& play, std::int64_t tick) {
    while (play.state() != PlayState::Over && play.gameTick() < tick) {
        if (play.state() == PlayState::LevelPassed) {
            // Needed for the loop to end: tick() does not advance gameTick_ while a level is
            // passed.
            play.nextLevel();
        }
        play.tick();
    }
}

std::string at(const ReplayEvent& event) {
    return " at tick " + std::to_string(event.tick);
}

} // namespace

ReplayOutcome playReplay(const Replay& replay) {
    Play play(replay.seed);
    std::uint64_t pausedMs = 0;
    std::int64_t last = 0;
    for (const ReplayEvent& event : replay.events) {
        if (event.tick < last) {
            return invalid(play, "time goes back" + at(event));
        }
        last = event.tick;
        // A pause takes no game time, so it is only added up and the game is not played on to it.
        if (event.kind == ReplayEvent::Kind::Pause) {
            pausedMs += event.pauseMs;
            continue;
        }
        playOn(play, event.tick);
        const bool over = play.state() == PlayState::Over;
        if (event.kind == ReplayEvent::Kind::End && event.ending == ReplayEvent::Ending::TimeOut) {
            // The clock must run out on exactly this tick. A game that ended earlier stopped
            // there, so its gameTick() is smaller.
            if (!over || play.gameTick() != event.tick) {
                return invalid(play, "the clock does not run out" + at(event));
            }
        } else if (over) {
            // This covers a quit as well: leaving on the very tick the clock runs out is refused,
            // as that game has to end with TimeOut.
            return invalid(play, "the game is over before an input" + at(event));
        }
        // Comes before the step to the next level, so a game left on the tick a level was passed
        // reports that level.
        if (event.kind == ReplayEvent::Kind::End) {
            ReplayOutcome outcome = invalid(play, {});
            outcome.valid = true;
            outcome.pausedMs = pausedMs;
            return outcome;
        }
        // A roll at the tick a level passed at is the next level's first.
        if (play.state() == PlayState::LevelPassed) {
            play.nextLevel();
        }
        // A refused roll changes nothing, so busy() can still tell the reason afterwards.
        if (!play.roll(event.roll)) {
            return invalid(play, std::string(play.busy() ? "a roll while the board is busy"
                                                         : "a roll that makes no group") +
                                     at(event));
        }
    }
    return invalid(play, "the replay has no end");
}

} // namespace game::rules

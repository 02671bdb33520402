/*
 * Checks that a game can be stored as bytes and played again to the same result. A bot plays
 * through playWithHints, encodeReplay and decodeReplay carry the events there and back, and
 * playReplay runs the rules on them to work out score, level and ticks anew. Decoding refuses
 * malformed bytes, while playReplay refuses well-formed events that the rules do not allow. Both
 * give a reason, and the tests look for a fragment of it.
 */
#include "game/rules/Replay.h"
#include "game/rules/HintPlayer.h"
#include "game/rules/MoveFinder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace game::rules {
namespace {

using Kind = ReplayEvent::Kind;

// Gives 13 bytes: four of magic, one of version and eight more. The cases append events to it or
// cut it short.
std::string header(std::uint8_t version = ReplayVersion) {
    return std::string("ORBR") + static_cast<char>(version) + std::string(8, '\x01');
}

// Takes ints because a value such as 0x89 may not fit a char inside braces. Zero bytes are kept,
// whereas a C string would end at the first one.
std::string bytes(std::initializer_list<int> values) {
    std::string out;
    for (const int v : values) {
        out.push_back(static_cast<char>(v));
    }
    return out;
}

TEST(ReplayFormat, AGameWithPausesAndAQuitComesBackAsItWent) {
    HintPlaying how;
    how.pauseEvery = 5;
    how.pauseMs = 300000;
    how.quitAt = 3000;
    const HintGame game = playWithHints(99, how);
    // Makes sure the game lasted until quitAt, so that the round trip covers a quit and not a
    // time-out.
    ASSERT_EQ(game.replay.events.back().ending, ReplayEvent::Ending::Quit);
    const std::string encoded = encodeReplay(game.replay);
    std::string why;
    const std::optional<Replay> decoded = decodeReplay(encoded, &why);
    ASSERT_TRUE(decoded.has_value()) << why;
    EXPECT_EQ(*decoded, game.replay);
    EXPECT_EQ(decoded->seed, 99u);
}

TEST(ReplayFormat, ANineLevelGameTakesUnderAKilobyte) {
    HintPlaying how;
    how.waitTicks = 30;
    const HintGame game = playWithHints(7, how);
    // The size limit says something only about a long game, so the level is checked first.
    EXPECT_GE(game.level, 8);
    EXPECT_LT(encodeReplay(game.replay).size(), 1024u);
}

struct BadBytes {
    const char* name;
    std::string bytes;
    const char* why;
};

TEST(ReplayFormat, DecodingIsStrict) {
    // A varint of ticks, here 0, followed by the byte that ends the game. Cases append it so that
    // the missing end is not what gets them refused.
    const std::string end = bytes({0x00, 0x02});
    const BadBytes cases[] = {
        {"empty", "", "not a replay"},
        {"another magic", "ORBX" + header().substr(4) + end, "not a replay"},
        {"a later version", header(2) + end, "unknown version"},
        {"header cut short", header().substr(0, 9), "not a replay"},
        {"no end", header() + bytes({0x05, 0x89}), "no end"},
        {"cut inside an event", header() + bytes({0x05}), "ends inside an event"},
        {"cut inside a pause", header() + bytes({0x05, 0x01, 0x80}), "ends inside an event"},
        {"a longer varint than needed", header() + bytes({0x85, 0x00, 0x89}) + end, "shortest form"},
        {"ticks past two hours", header() + bytes({0x81, 0x80, 0x80, 0x01, 0x89}) + end, "out of range"},
        {"a number running past 64 bits",
         header() + bytes({0x85, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x02, 0x89}) + end,
         "out of range"},
        {"a pause of days", header() + bytes({0x00, 0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F}) + end,
         "out of range"},
        {"row 0", header() + bytes({0x00, 0x81}) + end, "outside the board"},
        {"step 0", header() + bytes({0x00, 0x88}) + end, "outside the board"},
        {"step 7", header() + bytes({0x00, 0x8F}) + end, "outside the board"},
        {"an unknown event", header() + bytes({0x00, 0x04}) + end, "unknown event"},
        {"bytes after the end", header() + end + bytes({0x00, 0x89}), "after the end"},
        {"over the cap", header() + std::string(MaxReplayBytes, '\x00'), "over 16384 bytes"},
    };
    for (const BadBytes& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        EXPECT_FALSE(decodeReplay(c.bytes, &why).has_value());
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
    }
}

TEST(ReplayFormat, HexIsLowercaseAndStrict) {
    EXPECT_EQ(hexOf(bytes({0x00, 0xAB, 0x7F})), "00ab7f");
    EXPECT_EQ(bytesOfHex("00ab7f"), bytes({0x00, 0xAB, 0x7F}));
    // The entries of even length get past a length check and must fail on their characters:
    // capitals, a letter beyond f, a space, and a sign that many number parsers accept.
    for (const char* bad : {"0", "00AB", "0g", "00 1", "+1"}) {
        EXPECT_FALSE(bytesOfHex(bad).has_value()) << bad;
    }
}

// How many random games the agreement check plays; fewer under the sanitizers' slower run.
int agreementGames() {
    const char* games = std::getenv("ORBTANGLE_REPLAY_GAMES");
    return games ? std::atoi(games) : 10000;
}

TEST(ReplayAgreement, BotGamesOfRandomSeedsReplayToTheSameGame) {
    engine::Random seeds(2027);
    const int games = agreementGames();
    for (int i = 0; i < games; ++i) {
        const std::uint64_t seed = (static_cast<std::uint64_t>(seeds.nextU32()) << 32) | seeds.nextU32();
        HintPlaying how;
        // Waits of 20 to 89 ticks vary the bot's pace from game to game.
        how.waitTicks = seeds.range(20, 90);
        const HintGame game = playWithHints(seed, how);
        // The decoded copy is played and not the original, so anything lost in encoding shows up
        // as a different game.
        const std::optional<Replay> decoded = decodeReplay(encodeReplay(game.replay));
        ASSERT_TRUE(decoded.has_value()) << seed;
        const ReplayOutcome outcome = playReplay(*decoded);
        ASSERT_TRUE(outcome.valid) << seed << ": " << outcome.why;
        ASSERT_EQ(outcome.score, game.score) << seed;
        ASSERT_EQ(outcome.level, game.level) << seed;
        ASSERT_EQ(outcome.ticks, game.ticks) << seed;
    }
}

// Tampered copies of an honest game, each refused by the rules with its reason.
struct Tampering {
    const char* name;
    void (*change)(Replay&);
    const char* why;
};

// Finds the nth roll, counting from 0 and passing over other events; seen grows only on rolls
// because the kind is tested first. With too few rolls the result is 0, so the game used below
// needs at least seven.
std::size_t rollIndex(const Replay& replay, int nth) {
    int seen = 0;
    for (std::size_t i = 0; i < replay.events.size(); ++i) {
        if (replay.events[i].kind == Kind::Roll && seen++ == nth) {
            return i;
        }
    }
    return 0;
}

TEST(ReplayAgreement, TamperedReplaysAreRefused) {
    const Tampering cases[] = {
        {"a roll moved a tick earlier, into the cascade before it",
         [](Replay& r) {
             ReplayEvent& roll = r.events[rollIndex(r, 3)];
             // One tick after the third roll its cascade is still running, so the fourth comes too
             // early.
             roll.tick = r.events[rollIndex(r, 2)].tick + 1;
         },
         "busy"},
        {"a roll's line changed",
         [](Replay& r) {
             ReplayEvent& roll = r.events[rollIndex(r, 0)];
             // Takes the next line and wraps 7 to 1. The roll stays on the board, so the refusal
             // has to come from the missing group.
             roll.roll.line = roll.roll.line % N + 1;
         },
         "no group"},
        {"two rolls swapped",
         [](Replay& r) { std::swap(r.events[rollIndex(r, 4)].roll, r.events[rollIndex(r, 5)].roll); },
         "roll"},
        {"time going back",
         [](Replay& r) { r.events[rollIndex(r, 6)].tick = r.events[rollIndex(r, 5)].tick - 1; }, "back"},
        {"the clock's end moved", [](Replay& r) { r.events.back().tick -= 24; }, "does not run out"},
        {"no end", [](Replay& r) { r.events.pop_back(); }, "no end"},
        {"another seed", [](Replay& r) { r.seed ^= 1; }, "roll"},
    };
    HintPlaying how;
    how.waitTicks = 40;
    const HintGame honest = playWithHints(5, how);
    // The case that moves the clock's end needs a game that ended by time-out. The next check
    // matters too: a refusal proves something only if the unchanged game is accepted.
    ASSERT_EQ(honest.replay.events.back().ending, ReplayEvent::Ending::TimeOut);
    ASSERT_TRUE(playReplay(honest.replay).valid);
    for (const Tampering& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy keeps one change from reaching the next case.
        Replay tampered = honest.replay;
        c.change(tampered);
        const ReplayOutcome outcome = playReplay(tampered);
        EXPECT_FALSE(outcome.valid);
        EXPECT_NE(outcome.why.find(c.why), std::string::npos) << outcome.why;
    }
}

TEST(ReplayAgreement, AGameLeftInItsLevelClearedWindowEndsInThePassedLevelWithItsBonus) {
    // Played step by step here, so that the game stops right where the level is passed.
    Play play(31);
    Replay replay{31, {}};
    while (play.state() == PlayState::Running) {
        // No hint is sought during a cascade. Without a hint the loop just ticks, which also lets
        // a dead board be dealt afresh.
        const std::optional<HintObj> hint = play.busy() ? std::nullopt : getHint(play.board());
        if (hint && play.roll(rollOf(hint->no, hint->dir, hint->step))) {
            // Recorded before tick() moves the clock, so the event carries the tick at which the
            // roll was accepted.
            replay.events.push_back(
                {Kind::Roll, play.gameTick(), rollOf(hint->no, hint->dir, hint->step), 0, {}});
        }
        play.tick();
    }
    ASSERT_EQ(play.state(), PlayState::LevelPassed);
    replay.events.push_back({Kind::End, play.gameTick(), {}, 0, ReplayEvent::Ending::Quit});
    const ReplayOutcome outcome = playReplay(replay);
    ASSERT_TRUE(outcome.valid) << outcome.why;
    EXPECT_EQ(outcome.level, 1);
    // play.score() already includes the bonus, so a replay that left it out would fall short.
    EXPECT_EQ(outcome.score, play.score());
    EXPECT_GT(play.lastBonus(), 0);
}

TEST(ReplayAgreement, AQuitGameScoresWhereItWasLeft) {
    HintPlaying how;
    how.quitAt = 1000;
    const HintGame game = playWithHints(12, how);
    const ReplayOutcome outcome = playReplay(game.replay);
    ASSERT_TRUE(outcome.valid) << outcome.why;
    EXPECT_EQ(outcome.ticks, 1000);
    EXPECT_EQ(outcome.score, game.score);
    // Rules out a match of two scores of 0.
    EXPECT_GT(outcome.score, 0);
}

} // namespace
} // namespace game::rules

/*
 * Plays ranked and daily games against a real server process and checks what it accepts, ranks and
 * lists. A test asks for a seed, lets a bot play it, moves the clock forward by the length of the
 * game, then sends the fields with the seed's token and the replay. The order matters, because the
 * server compares the game's length with the time since the token was issued. The cases cover
 * tampered games, forged uploads, daily deals and streaks, the token's exact format, and one game
 * sent to two processes at once.
 */
#include "server/tests/BotGames.h"
#include "server/tests/ServerFixture.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <functional>
#include <thread>

namespace servertest {
namespace {

using nlohmann::json;
namespace rules = game::rules;

constexpr std::int64_t Noon = TestClock::Noon;
constexpr std::int64_t Day = TestClock::Day;
const std::string& Secret = TestSecret;
// About fifty seconds of play: several rolls, and the same game every run from the day's seed.
constexpr std::int64_t GameTicks = 1200;

// Computed here with OpenSSL, so the expected signatures do not come from the server under test.
// HMAC reports the digest's size through length, 32 bytes for SHA-256, and just that part of the
// larger buffer is turned into hex.
std::string hmacHex(const std::string& key, const std::string& message) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
         reinterpret_cast<const unsigned char*>(message.data()), message.size(), digest, &length);
    return rules::hexOf(std::string(reinterpret_cast<const char*>(digest), length));
}

// The server on a clock the test moves, with a secret the test knows.
class RankedGameTest : public ServerTestBase, public ::testing::WithParamInterface<Backend> {
  public:
    // Public because the tampering functions below are not members and move the clock through a
    // reference to the test.
    void setClock(std::int64_t seconds) { clock->set(seconds); }

  protected:
    void SetUp() override {
        // Has to stand directly in SetUp: GTEST_SKIP returns from the function it is expanded in,
        // so without a backend the lines below, which dereference the store, do not run.
        SERVERTEST_USE_STORE(GetParam());
        clock = std::make_unique<TestClock>(*store);
        std::vector<std::string> args = clock->serverArgs();
        args.insert(args.end(), {"--device-rate", "0", "--ip-rate", "0"});
        start(args);
    }
    json send(const Fields& fields) { return postForm(port(), formOf(fields)).json(); }
    // The query is appended to a URL that already has a parameter, so it has to begin with "&".
    json board(const std::string& query = "") {
        return request(port(), "GET", "/leaderboard?appId=53" + query).json();
    }
    PlayedDaily playDaily(const std::string& phoneId, std::int64_t quitTick = GameTicks) {
        return servertest::playDaily(port(), phoneId, quitTick);
    }

    std::unique_ptr<TestClock> clock;
};

struct Tampering {
    std::string name;
    // Changes the fields (and the clock) of an honest game before it is sent.
    std::function<void(Fields&, BotGame&, RankedGameTest&)> tamper;
    // Compared as a prefix of the server's error, so a reason ending in ": " accepts whatever
    // detail follows it.
    std::string reason;
};

// Returns a reference into the form, so assigning to it changes what is sent. A name that is not
// there throws, as otherwise a case could send the honest game unchanged.
std::string& field(Fields& fields, const std::string& name) {
    for (auto& [key, value] : fields) {
        if (key == name) {
            return value;
        }
    }
    throw std::runtime_error("no field " + name);
}

// The pointers lead into the game's own event list, so edits through them change the replay. They
// hold only while no event is added or removed.
std::vector<rules::ReplayEvent*> rollsOf(BotGame& game) {
    std::vector<rules::ReplayEvent*> rolls;
    for (auto& event : game.replay.events) {
        if (event.kind == rules::ReplayEvent::Kind::Roll) {
            rolls.push_back(&event);
        }
    }
    return rolls;
}

// The form carries the replay as text made earlier, so a change to the game's events or seed
// reaches the server only after this encodes it again.
void resend(Fields& fields, const BotGame& game) {
    field(fields, "replay") = game.hex();
}

TEST_P(RankedGameTest, EveryTamperedGameIsRefusedWithItsReasonAndNothingIsRanked) {
    const std::vector<Tampering> cases{
        {"score",
         [](Fields& f, BotGame& g, RankedGameTest&) { field(f, "score") = std::to_string(g.score + 1); },
         "the replay does not give that score"},
        {"level",
         [](Fields& f, BotGame& g, RankedGameTest&) { field(f, "level") = std::to_string(g.level + 1); },
         "the replay does not give that score"},
        {"seed",
         [](Fields& f, BotGame& g, RankedGameTest&) {
             // Flips the lowest bit, so the replay still decodes but names another seed than the
             // untouched token.
             g.replay.seed ^= 1;
             resend(f, g);
         },
         "the replay is refused: its seed is not the token's"},
        {"token mac",
         [](Fields& f, BotGame&, RankedGameTest&) {
             std::string& token = field(f, "token");
             // Picks a digit that surely differs from the last one, so the token keeps its length
             // and form and only the signature is wrong.
             token.back() = token.back() == '0' ? '1' : '0';
         },
         "the seed token is not valid"},
        {"token seed",
         [](Fields& f, BotGame&, RankedGameTest&) {
             std::string& token = field(f, "token");
             // The seed follows the token's first dot, so a seed of 42 becomes 142 while the
             // signature still covers 42.
             token.insert(token.find('.') + 1, "1");
         },
         "the seed token is not valid"},
        {"another device's token",
         [](Fields& f, BotGame&, RankedGameTest&) { field(f, "phoneid") = "someone-else"; },
         "the seed token is not valid"},
        {"expired", [](Fields&, BotGame&, RankedGameTest& t) { t.setClock(Noon + Day + 1); },
         "the seed token has expired"},
        {"issued in the future", [](Fields&, BotGame&, RankedGameTest& t) { t.setClock(Noon - 60); },
         "the seed token has expired"},
        {"a roll's tick inside the cascade before it",
         [](Fields& f, BotGame& g, RankedGameTest&) {
             const auto rolls = rollsOf(g);
             // If the first roll is at tick 100, the second moves to 101: still in order, but
             // before the board has settled.
             rolls.at(1)->tick = rolls.at(0)->tick + 1;
             resend(f, g);
         },
         "the replay is refused: a roll while the board is busy"},
        {"a roll's line",
         [](Fields& f, BotGame& g, RankedGameTest&) {
             auto& roll = rollsOf(g).at(0)->roll;
             roll.line = roll.line % 7 + 1;
             resend(f, g);
         },
         "the replay is refused: a roll that makes no group"},
        {"two rolls swapped",
         [](Fields& f, BotGame& g, RankedGameTest&) {
             const auto rolls = rollsOf(g);
             // Exchanges only what was rolled and leaves the ticks in place, so the events stay in
             // time order and the refusal comes from the board.
             std::swap(rolls.at(0)->roll, rolls.at(1)->roll);
             resend(f, g);
         },
         "the replay is refused: a roll that makes no group"},
        {"longer than the time since issue",
         [](Fields&, BotGame& g, RankedGameTest& t) { t.setClock(Noon + g.seconds() - 20); },
         "the game is longer than the time since its seed was issued"},
        {"truncated",
         [](Fields& f, BotGame&, RankedGameTest&) {
             std::string& hex = field(f, "replay");
             // Two hex digits are one byte, so the text is still valid hex and the fault lies in
             // the replay's content.
             hex.resize(hex.size() - 2);
         },
         "the replay is malformed: "},
        {"over the cap",
         [](Fields& f, BotGame&, RankedGameTest&) {
             // Adds as many bytes as the cap allows, two digits each, so the result is too long
             // whatever the length of the honest replay.
             field(f, "replay") += std::string(2 * rules::MaxReplayBytes, '0');
         },
         "the replay is malformed: longer than 16384 bytes"},
        {"not hex", [](Fields& f, BotGame&, RankedGameTest&) { field(f, "replay").back() = 'G'; },
         "the replay is malformed: "},
    };
    // Each case plays as a device of its own, so nothing recorded for an earlier one can influence
    // its answer.
    int device = 0;
    for (const Tampering& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case left the clock elsewhere. The seed has to be issued at Noon, since the
        // clock cases reckon from that moment.
        setClock(Noon);
        PlayedDaily played = playDaily("tampered-" + std::to_string(++device));
        // The roll cases reach for the first two rolls, and at() would throw if the game had
        // fewer.
        ASSERT_GE(rollsOf(played.game).size(), 2u);
        // One second more than the game took, so an honest game would pass and a refusal can only
        // come from the tampering. This comes before tamper, so that the cases that set the clock
        // themselves have the last word.
        setClock(Noon + played.game.seconds() + 1);
        c.tamper(played.fields, played.game, *this);
        const json reply = send(played.fields);
        EXPECT_EQ(reply.value("state", ""), "fail") << reply;
        EXPECT_EQ(reply.value("error_type", 0), 11);
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        EXPECT_EQ(reply.value("error", "").rfind(c.reason, 0), 0u) << reply;
    }
    EXPECT_EQ(board().at("entries").size(), 0u);
    EXPECT_EQ(board("&day=2027-01-04").at("entries").size(), 0u);

    // The honest game goes through once, and only once.
    setClock(Noon);
    const PlayedDaily honest = playDaily("honest");
    setClock(Noon + honest.game.seconds() + 1);
    EXPECT_EQ(send(honest.fields).value("ranked", false), true);
    const json again = send(honest.fields);
    EXPECT_EQ(again.value("error", ""), "this game was already submitted") << again;
    EXPECT_EQ(board("&day=2027-01-04").at("entries").size(), 1u);
}

TEST_P(RankedGameTest, AForgedUploadIsKeptForItsDeviceWhileOnlyTheVerifiedGameIsListed) {
    // A plain upload carries a score but neither token nor replay, so the server has nothing to
    // verify it with.
    ASSERT_EQ(send(uploadFields("forger", 999999, 0, "Forger")).value("state", ""), "success");
    ASSERT_EQ(send(progressFields("honest", "Ann")).value("state", ""), "success");
    const json seed = askSeed(port(), "honest");
    const BotGame game = playBotGame(seedOf(seed), GameTicks);
    ASSERT_GT(game.score, 0);
    // Exactly the length of the game: the shortest wait at which it must be accepted.
    setClock(Noon + game.seconds());
    const json ranked = send(rankedFields("honest", seed.at("token").get<std::string>(), game));
    EXPECT_EQ(ranked, (json{{"state", "success"}, {"ranked", true}, {"score", game.score}, {"rank", 1}}));

    // Asks for a score one above Ann's, which ranks first if only her game counts and second if
    // the forged 999999 did. Asking around the forger must not bring up a row for that device
    // either.
    const json listed = board("&limit=100&around=forger&score=" + std::to_string(game.score + 1));
    ASSERT_EQ(listed.at("entries").size(), 1u) << listed;
    const json& row = listed["entries"][0];
    EXPECT_EQ(row["name"], "Ann");
    EXPECT_EQ(row["score"], game.score);
    EXPECT_EQ(row["rank"], 1);
    // The forged best counts for nothing, not even in the rank of a score not uploaded yet.
    EXPECT_EQ(listed["scoreRank"], 1);
    EXPECT_EQ(request(port(), "GET", "/leaderboard.html").body.find("Forger"), std::string::npos);
    // ... but it is the forger's device's own, restored on a reinstall.
    EXPECT_EQ(send(progressFields("forger", "Forger"))["score"], "999999");

    const json watched = request(port(), "GET", "/replay?id=" + row["replay"].get<std::string>()).json();
    // The day is null because this seed was asked for as a free game and not as the daily one.
    EXPECT_EQ(watched, (json{{"id", row["replay"]},
                             {"name", "Ann"},
                             {"score", game.score},
                             {"level", game.level},
                             {"day", nullptr},
                             {"replay", game.hex()}}));
    // An id of the right form that is not stored gives 404, while text that cannot be an id gives
    // 400.
    EXPECT_EQ(request(port(), "GET", "/replay?id=0123456789abcdef").status, 404);
    EXPECT_EQ(request(port(), "GET", "/replay?id=../secret").status, 400);
}

TEST_P(RankedGameTest, TheDaysDealIsTheSameForEveryoneAndRankedOnceADeviceWithItsStreak) {
    PlayedDaily ann = playDaily("ann", GameTicks);
    // Bob gets the same deal but stops at half the ticks, so the two replays differ.
    PlayedDaily bob = playDaily("bob", GameTicks / 2);
    for (const json& seed : {ann.seed, bob.seed}) {
        EXPECT_EQ(seed.value("day", ""), "2027-01-04");
        EXPECT_EQ(seed.value("ranked", false), true);
        // The default of -1 makes a missing field fail, where a default of 0 would pass unnoticed.
        EXPECT_EQ(seed.value("streak", -1), 0);
    }
    EXPECT_EQ(seedOf(ann.seed), seedOf(bob.seed));
    // Bob's game stopped earlier on the same deal, so waiting for Ann's covers his too.
    setClock(Noon + ann.game.seconds());
    for (const PlayedDaily* played : {&ann, &bob}) {
        const json reply = send(played->fields);
        // Comparing the whole object also catches unexpected fields. The rank is copied from the
        // reply because it depends on which of the two scored higher; the board below checks that
        // order.
        EXPECT_EQ(reply, (json{{"state", "success"},
                               {"ranked", true},
                               {"score", played->game.score},
                               {"rank", reply.value("rank", 0)},
                               {"day", "2027-01-04"},
                               {"streak", 1}}));
    }

    // A second try that day plays the same deal, unranked.
    const json again = askSeed(port(), "ann", true);
    EXPECT_EQ(again.value("ranked", true), false);
    EXPECT_FALSE(again.contains("token"));
    EXPECT_EQ(seedOf(again), seedOf(ann.seed));

    const json day = board("&day=2027-01-04");
    ASSERT_EQ(day.at("entries").size(), 2u) << day;
    // With equal scores either order gives the same two numbers, so a tie cannot fail the checks.
    const bool annFirst = ann.game.score >= bob.game.score;
    EXPECT_EQ(day["entries"][0]["score"], annFirst ? ann.game.score : bob.game.score);
    EXPECT_EQ(day["entries"][1]["score"], annFirst ? bob.game.score : ann.game.score);
    EXPECT_TRUE(day["entries"][1].contains("replay"));
    EXPECT_EQ(day["day"], "2027-01-04");
    EXPECT_NE(
        request(port(), "GET", "/leaderboard.html?day=2027-01-04").body.find("daily challenge of 2027-01-04"),
        std::string::npos);

    // The next UTC day deals anew; Ann's streak grows, Bob's waits for his game.
    setClock(Noon + Day);
    PlayedDaily next = playDaily("ann");
    EXPECT_EQ(next.seed.value("day", ""), "2027-01-05");
    EXPECT_NE(seedOf(next.seed), seedOf(ann.seed));
    // The streak given with a seed counts the days ranked so far, here the 4th alone. Ranking
    // today's game then raises it to 2.
    EXPECT_EQ(next.seed.value("streak", -1), 1);
    setClock(Noon + Day + next.game.seconds());
    EXPECT_EQ(send(next.fields).value("streak", -1), 2);
    const json annsDay = board("&day=2027-01-05&phoneId=ann");
    EXPECT_EQ(annsDay.value("streak", -1), 2);
    EXPECT_EQ(annsDay.at("entries").size(), 1u);
    EXPECT_EQ(board("&day=2027-01-04").at("entries").size(), 2u);
    // Bob ranked on the 4th and has not sent a game on the 5th, so his streak of 1 still stands.
    EXPECT_EQ(askSeed(port(), "bob", true).value("streak", -1), 1);

    // This is the 7th. Ann last ranked on the 5th and let the 6th pass, so her streak is back to
    // 0.
    setClock(Noon + 3 * Day);
    EXPECT_EQ(askSeed(port(), "ann", true).value("streak", -1), 0);
    // A day without its leading zeros is refused, not read as 2027-01-04.
    EXPECT_EQ(board("&day=2027-1-4").value("error_type", 0), 2);
}

TEST_P(RankedGameTest, ATokenIsTheServersSignatureOfGameDeviceSeedTimeAndDay) {
    const json free = askSeed(port(), "dev-1");
    const std::string seed = free.at("seed");
    EXPECT_EQ(free.at("issued"), Noon);
    // The app and the device are signed but do not appear in the token, so the server must take
    // them from the request, and a token sent by another device fails. A free game has "-" in
    // place of the day.
    const std::string signedText = "v1|53|dev-1|" + seed + "|" + std::to_string(Noon) + "|-";
    EXPECT_EQ(free.at("token"),
              "v1." + seed + "." + std::to_string(Noon) + ".-." + hmacHex(Secret, signedText));

    const json daily = askSeed(port(), "dev-1", true);
    const std::string dayMac = hmacHex(Secret, "daily|53|2027-01-04");
    std::uint64_t daySeed = 0;
    // The day's seed is the first eight bytes of the signature read as a little-endian number,
    // hence the walk from byte 7 down to 0. A signature starting 0100000000000000 would give seed
    // 1.
    for (int byte = 7; byte >= 0; --byte) {
        daySeed =
            (daySeed << 8) | std::stoull(dayMac.substr(static_cast<std::size_t>(2 * byte), 2), nullptr, 16);
    }
    EXPECT_EQ(seedOf(daily), daySeed);
    EXPECT_EQ(daily.at("token"), "v1." + std::to_string(daySeed) + "." + std::to_string(Noon) +
                                     ".2027-01-04." +
                                     hmacHex(Secret, "v1|53|dev-1|" + std::to_string(daySeed) + "|" +
                                                         std::to_string(Noon) + "|2027-01-04"));
    EXPECT_EQ(server->log().find(Secret), std::string::npos);
    // A wait of zero only looks at what has been logged so far.
    EXPECT_FALSE(server->waitForLog("no_secret", std::chrono::milliseconds(0)));
}

TEST_P(RankedGameTest, TwoCopiesOfOneGameSentAtOnceToTwoProcessesRankOnce) {
    std::vector<std::string> args = clock->serverArgs();
    args.insert(args.end(), {"--device-rate", "0", "--ip-rate", "0"});
    // The same store, clock and secret, so a token issued by the first process is valid on this
    // one and only the shared store can tell that the game was already taken.
    const ServerProcess other(*store, args);
    // Which process wins depends on timing, so several rounds give the two requests more chances
    // to overlap.
    for (int round = 0; round < 5; ++round) {
        setClock(Noon);
        const std::string phoneId = "twice-" + std::to_string(round);
        const json seed = askSeed(port(), phoneId);
        const BotGame game = playBotGame(seedOf(seed), 240);
        setClock(Noon + game.seconds());
        const std::string body = formOf(rankedFields(phoneId, seed.at("token").get<std::string>(), game));
        // Each thread writes its own element and both are joined before either is read, so no lock
        // is needed.
        json replies[2];
        std::thread first([&] { replies[0] = postForm(port(), body).json(); });
        std::thread second([&] { replies[1] = postForm(other.port(), body).json(); });
        first.join();
        second.join();
        // The booleans add up as integers: 0 would mean that both copies were refused, 2 that both
        // were ranked.
        const int ranked = replies[0].value("ranked", false) + replies[1].value("ranked", false);
        EXPECT_EQ(ranked, 1) << replies[0] << replies[1];
        const json& refused = replies[0].value("ranked", false) ? replies[1] : replies[0];
        EXPECT_EQ(refused.value("error", ""), "this game was already submitted");
    }
}

TEST_P(RankedGameTest, WithoutASecretTheServerWarnsAndSignsWithOneOfItsOwn) {
    // Started without the clock's arguments, so it gets neither the secret nor the moved time of
    // the fixture's server.
    ServerProcess unset(*store, {"--device-rate", "0"});
    EXPECT_TRUE(unset.waitForLog("no_secret", std::chrono::seconds(5)));
    const json seed = askSeed(unset.port(), "dev-2");
    EXPECT_EQ(seed.value("state", ""), "success");
    // Its tokens are its own: the configured server refuses them.
    const BotGame game = playBotGame(seedOf(seed), 100);
    EXPECT_EQ(send(rankedFields("dev-2", seed.at("token").get<std::string>(), game)).value("error", ""),
              "the seed token is not valid");
}

INSTANTIATE_TEST_SUITE_P(Backends, RankedGameTest, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         BackendName());

} // namespace
} // namespace servertest

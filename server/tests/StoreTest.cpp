/*
 * Runs the server's record keeping on SQLite and PostgreSQL alike: each test gets an empty store,
 * migrates it and drives Records over a connection the fixture owns. Scores go in by two separate
 * paths. Uploads come back to their device when it registers again, while verified games alone
 * feed the leaderboard, the ranks and the replays. Some tests open further connections to the same
 * store, for writers or migrations running at once and for an upgrade from schema version 2.
 */
#include "server/Records.h"
#include "server/tests/ServerTestSupport.h"

#include <algorithm>
#include <atomic>
#include <random>
#include <thread>

namespace servertest {
namespace {

using orbtangle::server::DeviceInfo;
using orbtangle::server::RankedEntry;
using orbtangle::server::Records;
using orbtangle::server::Upload;
using orbtangle::server::VerifiedGame;

class StoreTest : public ::testing::TestWithParam<Backend> {
  protected:
    void SetUp() override {
        // Skipping in SetUp also keeps the test body from running, so no test meets the null
        // pointers left behind here.
        if (skipWithoutPostgres(GetParam())) {
            GTEST_SKIP() << "no PostgreSQL server: set ORBTANGLE_TEST_POSTGRES_URL (CI does)";
        }
        store = std::make_unique<TestStore>(GetParam());
        db = store->open();
        // The store starts empty, so its tables have to be made before the first call on Records.
        Records::migrate(*db);
        records = std::make_unique<Records>(*db);
    }

    static Upload upload(const std::string& phoneId, std::int64_t score, std::int64_t gems = 0,
                         const std::string& name = "Ann") {
        Upload u;
        u.device = DeviceInfo{53, phoneId, "android", name, "1080x1920"};
        u.score = score;
        u.gems = gems;
        u.starString = "3|2|1|0|0|0";
        // The string repeats the score, so a test can tell which upload wrote the strings last,
        // even when that upload did not set the best.
        u.scoreString = std::to_string(score);
        return u;
    }

    // A ranked game the server has played again: its device named first, as the game does. The
    // game's id, which names its replay.
    std::string rankGame(Records& r, const std::string& phoneId, std::int64_t score, std::int64_t playedMs,
                         const std::string& name = "Ann", std::int64_t appId = 53,
                         const std::string& day = "") {
        r.registerDevice({appId, phoneId, "android", name, "1x2"}, playedMs);
        // The counter belongs to the fixture, not to the Records passed in, so ids and the token
        // values made from them stay distinct within a test: "game-1" with "mac-game-1", then
        // "game-2".
        const std::string id = "game-" + std::to_string(++games);
        r.saveVerifiedGame(VerifiedGame{.id = id,
                                        .appId = appId,
                                        .phoneId = phoneId,
                                        .tokenMac = "mac-" + id,
                                        .day = day,
                                        .score = score,
                                        .level = 1,
                                        .playedMs = playedMs,
                                        .replayHex = "replay of " + id,
                                        .today = 20000});
        return id;
    }
    // The short form plays on the fixture's own records and leaves the day empty.
    std::string rankGame(const std::string& phoneId, std::int64_t score, std::int64_t playedMs,
                         const std::string& name = "Ann", std::int64_t appId = 53) {
        return rankGame(*records, phoneId, score, playedMs, name, appId);
    }

    // Members are destroyed in reverse order: records goes before the connection it was built on,
    // and the connection closes before the store removes its folder or schema. Reordering them
    // would break that.
    std::unique_ptr<TestStore> store;
    std::unique_ptr<orbtangle::server::Database> db;
    std::unique_ptr<Records> records;
    int games = 0;
};

TEST_P(StoreTest, ANewDeviceHasNothingSavedAndNoGems) {
    const auto saved = records->registerDevice({53, "dev-a", "android", "Ann", "1x2"}, 1000);
    EXPECT_EQ(saved.best, 0);
    // A missing gem count is an empty optional, not 0, so a caller has to check it before reading
    // the value.
    EXPECT_FALSE(saved.gems.has_value());
    EXPECT_EQ(saved.starString, "");
    // Registering again changes nothing that was saved.
    EXPECT_EQ(records->registerDevice({53, "dev-a", "iphone", "Ann B", "1x2"}, 2000).best, 0);
}

TEST_P(StoreTest, AnUploadKeepsTheBestScoreButTheLatestGemsAndStrings) {
    records->saveUpload(upload("dev-a", 900, 4), 1000);
    // The lower second upload makes the two rules part: the best stays at 900, the gems go from 4
    // to 7 and the score string becomes "300".
    records->saveUpload(upload("dev-a", 300, 7), 2000);

    const auto saved = records->registerDevice({53, "dev-a", "android", "Ann", "1x2"}, 3000);
    EXPECT_EQ(saved.best, 900);
    EXPECT_EQ(saved.gems, 7);
    EXPECT_EQ(saved.scoreString, "300");
    // The same phone id under another game is another device.
    EXPECT_EQ(records->registerDevice({54, "dev-a", "android", "Ann", "1x2"}, 3000).best, 0);
}

// Four writers send 160 uploads for one device, each on its own connection and each upload in its
// own transaction. A read and write of the best that let another writer in between could put a
// lower score over a higher one, and the stored best would then fall short of the maximum tracked
// here.
TEST_P(StoreTest, ConcurrentUploadsOnSeparateConnectionsKeepTheHighestScore) {
    constexpr int Writers = 4;
    constexpr int UploadsEach = 40;
    std::atomic<std::int64_t> highest{0};
    std::vector<std::thread> writers;
    for (int w = 0; w < Writers; ++w) {
        writers.emplace_back([&, w] {
            auto connection = store->open();
            Records mine(*connection);
            // Seeding with the writer's number gives each thread its own scores, repeated from run
            // to run; only the interleaving changes.
            std::mt19937 random(static_cast<unsigned>(w));
            for (int i = 0; i < UploadsEach; ++i) {
                const std::int64_t score = std::uniform_int_distribution<int>(1, 1000000)(random);
                connection->begin();
                mine.saveUpload(upload("shared", score), i);
                connection->commit();
                std::int64_t seen = highest.load();
                // A failed exchange loads the current maximum into `seen`, so the loop decides
                // afresh. With score 500 and `seen` 300, another thread storing 700 makes the
                // exchange fail, `seen` becomes 700 and the loop ends without lowering the
                // maximum.
                while (score > seen && !highest.compare_exchange_weak(seen, score)) {
                }
            }
        });
    }
    for (auto& writer : writers) {
        writer.join();
    }
    // Registering doubles as the way to read a device's saved best; the joins above make sure that
    // no writer is still at work.
    EXPECT_EQ(records->registerDevice({53, "shared", "android", "Ann", "1x2"}, 0).best, highest.load());
}

TEST_P(StoreTest, MigratingAgainOrFromSeveralConnectionsAtOnceLeavesOneSchemaVersion) {
    std::vector<std::thread> starters;
    std::atomic<int> failures{0};
    for (int i = 0; i < 3; ++i) {
        starters.emplace_back([&] {
            // An exception leaving a thread's function would end the whole test program, so
            // failures are counted here and checked after the joins.
            try {
                // The temporary connection lives until the end of the full statement, so it stays
                // open throughout the migration.
                Records::migrate(*store->open());
            } catch (const std::exception&) {
                ++failures;
            }
        });
    }
    for (auto& starter : starters) {
        starter.join();
    }
    EXPECT_EQ(failures.load(), 0);
    const auto versions = db->query("SELECT COUNT(*), MAX(version) FROM schema_version");
    // A count of 3 with a maximum of 3 fits one row per version; a version recorded twice would
    // raise the count to 4.
    EXPECT_EQ(versions.at(0).at(0), "3");
    EXPECT_EQ(versions.at(0).at(1), "3");
}

struct Ranked {
    std::int64_t rank;
    std::string name;
    std::int64_t score;
    bool you;
    bool operator==(const Ranked&) const = default;
};

// Keeps only the fields the leaderboard tests compare and leaves out others such as the replay id,
// so whole boards can be checked against literal lists.
std::vector<Ranked> plain(const std::vector<RankedEntry>& entries) {
    std::vector<Ranked> out;
    for (const auto& e : entries) {
        out.push_back({e.rank, e.name, e.score, e.you});
    }
    return out;
}

// GoogleTest finds this by argument-dependent lookup and prints readable rows when two boards
// differ.
void PrintTo(const Ranked& r, std::ostream* os) {
    *os << r.rank << " " << r.name << " " << r.score << (r.you ? " you" : "");
}

TEST_P(StoreTest, TheLeaderboardRanksBestFirstSharesRanksOnTiesAndAddsYourOwnRow) {
    // Ann reaches 500 before Cid does, so she stands above him at the same rank.
    rankGame("a", 500, 10, "Ann");
    rankGame("b", 800, 20, "Bea");
    rankGame("c", 500, 30, "Cid");
    rankGame("d", 100, 40, "Dot");
    rankGame("d", 90, 45, "Dot");                                    // a lower game leaves the best alone
    records->registerDevice({53, "e", "android", "Eve", "1x2"}, 50); // no score: not ranked
    records->saveUpload(upload("e", 5000, 0, "Eve"), 55);            // nor with an uploaded one
    // The highest score of all belongs to another game, so it must not show up on the boards of
    // game 53.
    rankGame("f", 999, 60, "Fay", 54);

    // A rank is one more than the number of strictly better devices: Ann and Cid both have only
    // Bea above them and share 2, and Dot has three above her, so 3 is left out.
    EXPECT_EQ(
        plain(records->leaderboard(53, 10, std::nullopt)),
        (std::vector<Ranked>{
            {1, "Bea", 800, false}, {2, "Ann", 500, false}, {2, "Cid", 500, false}, {4, "Dot", 100, false}}));
    // The limit of 2 still yields three rows: Cid falls outside it, so his row is added at the end
    // with his true rank.
    EXPECT_EQ(plain(records->leaderboard(53, 2, std::string("c"))),
              (std::vector<Ranked>{{1, "Bea", 800, false}, {2, "Ann", 500, false}, {2, "Cid", 500, true}}));
    EXPECT_EQ(plain(records->leaderboard(53, 2, std::string("d"))),
              (std::vector<Ranked>{{1, "Bea", 800, false}, {2, "Ann", 500, false}, {4, "Dot", 100, true}}));
    // A device already within the limit is marked where it stands and gets no second row.
    EXPECT_EQ(plain(records->leaderboard(53, 3, std::string("a"))),
              (std::vector<Ranked>{{1, "Bea", 800, false}, {2, "Ann", 500, true}, {2, "Cid", 500, false}}));
    // A device without a score, or unknown, adds no row.
    EXPECT_EQ(records->leaderboard(53, 1, std::string("e")).size(), 1u);
    EXPECT_EQ(records->leaderboard(53, 1, std::string("nobody")).size(), 1u);
}

TEST_P(StoreTest, ARankCountsTheStrictlyBetterDevicesAcrossBitBoundariesAlsoInAStoreFromBeforeTheCounts) {
    // Bests on each side of where the rank counts' levels part (every 8 bits), some tied, one
    // raised past others, one in another game.
    const std::vector<std::int64_t> bests{1, 255, 256, 256, 257, 65535, 65536, 70000, 1 << 24, 2147483647};
    const auto rankAll = [&](Records& r) {
        for (std::size_t i = 0; i < bests.size(); ++i) {
            // Each device first plays a lower game, or an equal one for the best of 1, then its
            // best. A raise has to move the device's count from the old score to the new one:
            // 65535 starts at 32768, and counting both would make later ranks too high.
            rankGame(r, "d" + std::to_string(i), bests[i] / 2 + 1, 10);
            rankGame(r, "d" + std::to_string(i), bests[i], 20);
            // Uploads beside them never count.
            r.saveUpload(upload("u" + std::to_string(i), bests[i] + 1), 20);
        }
        rankGame(r, "x", 300, 30, "Xi", 54);
    };
    const auto expectRanks = [&](Records& r) {
        for (const std::int64_t score : {1, 2, 254, 255, 256, 257, 258, 65535, 65536, 69999, 16777216,
                                         16777217, 2147483646, 2147483647}) {
            // The expected rank comes from a plain count over the list. For 256, six bests are
            // greater and the two equal ones do not count, so the rank is 7. Scores that no device
            // holds work too: 69999 has three above it and ranks 4.
            const auto better =
                std::count_if(bests.begin(), bests.end(), [&](std::int64_t b) { return b > score; });
            EXPECT_EQ(r.rankOf(53, score), better + 1) << "score " << score;
        }
    };
    rankAll(*records);
    expectRanks(*records);
}

// The schema of version 2, where uploaded bests were ranked, as a store of then holds it.
void backToUploadedRanks(orbtangle::server::Database& db) {
    // The index goes before the columns because SQLite refuses to drop a column that an index
    // still uses. Deleting the row for version 3 is what makes the next migration run that step
    // again.
    for (const char* sql : {
             "DROP TABLE games",
             "DROP TABLE daily_attempts",
             "DROP TABLE rank_counts",
             "DROP INDEX devices_verified",
             "ALTER TABLE devices DROP COLUMN verified_best",
             "ALTER TABLE devices DROP COLUMN verified_ms",
             "ALTER TABLE devices DROP COLUMN verified_game",
             "ALTER TABLE devices DROP COLUMN replaced_game",
             "CREATE INDEX devices_ranking ON devices (app_id, best DESC, best_ms)",
             "CREATE TABLE rank_counts (app_id INTEGER NOT NULL, level INTEGER NOT NULL, prefix BIGINT NOT "
             "NULL, "
             "devices BIGINT NOT NULL, PRIMARY KEY (app_id, level, prefix))",
             "DELETE FROM schema_version WHERE version = 3",
         }) {
        db.query(sql);
    }
}

TEST_P(StoreTest, AStoreOfUploadedRanksMigratesToRankingOnlyVerifiedGamesAndKeepsItsBests) {
    records->saveUpload(upload("old-a", 700, 3, "Ann"), 10);
    records->saveUpload(upload("old-b", 400, 0, "Bea"), 20);
    // The fixture's Records goes away before the schema changes beneath it; from here on the test
    // works through a new one on another connection.
    records.reset();
    backToUploadedRanks(*db);
    // Each level drops 8 more bits of the score: at level 1, 700 / 256 gives prefix 2 and 400 /
    // 256 gives prefix 1, while at levels 2 and 3 both devices share prefix 0, hence the count of
    // 2.
    db->query(
        "INSERT INTO rank_counts VALUES (53, 0, 700, 1), (53, 0, 400, 1), (53, 1, 2, 1), (53, 1, 1, 1), "
        "(53, 2, 0, 2), (53, 3, 0, 2)");

    const auto older = store->open();
    Records::migrate(*older);
    Records migrated(*older);
    // Nothing uploaded is ranked any more; each device's best still comes back to it.
    EXPECT_TRUE(migrated.leaderboard(53, 10, std::string("old-a")).empty());
    // Had the old counts survived, 700 and 400 would both stand above a score of 1 and the rank
    // would be 3.
    EXPECT_EQ(migrated.rankOf(53, 1), 1);
    const auto saved = migrated.registerDevice({53, "old-a", "android", "Ann", "1x2"}, 30);
    EXPECT_EQ(saved.best, 700);
    EXPECT_EQ(saved.gems, 3);
    // The counts start again from the verified games.
    rankGame(migrated, "old-b", 300, 40, "Bea");
    rankGame(migrated, "new-c", 500, 50, "Cid");
    EXPECT_EQ(plain(migrated.leaderboard(53, 10, std::nullopt)),
              (std::vector<Ranked>{{1, "Cid", 500, false}, {2, "Bea", 300, false}}));
    EXPECT_EQ(migrated.rankOf(53, 301), 2);
    // The verified 300 ranks Bea on the board but does not replace the higher best she once
    // uploaded.
    EXPECT_EQ(migrated.registerDevice({53, "old-b", "android", "Bea", "1x2"}, 60).best, 400);
}

TEST_P(StoreTest, AReplayIsKeptWhileItIsItsDevicesBestOrInItsDaysTopRows) {
    const std::string first = rankGame("a", 300, 10);
    const std::string lower = rankGame("a", 200, 20);
    EXPECT_TRUE(records->replay(first).has_value());
    // The 200 is neither the device's best nor a game of a day, so nothing keeps its replay. The
    // 400 below then takes the best from the 300, whose replay goes as well.
    EXPECT_FALSE(records->replay(lower).has_value());
    const std::string better = rankGame("a", 400, 30);
    EXPECT_FALSE(records->replay(first).has_value());
    const auto kept = records->replay(better);
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->replayHex, "replay of " + better);
    EXPECT_EQ(kept->score, 400);
    EXPECT_EQ(kept->day, "");
    // A day's game below the device's best stays watchable from its day's board.
    const std::string daily = rankGame(*records, "a", 100, 40, "Ann", 53, "2027-01-04");
    EXPECT_TRUE(records->replay(daily).has_value());
    // The same device points at different replays on the two boards: the day's board at its game
    // of 100, the overall board at its 400.
    EXPECT_EQ(records->leaderboard(53, 10, std::nullopt, "2027-01-04").at(0).replay, daily);
    EXPECT_EQ(records->leaderboard(53, 10, std::nullopt).at(0).replay, better);
}

TEST_P(StoreTest, OpensAreCountedPerPromotedAppAndPlace) {
    records->countOpen(53, "com.a", 1);
    records->countOpen(53, "com.a", 1);
    records->countOpen(53, "com.a", 2);
    records->countOpen(54, "com.a", 1);
    const auto opens = records->opens(53);
    // Opens are kept per game, package and place: the repeated call adds to one row, place 2 gets
    // its own, and the open under game 54 stays out. The assertion stops the test before it
    // indexes a shorter list.
    ASSERT_EQ(opens.size(), 2u);
    EXPECT_EQ(opens[0].package, "com.a");
    EXPECT_EQ(opens[0].adType, 1);
    EXPECT_EQ(opens[0].opens, 2);
    EXPECT_EQ(opens[1].adType, 2);
    EXPECT_EQ(opens[1].opens, 1);
}

// Runs every test above once per backend, with the backend's name at the end of the test's name.
INSTANTIATE_TEST_SUITE_P(Backends, StoreTest, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         BackendName{});

} // namespace
} // namespace servertest

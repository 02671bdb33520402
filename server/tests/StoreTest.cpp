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

class StoreTest : public ::testing::TestWithParam<Backend> {
  protected:
    void SetUp() override {
        if (skipWithoutPostgres(GetParam())) {
            GTEST_SKIP() << "no PostgreSQL server: set ORBTANGLE_TEST_POSTGRES_URL (CI does)";
        }
        store = std::make_unique<TestStore>(GetParam());
        db = store->open();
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
        u.scoreString = std::to_string(score);
        return u;
    }

    std::unique_ptr<TestStore> store;
    std::unique_ptr<orbtangle::server::Database> db;
    std::unique_ptr<Records> records;
};

TEST_P(StoreTest, ANewDeviceHasNothingSavedAndNoGems) {
    const auto saved = records->registerDevice({53, "dev-a", "android", "Ann", "1x2"}, 1000);
    EXPECT_EQ(saved.best, 0);
    EXPECT_FALSE(saved.gems.has_value());
    EXPECT_EQ(saved.starString, "");
    // Registering again changes nothing that was saved.
    EXPECT_EQ(records->registerDevice({53, "dev-a", "iphone", "Ann B", "1x2"}, 2000).best, 0);
}

TEST_P(StoreTest, AnUploadKeepsTheBestScoreButTheLatestGemsAndStrings) {
    records->saveUpload(upload("dev-a", 900, 4), 1000);
    records->saveUpload(upload("dev-a", 300, 7), 2000);

    const auto saved = records->registerDevice({53, "dev-a", "android", "Ann", "1x2"}, 3000);
    EXPECT_EQ(saved.best, 900);
    EXPECT_EQ(saved.gems, 7);
    EXPECT_EQ(saved.scoreString, "300");
    // The same phone id under another game is another device.
    EXPECT_EQ(records->registerDevice({54, "dev-a", "android", "Ann", "1x2"}, 3000).best, 0);
}

TEST_P(StoreTest, ConcurrentUploadsOnSeparateConnectionsKeepTheHighestScore) {
    constexpr int Writers = 4;
    constexpr int UploadsEach = 40;
    std::atomic<std::int64_t> highest{0};
    std::vector<std::thread> writers;
    for (int w = 0; w < Writers; ++w) {
        writers.emplace_back([&, w] {
            auto connection = store->open();
            Records mine(*connection);
            std::mt19937 random(static_cast<unsigned>(w));
            for (int i = 0; i < UploadsEach; ++i) {
                const std::int64_t score = std::uniform_int_distribution<int>(1, 1000000)(random);
                connection->begin();
                mine.saveUpload(upload("shared", score), i);
                connection->commit();
                std::int64_t seen = highest.load();
                while (score > seen && !highest.compare_exchange_weak(seen, score)) {
                }
            }
        });
    }
    for (auto& writer : writers) {
        writer.join();
    }
    EXPECT_EQ(records->registerDevice({53, "shared", "android", "Ann", "1x2"}, 0).best, highest.load());
}

TEST_P(StoreTest, MigratingAgainOrFromSeveralConnectionsAtOnceLeavesOneSchemaVersion) {
    std::vector<std::thread> starters;
    std::atomic<int> failures{0};
    for (int i = 0; i < 3; ++i) {
        starters.emplace_back([&] {
            try {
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
    EXPECT_EQ(versions.at(0).at(0), "2");
    EXPECT_EQ(versions.at(0).at(1), "2");
}

struct Ranked {
    std::int64_t rank;
    std::string name;
    std::int64_t score;
    bool you;
    bool operator==(const Ranked&) const = default;
};

std::vector<Ranked> plain(const std::vector<RankedEntry>& entries) {
    std::vector<Ranked> out;
    for (const auto& e : entries) {
        out.push_back({e.rank, e.name, e.score, e.you});
    }
    return out;
}

void PrintTo(const Ranked& r, std::ostream* os) {
    *os << r.rank << " " << r.name << " " << r.score << (r.you ? " you" : "");
}

TEST_P(StoreTest, TheLeaderboardRanksBestFirstSharesRanksOnTiesAndAddsYourOwnRow) {
    // Ann reaches 500 before Cid does, so she stands above him at the same rank.
    records->saveUpload(upload("a", 500, 0, "Ann"), 10);
    records->saveUpload(upload("b", 800, 0, "Bea"), 20);
    records->saveUpload(upload("c", 500, 0, "Cid"), 30);
    records->saveUpload(upload("d", 100, 0, "Dot"), 40);
    records->registerDevice({53, "e", "android", "Eve", "1x2"}, 50); // no score: not ranked
    Upload otherGame = upload("f", 999, 0, "Fay");
    otherGame.device.appId = 54;
    records->saveUpload(otherGame, 60);
    records->saveUpload(otherGame, 60);

    EXPECT_EQ(
        plain(records->leaderboard(53, 10, std::nullopt)),
        (std::vector<Ranked>{
            {1, "Bea", 800, false}, {2, "Ann", 500, false}, {2, "Cid", 500, false}, {4, "Dot", 100, false}}));
    EXPECT_EQ(plain(records->leaderboard(53, 2, std::string("c"))),
              (std::vector<Ranked>{{1, "Bea", 800, false}, {2, "Ann", 500, false}, {2, "Cid", 500, true}}));
    EXPECT_EQ(plain(records->leaderboard(53, 2, std::string("d"))),
              (std::vector<Ranked>{{1, "Bea", 800, false}, {2, "Ann", 500, false}, {4, "Dot", 100, true}}));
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
    for (std::size_t i = 0; i < bests.size(); ++i) {
        records->saveUpload(upload("d" + std::to_string(i), bests[i] / 2 + 1), 10);
        records->saveUpload(upload("d" + std::to_string(i), bests[i]), 20);
    }
    Upload otherGame = upload("x", 300);
    otherGame.device.appId = 54;
    records->saveUpload(otherGame, 30);
    const auto expectRanks = [&](Records& r) {
        for (const std::int64_t score : {1, 2, 254, 255, 256, 257, 258, 65535, 65536, 69999, 16777216,
                                         16777217, 2147483646, 2147483647}) {
            const auto better =
                std::count_if(bests.begin(), bests.end(), [&](std::int64_t b) { return b > score; });
            EXPECT_EQ(r.rankOf(53, score), better + 1) << "score " << score;
        }
    };
    expectRanks(*records);

    // The same store as it was before the counts, migrated again.
    db->query("DROP TABLE rank_counts");
    db->query("ALTER TABLE devices DROP COLUMN replaced_best");
    db->query("DELETE FROM schema_version WHERE version = 2");
    const auto older = store->open();
    Records::migrate(*older);
    Records migrated(*older);
    expectRanks(migrated);
}

TEST_P(StoreTest, OpensAreCountedPerPromotedAppAndPlace) {
    records->countOpen(53, "com.a", 1);
    records->countOpen(53, "com.a", 1);
    records->countOpen(53, "com.a", 2);
    records->countOpen(54, "com.a", 1);
    const auto opens = records->opens(53);
    ASSERT_EQ(opens.size(), 2u);
    EXPECT_EQ(opens[0].package, "com.a");
    EXPECT_EQ(opens[0].adType, 1);
    EXPECT_EQ(opens[0].opens, 2);
    EXPECT_EQ(opens[1].adType, 2);
    EXPECT_EQ(opens[1].opens, 1);
}

INSTANTIATE_TEST_SUITE_P(Backends, StoreTest, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         BackendName{});

} // namespace
} // namespace servertest

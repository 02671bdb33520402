#include "server/tests/BotGames.h"
#include "server/tests/ServerTestSupport.h"

#include <algorithm>
#include <atomic>
#include <future>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <thread>

namespace servertest {
namespace {

const std::vector<std::string> Unlimited{"--device-rate", "0", "--ip-rate", "0"};

constexpr int Devices = 120;

std::string deviceName(int device) {
    return "rank-dev-" + std::to_string(device);
}

// Scores crowd a few small values (ties) and spread over every bit of the range (all levels of
// the rank counts), as a real game's do not but its faults would show on.
int randomScore(std::mt19937& random) {
    if (std::uniform_int_distribution<int>(0, 1)(random) == 0) {
        return std::uniform_int_distribution<int>(1, 40)(random);
    }
    const int bits = std::uniform_int_distribution<int>(1, 31)(random);
    const auto top = static_cast<int>((std::int64_t{1} << bits) - 1);
    return std::uniform_int_distribution<int>(1, top)(random);
}

// What the test knows of the stored bests: the highest each device has had acknowledged, and the
// highest it has sent. Bests only rise, so a rank answered while uploads run lies between the
// count of better acknowledged bests before the question and of better sent bests after the reply.
class Bests {
  public:
    void sending(int device, int score) { raise(sent, device, score); }
    void acknowledged(int device, int score) { raise(acked, device, score); }
    std::int64_t betterAcknowledged(std::int64_t score) const { return better(acked, score); }
    std::int64_t betterSent(std::int64_t score) const { return better(sent, score); }
    std::int64_t best(int device) const {
        std::lock_guard guard(lock);
        return acked[static_cast<std::size_t>(device)];
    }

  private:
    void raise(std::vector<std::int64_t>& bests, int device, int score) {
        std::lock_guard guard(lock);
        auto& best = bests[static_cast<std::size_t>(device)];
        best = std::max<std::int64_t>(best, score);
    }
    std::int64_t better(const std::vector<std::int64_t>& bests, std::int64_t score) const {
        std::lock_guard guard(lock);
        return std::count_if(bests.begin(), bests.end(), [score](std::int64_t b) { return b > score; });
    }

    mutable std::mutex lock;
    std::vector<std::int64_t> acked = std::vector<std::int64_t>(Devices, 0);
    std::vector<std::int64_t> sent = std::vector<std::int64_t>(Devices, 0);
};

std::int64_t scoreRank(int port, std::int64_t score) {
    const HttpAnswer answer = request(port, "GET", "/leaderboard?limit=1&score=" + std::to_string(score));
    EXPECT_EQ(answer.status, 200) << answer.body;
    return answer.status == 200 ? answer.json().at("scoreRank").get<std::int64_t>() : -1;
}

// The rank of the device's own row, listed after the top one.
std::int64_t ownRank(int port, int device) {
    const HttpAnswer answer = request(port, "GET", "/leaderboard?limit=1&around=" + deviceName(device));
    EXPECT_EQ(answer.status, 200) << answer.body;
    const nlohmann::json reply = answer.json();
    for (const auto& entry : reply.value("entries", nlohmann::json::array())) {
        if (entry.at("you").get<bool>()) {
            return entry.at("rank").get<std::int64_t>();
        }
    }
    ADD_FAILURE() << "no own row in " << answer.body;
    return -1;
}

class RankingTest : public ::testing::TestWithParam<Backend> {
  protected:
    void SetUp() override {
        if (skipWithoutPostgres(GetParam())) {
            GTEST_SKIP() << "no PostgreSQL server: set ORBTANGLE_TEST_POSTGRES_URL (CI does)";
        }
        store = std::make_unique<TestStore>(GetParam());
        // On PostgreSQL two processes share the store, as behind the front server.
        const int processes = GetParam() == Backend::Postgres ? 2 : 1;
        for (int i = 0; i < processes; ++i) {
            servers.push_back(std::make_unique<ServerProcess>(*store, args()));
        }
    }
    // Every process signs with the same secret, so a seed from one ranks on another.
    std::vector<std::string> args() const {
        std::vector<std::string> all = Unlimited;
        const auto secret = secretArgs(*store);
        all.insert(all.end(), secret.begin(), secret.end());
        return all;
    }

    int port(std::size_t pick) const { return servers[pick % servers.size()]->port(); }

    // Ranked games of random lengths (at most ten seconds, for the real clock), each from a seed
    // of one process and ranked by any.
    void rankRandomly(unsigned seed, int count) {
        std::mt19937 random(seed);
        for (int i = 0; i < count; ++i) {
            const int device = std::uniform_int_distribution<int>(0, Devices - 1)(random);
            const nlohmann::json given = askSeed(port(random()), deviceName(device));
            const BotGame game =
                playBotGame(seedOf(given), std::uniform_int_distribution<int>(40, 240)(random));
            bests.sending(device, game.score);
            const HttpAnswer answer = postForm(
                port(random()),
                formOf(rankedFields(deviceName(device), given.at("token").get<std::string>(), game)));
            ASSERT_EQ(answer.status, 200) << answer.body;
            ASSERT_EQ(answer.json().value("ranked", false), true) << answer.body;
            bests.acknowledged(device, game.score);
        }
    }

    void askRanksWhileUploading(unsigned seed, const std::atomic<bool>& uploading, std::atomic<int>& asked) {
        std::mt19937 random(seed);
        while (uploading) {
            const std::int64_t score = randomScore(random);
            const std::int64_t atLeast = bests.betterAcknowledged(score) + 1;
            const std::int64_t rank = scoreRank(port(random()), score);
            const std::int64_t atMost = bests.betterSent(score) + 1;
            EXPECT_GE(rank, atLeast) << "score " << score;
            EXPECT_LE(rank, atMost) << "score " << score;
            ++asked;
        }
    }

    std::unique_ptr<TestStore> store;
    std::vector<std::unique_ptr<ServerProcess>> servers;
    Bests bests;
};

TEST_P(RankingTest, EveryRankIsOneMoreThanTheDevicesStrictlyBetterUnderConcurrentRankedGames) {
    constexpr int Players = 4;
    constexpr int GamesEach = 200;
    std::atomic<bool> uploading{true};
    std::atomic<int> asked{0};
    std::vector<std::thread> askers;
    for (unsigned a = 0; a < 2; ++a) {
        askers.emplace_back([&, a] { askRanksWhileUploading(100 + a, uploading, asked); });
    }
    std::vector<std::thread> uploaders;
    for (unsigned u = 0; u < Players; ++u) {
        uploaders.emplace_back([&, u] { rankRandomly(u, GamesEach); });
    }
    for (auto& uploader : uploaders) {
        uploader.join();
    }
    uploading = false;
    for (auto& asker : askers) {
        asker.join();
    }
    EXPECT_GT(asked.load(), 20) << "too few ranks asked while uploads ran to test anything";

    std::set<std::int64_t> distinct;
    for (int device = 0; device < Devices; ++device) {
        distinct.insert(bests.best(device));
    }
    EXPECT_GT(distinct.size(), 20u) << "too few different bests to tell ranks apart";

    // At rest every process answers exactly, for every device and for scores around theirs.
    for (std::size_t server = 0; server < servers.size(); ++server) {
        for (int device = 0; device < Devices; ++device) {
            const std::int64_t best = bests.best(device);
            if (best == 0) {
                continue;
            }
            const std::int64_t expected = bests.betterAcknowledged(best) + 1;
            EXPECT_EQ(ownRank(port(server), device), expected) << deviceName(device);
            for (const std::int64_t near : {best - 1, best, best + 1}) {
                if (near >= 1) {
                    EXPECT_EQ(scoreRank(port(server), near), bests.betterAcknowledged(near) + 1) << near;
                }
            }
        }
    }
}

TEST_P(RankingTest, LeaderboardsAnswerWhileTheWriterWaitsForALockedRow) {
    // One store connection for writes, so no other writer could answer the reads instead.
    std::vector<std::string> oneWriter = args();
    oneWriter.insert(oneWriter.end(), {"--db-connections", "1"});
    const ServerProcess process(*store, oneWriter);
    const int server = process.port();
    const RankedPlay first = playRankedGame(server, "held", 120);
    ASSERT_EQ(first.reply.value("ranked", false), true) << first.reply;
    const std::int64_t held = first.game.score;
    // A better game of the same device, ready to send.
    std::optional<std::pair<nlohmann::json, BotGame>> better;
    for (int tries = 0; tries < 50 && !better; ++tries) {
        const nlohmann::json seed = askSeed(server, "held");
        BotGame game = playBotGame(seedOf(seed), 240);
        if (game.score > held + 1) {
            better.emplace(seed, std::move(game));
        }
    }
    ASSERT_TRUE(better.has_value());
    // Another connection holds the row (on SQLite, the whole write lock), as a long write would.
    const auto holder = store->open();
    holder->begin();
    holder->query("UPDATE devices SET gems = gems WHERE phone_id = 'held'");
    std::atomic<bool> uploaded{false};
    std::thread upload([&] {
        const Fields fields =
            rankedFields("held", better->first.at("token").get<std::string>(), better->second);
        EXPECT_EQ(postForm(server, formOf(fields)).status, 200);
        uploaded = true;
    });
    // The hold ends once the leaderboard has answered, or after a while if it waits for the write.
    std::promise<void> answered;
    std::thread release([&holder, hold = answered.get_future()] {
        hold.wait_for(std::chrono::seconds(3));
        holder->commit();
    });
    // Time for the game to reach the writer; the leaderboard may not wait behind it.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const HttpAnswer board =
        request(server, "GET", "/leaderboard?around=held&score=" + std::to_string(held + 1));
    const bool answeredFirst = !uploaded;
    answered.set_value();
    release.join();
    upload.join();
    EXPECT_TRUE(answeredFirst) << "the leaderboard waited for the write";
    ASSERT_EQ(board.status, 200) << board.body;
    EXPECT_EQ(board.json().at("entries").at(0).at("score"), held);
    EXPECT_EQ(board.json().at("scoreRank"), 1);
    EXPECT_EQ(scoreRank(server, held + 1), 2);
}

INSTANTIATE_TEST_SUITE_P(Backends, RankingTest, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         BackendName());

} // namespace
} // namespace servertest

// The server's check of a ranked game: the CPU time of verifying a nine-level game (the replay's
// hex and bytes read, the game played again by the rules, the claimed score compared), beside its
// bound of 5 ms. The games are the hint player's on several seeds, quick enough to pass every
// level; the levels they reach are printed too, since only a game that passes them is that long.
#include "game/rules/HintPlayer.h"
#include "server/GameCheck.h"

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

namespace rules = game::rules;
using orbtangle::server::RankedSubmission;
using orbtangle::server::replayRefusal;
using orbtangle::server::SeedToken;

constexpr double BoundMs = 5.0;
constexpr int Seeds = 8;
constexpr int Repeats = 20;

double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

struct Measured {
    double ms;
    int level;
    std::size_t bytes;
    double gameSeconds;
};

Measured measure(std::uint64_t seed) {
    const rules::HintGame game = rules::playWithHints(seed, {.waitTicks = 0});
    const std::string bytes = rules::encodeReplay(game.replay);
    const RankedSubmission submission{.appId = 53,
                                      .phoneId = "bench",
                                      .token = {},
                                      .score = game.score,
                                      .level = game.level,
                                      .replayHex = rules::hexOf(bytes)};
    const SeedToken token{.seed = seed, .issued = 0, .day = {}, .mac = {}};
    const std::int64_t now = 24 * 60 * 60;
    std::vector<double> times;
    for (int i = 0; i < Repeats; ++i) {
        const double start = threadCpuMs();
        const std::string why = replayRefusal(submission, token, now);
        times.push_back(threadCpuMs() - start);
        if (!why.empty()) {
            std::fprintf(stderr, "seed %llu: refused: %s\n", static_cast<unsigned long long>(seed),
                         why.c_str());
            return {-1, game.level, bytes.size(), 0};
        }
    }
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], game.level, bytes.size(), static_cast<double>(game.ticks) / 24.0};
}

} // namespace

int main() {
    std::vector<Measured> all;
    for (int seed = 1; seed <= Seeds; ++seed) {
        const Measured m = measure(static_cast<std::uint64_t>(seed) * 7919);
        if (m.ms < 0) {
            return 1;
        }
        std::printf("seed %d: level %d reached, %.0f s of game time, replay %zu bytes, verify %.3f ms CPU\n",
                    seed, m.level, m.gameSeconds, m.bytes, m.ms);
        all.push_back(m);
    }
    const auto slowest =
        std::max_element(all.begin(), all.end(), [](auto& a, auto& b) { return a.ms < b.ms; });
    const int nineLevelGames = static_cast<int>(
        std::count_if(all.begin(), all.end(), [](const Measured& m) { return m.level >= rules::LastLevel; }));
    std::printf("verify_nine_level_game_ms %.3f (slowest of %d games, median of %d runs each; bound %.1f ms; "
                "ratio %.3f)\n",
                slowest->ms, Seeds, Repeats, BoundMs, slowest->ms / BoundMs);
    std::printf("games_reaching_level_%d %d of %d\n", rules::LastLevel, nineLevelGames, Seeds);
    return 0;
}

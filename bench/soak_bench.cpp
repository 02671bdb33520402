// Memory over long runs: the resident set size of the game after 1, 10 and 100 game hours of the
// bot playing headless (starting again whenever a game is over), and after 1,000 and 10,000 page
// changes in drive mode with nobody reading the log or the host calls. The target: flat within
// 5 MB after the first game hour (after the first 1,000 page changes). Each soak runs in a fresh
// child process of its own; "growth_MB" is printed beside "bound_MB" and "ratio" = growth / bound.
//
// ORBTANGLE_SOAK_HOURS (default 100) and ORBTANGLE_SOAK_CYCLES (default 10000) shorten a run.
#include "host/GameStateReader.h"
#include "tests/support/ScratchFolder.h"
#include "tools/Bot.h"
#include "tools/InProcessGame.h"

#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace orbtangle;

constexpr double BoundMb = 5;
constexpr long long FramesPerHour = 60LL * 60 * 60;
constexpr std::uint64_t Seed = 5;

long long fromEnvironment(const char* name, long long fallback) {
    const char* given = std::getenv(name);
    return given ? std::atoll(given) : fallback;
}

double residentMb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmRSS:")) {
            return std::atof(line.c_str() + 6) / 1024;
        }
    }
    return 0;
}

using Figures = std::map<std::string, double>;

// Game hours of play; a game that is over starts again with "Play Again".
Figures soakTheBot(long long hours) {
    engine::Log::setStderr(false);
    const testsupport::ScratchFolder folder("soak-bot");
    InProcessGame game(folder, Seed);
    engine::World& world = game.world();
    auto* bot = &world.create("Autoplay").addComponent<AutoplayBot>();
    Figures figures;
    long long games = 1;
    for (long long hour = 1; hour <= hours; ++hour) {
        for (long long frame = 0; frame < FramesPerHour; frame += 600) {
            game.headless().stepFrames(600);
            if (bot->gameOver()) {
                bot->sceneObject().destroy();
                game.send({{"cmd", "tap"}, {"name", "Again"}});
                game.headless().stepFrames(60);
                bot = &world.create("Autoplay").addComponent<AutoplayBot>();
                ++games;
            }
        }
        if (hour == 1 || hour == 10 || hour == 100 || hour == hours) {
            figures["rss_MB_" + std::to_string(hour) + "h"] = residentMb();
        }
    }
    figures["games"] = static_cast<double>(games);
    figures["moves_this_game"] = bot->moves();
    const auto state = GameStateReader(world).game();
    figures["level"] = state ? state->level : 0;
    figures["growth_MB"] = residentMb() - figures["rss_MB_1h"];
    return figures;
}

// Menu to help page and back, through the drive protocol, and nobody asks for the log.
Figures soakThePages(long long cycles) {
    engine::Log::setStderr(false);
    const testsupport::ScratchFolder folder("soak-drive");
    InProcessGame game(folder, Seed);
    Figures figures;
    long long helpShown = 0;
    game.step(120);
    for (long long cycle = 1; cycle <= cycles; ++cycle) {
        game.send({{"cmd", "tap"}, {"name", "HelpButton"}});
        game.step(40);
        helpShown += GameStateReader(game.world()).pageName() == "HelpPage" ? 1 : 0;
        game.send({{"cmd", "tap"}, {"name", "BackButtom"}});
        game.step(40);
        if (cycle == 1000 || cycle == 10000 || cycle == cycles) {
            figures["rss_MB_" + std::to_string(cycle) + "_cycles"] = residentMb();
        }
    }
    const std::string page = GameStateReader(game.world()).pageName();
    figures["on_menu"] = page == "MenuPage" ? 1 : 0;
    figures["help_shown"] = static_cast<double>(helpShown);
    figures["growth_MB"] = residentMb() - figures["rss_MB_1000_cycles"];
    return figures;
}

// Runs the soak in a child process and reads its figures back ("name value" lines).
template <typename Soak> Figures inChild(Soak soak) {
    int channel[2];
    if (pipe(channel) != 0) {
        return {};
    }
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        std::ostringstream out;
        for (const auto& [name, value] : soak()) {
            out << name << ' ' << value << '\n';
        }
        const std::string text = out.str();
        [[maybe_unused]] const auto written = write(channel[1], text.data(), text.size());
        _exit(0);
    }
    close(channel[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<std::size_t>(n));
    }
    close(channel[0]);
    waitpid(child, nullptr, 0);
    Figures figures;
    std::istringstream in(text);
    for (std::string name; in >> name;) {
        in >> figures[name];
    }
    return figures;
}

void report(benchmark::State& state, const Figures& figures, double seconds) {
    state.SetIterationTime(seconds);
    if (!figures.contains("growth_MB")) {
        state.SkipWithError("the soak did not finish");
        return;
    }
    for (const auto& [name, value] : figures) {
        state.counters[name] = value;
    }
    state.counters["bound_MB"] = BoundMb;
    state.counters["ratio"] = figures.at("growth_MB") / BoundMb;
}

void BM_BotPlaysForGameHours(benchmark::State& state) {
    const long long hours = fromEnvironment("ORBTANGLE_SOAK_HOURS", 100);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const Figures figures = inChild([hours] { return soakTheBot(hours); });
        report(state, figures,
               std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        state.counters["hours"] = static_cast<double>(hours);
    }
}
BENCHMARK(BM_BotPlaysForGameHours)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

void BM_DrivePageChanges(benchmark::State& state) {
    const long long cycles = fromEnvironment("ORBTANGLE_SOAK_CYCLES", 10000);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const Figures figures = inChild([cycles] { return soakThePages(cycles); });
        report(state, figures,
               std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}
BENCHMARK(BM_DrivePageChanges)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();

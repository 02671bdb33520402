// The whole game against its targets: a 90-second level played headless by the bot, start-up
// to the first drawn menu frame, the peak memory of a whole game, and one drawn frame of the
// game page in the software renderer at 480 x 800. Each prints its figure and its ratio to the
// target ("ratio" below 1 meets it). Start-up and memory are measured on fresh processes: the
// start-up on this program started again to do what the game's headless start does up to the
// first drawn frame (the screenshot's PNG encoding left out), the memory on the game program
// itself, found beside this one (build/host) or at $ORBTANGLE_EXE.
#include "engine/headless/HeadlessBackend.h"
#include "game/MainPage.h"
#include "host/GameRuntime.h"
#include "host/GameStateReader.h"
#include "tools/Bot.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

extern char** environ;

namespace {

using namespace orbtangle;
using Clock = std::chrono::steady_clock;

constexpr double LevelSeconds = 90;
constexpr long long LevelFrames = 90 * 60;
constexpr double SpeedTarget = 500;     // times faster than real time, at least
constexpr double StartupTargetMs = 150; // at most
constexpr double MemoryTargetMb = 40;   // at most
constexpr double FrameTargetMs = 10;    // at most
// A whole game for the memory figure: the bot keeps passing levels, so ten levels of play.
constexpr long long WholeGameFrames = 10 * LevelFrames;

std::filesystem::path scratch() {
    const auto dir = std::filesystem::temp_directory_path() / ("orbtangle-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

// One game in this process, on the game page with the bot at work.
struct PlayedGame {
    PlayedGame() : runtime(options(), presenter), backend(runtime.world(), {}) {
        bot = &runtime.world().create("Autoplay").addComponent<AutoplayBot>();
        // The bot taps Play; the game page stands after the slide.
        while (!GameStateReader(runtime.world()).gamePage() ||
               GameStateReader(runtime.world()).pageChanging()) {
            backend.step();
        }
    }
    static HostOptions options() {
        HostOptions o;
        o.headless = true;
        o.seed = 1;
        o.dataDir = scratch() / "inprocess";
        prepareProcess(o);
        return o;
    }
    LoggingPresenter presenter;
    GameRuntime runtime;
    engine::HeadlessBackend backend;
    AutoplayBot* bot = nullptr;
};

PlayedGame& game() {
    static PlayedGame played;
    return played;
}

void reportRatio(benchmark::State& state, const char* figure, double value, double ratio) {
    state.counters[figure] = value;
    state.counters["ratio"] = ratio;
}

void BM_BotPlaysA90SecondLevel(benchmark::State& state) {
    PlayedGame& played = game();
    double seconds = 0;
    double cpuSeconds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        const std::clock_t cpuStart = std::clock();
        played.backend.stepFrames(LevelFrames);
        cpuSeconds = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
        seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
    }
    const double speed = LevelSeconds / seconds;
    // Steadier than the wall clock on a busy machine.
    state.counters["cpu_x_real_time"] = LevelSeconds / cpuSeconds;
    state.counters["moves"] = played.bot->moves();
    reportRatio(state, "x_real_time", speed, SpeedTarget / speed);
}

void BM_DrawGamePageFrame(benchmark::State& state) {
    PlayedGame& played = game();
    const auto start = Clock::now();
    for (auto _ : state) {
        played.backend.drawFrame(played.runtime.world());
    }
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count() /
                      static_cast<double>(state.iterations());
    reportRatio(state, "ms", ms, ms / FrameTargetMs);
}

std::filesystem::path thisProgram() {
    return std::filesystem::read_symlink("/proc/self/exe");
}

std::filesystem::path gameProgram() {
    if (const char* given = std::getenv("ORBTANGLE_EXE")) {
        return given;
    }
    return thisProgram().parent_path().parent_path() / "host" / "orbtangle";
}

// The child's part of the start-up figure.
constexpr std::string_view FirstFrameChild = "--first-menu-frame";

int drawFirstMenuFrame(const char* dataDir) {
    HostOptions o;
    o.headless = true;
    o.dataDir = dataDir;
    prepareProcess(o);
    LoggingPresenter presenter;
    GameRuntime runtime(o, presenter);
    engine::HeadlessBackend backend(runtime.world(), {});
    backend.requestPicture();
    backend.step();
    return GameStateReader(runtime.world()).pageName() == "MenuPage" && backend.picture() ? 0 : 1;
}

struct ChildRun {
    double seconds = 0;
    // User and system time: steadier than the wall clock on a busy machine.
    double cpuSeconds = 0;
    double peakMb = 0;
    bool ok = false;
};

ChildRun runProgram(const std::filesystem::path& program, std::vector<std::string> args) {
    args.insert(args.begin(), program.string());
    std::vector<char*> argv;
    for (auto& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const auto start = Clock::now();
    const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ChildRun run;
    if (failed != 0) {
        return run;
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    run.peakMb = static_cast<double>(usage.ru_maxrss) / 1024;
    run.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                     static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

void BM_StartupToFirstMenuFrame(benchmark::State& state) {
    const auto dir = scratch();
    ChildRun run;
    for (auto _ : state) {
        run = runProgram(thisProgram(), {std::string(FirstFrameChild), (dir / "startup").string()});
        state.SetIterationTime(run.seconds);
    }
    if (!run.ok) {
        state.SkipWithError("the program did not run");
    }
    reportRatio(state, "ms", run.seconds * 1000, run.seconds * 1000 / StartupTargetMs);
    state.counters["cpu_ms"] = run.cpuSeconds * 1000;
}
BENCHMARK(BM_StartupToFirstMenuFrame)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_PeakMemoryOfAWholeGame(benchmark::State& state) {
    const auto dir = scratch();
    ChildRun run;
    for (auto _ : state) {
        run = runProgram(gameProgram(),
                         {"--headless", "--autoplay", "--frames", std::to_string(WholeGameFrames), "--seed",
                          "2", "--data-dir", (dir / "memory").string()});
        state.SetIterationTime(run.seconds);
    }
    if (!run.ok) {
        state.SkipWithError("the program did not run");
    }
    reportRatio(state, "peak_MB", run.peakMb, run.peakMb / MemoryTargetMb);
}
BENCHMARK(BM_PeakMemoryOfAWholeGame)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// The game played in this process comes after the spawned programs: a spawned program's peak
// memory (its ru_maxrss) starts from this process's own peak at the time of the spawn.
BENCHMARK(BM_BotPlaysA90SecondLevel)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawGamePageFrame)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && argv[1] == FirstFrameChild) {
        return drawFirstMenuFrame(argv[2]);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

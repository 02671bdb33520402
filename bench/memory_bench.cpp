// The peak memory of the game in its window, drawn every frame at the real clock with the bot at
// play, beside its bound measured in the same run: a plain SDL2 program holding the same pictures
// at their drawn size (bench/minimal/minimal_sdl_textures; target 1.2 x). Beside it, where the
// game's bytes go at its highest sampled resident size: the drawn textures, decoded originals
// kept, sound, the rest of the heap in use (the scene, fonts' tables, SDL's own), the
// allocator's slack, and the pages of files (code of the program and its libraries, mapped
// files; files_program_MB the program's own), plus the peak at each tenth of the run, to show
// whether it levels off. The plain program's side: its heap and file pages with every texture
// made (plain_anon_MB, plain_files_MB) and its textures' bytes (plain_textures_MB), to be read
// beside the game's. ORBTANGLE_MEMORY_SECONDS sets the length of the run (default 60; an hour is
// 3600). Windows open on SDL's dummy video driver.
#include "ChildProcess.h"
#include "engine/Heap.h"
#include "engine/MemoryTally.h"
#include "engine/audio/SdlAudioOutput.h"
#include "engine/io/Files.h"
#include "engine/io/Json.h"
#include "engine/io/Paths.h"
#include "engine/render/Texture.h"
#include "engine/sdl/WindowBackend.h"
#include "host/GameRuntime.h"
#include "scene/Art.h"
#include "scene/PageTemplates.h"
#include "tests/support/ScratchFolder.h"
#include "tools/Bot.h"

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace orbtangle;
using benchsupport::ChildRun;
using benchsupport::runProgram;
using benchsupport::thisProgram;

constexpr double Bound = 1.2; // times the plain SDL2 program, at most
constexpr long long FramesPerSecond = 60;
constexpr long long SampleFrames = FramesPerSecond;
constexpr int PeakSteps = 10;
constexpr std::string_view DrawnGameChild = "--drawn-game";

double megabytes(double bytes) {
    return bytes / (1024.0 * 1024.0);
}

long long runSeconds() {
    const char* given = std::getenv("ORBTANGLE_MEMORY_SECONDS");
    const long long seconds = given ? std::atoll(given) : 60;
    return seconds > 0 ? seconds : 60;
}

const std::filesystem::path& scratch() {
    static const testsupport::ScratchFolder folder("memory-bench");
    return folder.path();
}

double residentBytes() {
    long pages = 0, resident = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) {
            resident = 0;
        }
        std::fclose(statm);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

double peakResidentBytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmHWM:")) {
            return std::atof(line.c_str() + 6) * 1024;
        }
    }
    return 0;
}

// Resident bytes of anonymous mappings (the heap's arenas, its mapped blocks, stacks): what is
// not a file's; and of the program's own file, its code and data.
struct ResidentKinds {
    double anonymous = 0;
    double program = 0;
};

ResidentKinds residentKinds() {
    const std::string program = std::filesystem::canonical("/proc/self/exe").string();
    std::ifstream smaps("/proc/self/smaps");
    ResidentKinds kinds;
    double* counted = nullptr;
    for (std::string line; std::getline(smaps, line);) {
        if (!line.empty() && std::isxdigit(static_cast<unsigned char>(line[0])) &&
            line.find(' ') != std::string::npos && line.find('-') < line.find(' ')) {
            // "start-end perms offset dev inode [path]": a path names a file, unless it is in brackets.
            std::istringstream fields(line);
            std::string range, perms, offset, device, inode, path;
            fields >> range >> perms >> offset >> device >> inode >> path;
            const bool anonymous = path.empty() || path == "[heap]";
            counted = anonymous ? &kinds.anonymous : path == program ? &kinds.program : nullptr;
        } else if (counted && line.starts_with("Rss:")) {
            *counted += std::atof(line.c_str() + 4) * 1024;
        }
    }
    return kinds;
}

// Where the resident bytes go at one moment, in MB. The allocator's slack is what the anonymous
// mappings hold beyond the blocks in use (free blocks not given back, thread stacks).
std::map<std::string, double> breakdownNow() {
    const struct mallinfo2 heap = mallinfo2();
    const double resident = residentBytes();
    const ResidentKinds kinds = residentKinds();
    const double anonymous = kinds.anonymous;
    const double textures = static_cast<double>(engine::MemoryTally::now(engine::MemoryUse::DrawnTextures));
    const double originals = static_cast<double>(engine::MemoryTally::now(engine::MemoryUse::Originals));
    const double sound = static_cast<double>(engine::MemoryTally::now(engine::MemoryUse::Sound));
    const double inUse = static_cast<double>(heap.uordblks + heap.hblkhd);
    return {
        {"rss_MB", megabytes(resident)},
        {"textures_MB", megabytes(textures)},
        {"originals_MB", megabytes(originals)},
        {"sound_MB", megabytes(sound)},
        {"other_heap_MB", megabytes(inUse - textures - originals - sound)},
        {"allocator_slack_MB", megabytes(anonymous - inUse)},
        {"files_MB", megabytes(resident - anonymous)},
        {"files_program_MB", megabytes(kinds.program)},
    };
}

// The drawn size of every picture the game has drawn: its texture's size at the output's scale.
void writeDrawnSizes(const std::filesystem::path& file, float outputScale) {
    std::ofstream out(file);
    const auto manifest = engine::parseJson(
        engine::Files::readText(engine::Paths::dataPath() / "images" / "manifest.json").value_or("{}"));
    if (!manifest || !manifest->is_object()) {
        return;
    }
    for (const auto& [name, entry] : manifest->items()) {
        const std::shared_ptr<engine::Texture> texture = scene::Art::shared().texture(name);
        if (texture && texture->uploadSlot().upload) {
            const float perPixel = outputScale / static_cast<float>(texture->sizeScale());
            out << std::lround(static_cast<float>(texture->width()) * perPixel) << ' '
                << std::lround(static_cast<float>(texture->height()) * perPixel) << '\n';
        }
    }
}

// The child: what the game's windowed run does (host/WindowRun.cpp), sampled once a second.
int playDrawnGame(long long frames, const char* dataDir, const char* sizesFile) {
    HostOptions o;
    o.dataDir = dataDir;
    o.seed = 2;
    prepareProcess(o);
    LoggingPresenter presenter;
    GameRuntime runtime(o, presenter, GameRuntime::Scene::Later);
    engine::WindowBackend backend(runtime.world(), {});
    if (!backend.ready()) {
        return 1;
    }
    const engine::TexturePrefetch firstPage(scene::firstPageTextures(), backend.outputScale());
    runtime.buildScene();
    engine::SdlAudioOutput audio;
    engine::AudioOutput::install(&audio);
    const AutoplayBot& bot = runtime.world().create("Autoplay").addComponent<AutoplayBot>();
    std::map<std::string, double> atPeak;
    double highest = 0;
    std::vector<double> peaks;
    for (long long frame = 0; frame < frames && !bot.gameOver(); frame += SampleFrames) {
        backend.run(SampleFrames);
        if (const double resident = residentBytes(); resident > highest) {
            highest = resident;
            atPeak = breakdownNow();
        }
        const long long step = std::max(1LL, frames / PeakSteps);
        if ((frame + SampleFrames) / step > static_cast<long long>(peaks.size())) {
            peaks.push_back(megabytes(peakResidentBytes()));
        }
    }
    writeDrawnSizes(sizesFile, backend.outputScale());
    engine::AudioOutput::install(nullptr);
    for (const auto& [name, value] : atPeak) {
        std::printf("%s %.2f\n", name.c_str(), value);
    }
    for (std::size_t i = 0; i < peaks.size(); ++i) {
        std::printf("peak_%zu_of_%d_MB %.2f\n", i + 1, PeakSteps, peaks[i]);
    }
    return 0;
}

std::map<std::string, double> figuresOf(const std::string& output) {
    std::map<std::string, double> figures;
    std::istringstream lines(output);
    std::string name;
    for (double value = 0; lines >> name >> value;) {
        figures[name] = value;
    }
    return figures;
}

// The bytes of the plain program's textures: four a pixel at each drawn size.
double drawnTextureBytes(const std::filesystem::path& sizes) {
    std::ifstream in(sizes);
    double bytes = 0;
    for (double width = 0, height = 0; in >> width >> height;) {
        bytes += width * height * 4;
    }
    return bytes;
}

std::filesystem::path besideThis(const std::filesystem::path& relative) {
    return thisProgram().parent_path() / relative;
}

void BM_PeakMemoryBesidePlainSdl(benchmark::State& state) {
    const long long frames = runSeconds() * FramesPerSecond;
    const std::filesystem::path sizes = scratch() / "drawn-sizes.txt";
    ChildRun game, breakdown, plain;
    for (auto _ : state) {
        // Both games at once: the same machine, half the wait.
        auto played = std::async(std::launch::async, [&] {
            return runProgram(besideThis("../desktop/orbtangle"),
                              {"--autoplay", "--frames", std::to_string(frames), "--seed", "2", "--data-dir",
                               (scratch() / "game").string()});
        });
        breakdown = runProgram(thisProgram(), {std::string(DrawnGameChild), std::to_string(frames),
                                               (scratch() / "breakdown").string(), sizes.string()});
        game = played.get();
        plain = runProgram(besideThis("minimal_sdl_textures"), {sizes.string()});
        state.SetIterationTime(game.seconds);
    }
    if (!game.ok || !breakdown.ok || !plain.ok) {
        state.SkipWithError("a program did not run");
        return;
    }
    for (const auto& [name, value] : figuresOf(breakdown.output)) {
        state.counters[name] = value;
    }
    state.counters["seconds"] = static_cast<double>(runSeconds());
    state.counters["breakdown_peak_MB"] = breakdown.peakMb;
    state.counters["plain_sdl_MB"] = plain.peakMb;
    state.counters["plain_textures_MB"] = megabytes(drawnTextureBytes(sizes));
    for (const auto& [name, value] : figuresOf(plain.output)) {
        state.counters["plain_" + name] = value;
    }
    state.counters["peak_MB"] = game.peakMb;
    state.counters["x_plain_sdl"] = game.peakMb / plain.peakMb;
    state.counters["ratio"] = game.peakMb / (Bound * plain.peakMb);
}
BENCHMARK(BM_PeakMemoryBesidePlainSdl)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) {
    // Every window here, the children's too, opens on the dummy driver.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (argc == 5 && argv[1] == DrawnGameChild) {
        engine::Heap::keepSlackSmall(); // as the program does first
        return playDrawnGame(std::atoll(argv[2]), argv[3], argv[4]);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The whole game against its targets: a 90-second level played headless by the bot, start-up
// to the first drawn menu frame, the peak memory of a whole game (headless, and in a window drawn
// every frame), and one drawn frame of the game page in the software renderer at 480 x 800. Each
// prints its figure and its ratio to the target ("ratio" below 1 meets it); where the target is a
// bound measured in the same run, the bound is printed beside it. Windows open on SDL's dummy
// video driver. Start-up and memory are measured on fresh processes: the start-up on this program
// started again to do what the game's windowed start does up to the first drawn menu frame, against
// minimal_sdl_frame (beside this program); the memory on the game program itself, found beside
// this one (build/desktop) or at $ORBTANGLE_EXE.
#include "ChildProcess.h"
#include "engine/Heap.h"
#include "engine/audio/SdlAudioOutput.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/render/DrawList.h"
#include "engine/render/FrameCollector.h"
#include "engine/render/Texture.h"
#include "engine/sdl/SdlPainter.h"
#include "engine/sdl/WindowBackend.h"
#include "game/MainPage.h"
#include "host/GameRuntime.h"
#include "host/GameStateReader.h"
#include "scene/PageTemplates.h"
#include "tests/support/ScratchFolder.h"
#include "tools/Bot.h"
#include "tools/InProcessGame.h"

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace orbtangle;
using Clock = std::chrono::steady_clock;
using benchsupport::ChildRun;
using benchsupport::runProgram;
using benchsupport::thisProgram;

constexpr double LevelSeconds = 90;
constexpr long long LevelFrames = 90 * 60;
constexpr double SpeedTarget = 500;   // times faster than real time, at least
constexpr double StartupBound = 3;    // times the minimal SDL2 program, at most
constexpr double MemoryTargetMb = 40; // at most
constexpr double FrameBound = 1.2;    // times the plain SDL2 replay, at most
// A whole game for the memory figure: the bot keeps passing levels, so ten levels of play.
constexpr long long WholeGameFrames = 10 * LevelFrames;
// Ten seconds in a window at the real clock: the menu, the slide and the bot at play.
constexpr long long WindowedFrames = 600;
constexpr int StartupRuns = 7;

const std::filesystem::path& scratch() {
    static const testsupport::ScratchFolder folder("bench");
    return folder.path();
}

// One game in this process, as the tests have it, on the game page with the bot at work.
struct PlayedGame {
    PlayedGame() : game(scratch() / "inprocess", 1) {
        bot = &game.world().create("Autoplay").addComponent<AutoplayBot>();
        // The bot taps Play; the game page stands after the slide.
        while (!GameStateReader(game.world()).gamePage() || GameStateReader(game.world()).pageChanging()) {
            game.headless().step();
        }
    }
    InProcessGame game;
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
        played.game.headless().stepFrames(LevelFrames);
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

// The drawn frame's bound: the same draw list put on a software renderer by plain SDL2, every
// textured rectangle copied from a texture made beforehand at exactly its drawn size, so nothing
// is scaled while drawing; other triangles go through SDL's geometry call as they are.
class PlainSdlReplay {
  public:
    PlainSdlReplay(const engine::DrawList& list, int width, int height)
        : surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, engine::SdlPainter::PixelFormat)),
          renderer(SDL_CreateSoftwareRenderer(surface)) {
        for (const engine::DrawItem& item : list.items()) {
            ops.push_back(prepare(list, item));
        }
    }
    ~PlainSdlReplay() {
        for (SDL_Texture* t : made) {
            SDL_DestroyTexture(t);
        }
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    PlainSdlReplay(const PlainSdlReplay&) = delete;
    PlainSdlReplay& operator=(const PlainSdlReplay&) = delete;

    void draw() {
        SDL_RenderSetClipRect(renderer, nullptr);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        for (const Op& op : ops) {
            for (const SDL_Rect& clip : op.clips) {
                SDL_RenderSetClipRect(renderer, clip.w > 0 ? &clip : nullptr);
                drawOp(op);
            }
        }
        SDL_RenderFlush(renderer);
    }

  private:
    struct Op {
        SDL_Texture* texture = nullptr;
        SDL_FRect target{};
        engine::Rgba8 color;
        SDL_RendererFlip flip = SDL_FLIP_NONE;
        bool copy = false;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
        std::vector<SDL_Rect> clips; // an empty rectangle: no clip
    };

    void drawOp(const Op& op) {
        if (!op.copy) {
            SDL_RenderGeometry(renderer, op.texture, op.vertices.data(), static_cast<int>(op.vertices.size()),
                               op.indices.data(), static_cast<int>(op.indices.size()));
        } else if (!op.texture) {
            SDL_SetRenderDrawColor(renderer, op.color.r, op.color.g, op.color.b, op.color.a);
            SDL_RenderFillRectF(renderer, &op.target);
        } else {
            SDL_SetTextureColorMod(op.texture, op.color.r, op.color.g, op.color.b);
            SDL_SetTextureAlphaMod(op.texture, op.color.a);
            SDL_RenderCopyExF(renderer, op.texture, nullptr, &op.target, 0, nullptr, op.flip);
        }
    }

    SDL_Texture* textureOf(const engine::Image& image) {
        SDL_Texture* t = SDL_CreateTexture(renderer, engine::SdlPainter::PixelFormat,
                                           SDL_TEXTUREACCESS_STATIC, image.width, image.height);
        std::vector<std::uint8_t> native(image.rgba.size());
        SDL_ConvertPixels(image.width, image.height, SDL_PIXELFORMAT_RGBA32, image.rgba.data(),
                          image.width * 4, engine::SdlPainter::PixelFormat, native.data(), image.width * 4);
        SDL_UpdateTexture(t, nullptr, native.data(), image.width * 4);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        made.push_back(t);
        return t;
    }

    // The texture's pixels from uv0 to uv1, made `width` x `height`.
    SDL_Texture* prescaled(const engine::Texture& texture, engine::Vec2 uv0, engine::Vec2 uv1, int width,
                           int height) {
        const engine::Image& image = texture.imageNear(1);
        const auto pixel = [](float at, int size) {
            return static_cast<int>(std::lround(at * static_cast<float>(size)));
        };
        const int x0 = pixel(std::min(uv0.x, uv1.x), image.width),
                  x1 = pixel(std::max(uv0.x, uv1.x), image.width);
        const int y0 = pixel(std::min(uv0.y, uv1.y), image.height),
                  y1 = pixel(std::max(uv0.y, uv1.y), image.height);
        SDL_Surface* from =
            SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.rgba.data()), image.width,
                                               image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
        engine::Image out{width, height,
                          std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4)};
        SDL_Surface* to = SDL_CreateRGBSurfaceWithFormatFrom(out.rgba.data(), width, height, 32, width * 4,
                                                             SDL_PIXELFORMAT_RGBA32);
        const SDL_Rect source{x0, y0, x1 - x0, y1 - y0};
        SDL_SoftStretchLinear(from, &source, to, nullptr);
        SDL_FreeSurface(from);
        SDL_FreeSurface(to);
        return textureOf(out);
    }

    SDL_Texture* whole(const engine::Texture& texture) {
        auto [at, fresh] = uploaded.try_emplace(&texture, nullptr);
        if (fresh) {
            at->second = textureOf(texture.imageNear(1));
        }
        return at->second;
    }

    Op prepare(const engine::DrawList& list, const engine::DrawItem& item) {
        Op op;
        op.clips = clipsOf(item);
        const std::span<const engine::Vertex> v = list.verticesOf(item);
        const engine::Vertex& a = v[0];
        const engine::Vertex& c = v[2];
        const float left = std::round(std::min(a.x, c.x)), top = std::round(std::min(a.y, c.y));
        op.target = {left, top, std::round(std::max(a.x, c.x)) - left, std::round(std::max(a.y, c.y)) - top};
        op.color = a.color;
        op.copy = item.plainQuad && op.target.w > 0 && op.target.h > 0;
        if (op.copy) {
            if (item.texture) {
                op.texture = prescaled(*item.texture, {a.u, a.v}, {c.u, c.v}, static_cast<int>(op.target.w),
                                       static_cast<int>(op.target.h));
            }
            op.flip = static_cast<SDL_RendererFlip>(((c.x < a.x) != (c.u < a.u) ? SDL_FLIP_HORIZONTAL : 0) |
                                                    ((c.y < a.y) != (c.v < a.v) ? SDL_FLIP_VERTICAL : 0));
            return op;
        }
        op.texture = item.texture ? whole(*item.texture) : nullptr;
        for (const engine::Vertex& corner : v) {
            op.vertices.push_back({{corner.x, corner.y},
                                   {corner.color.r, corner.color.g, corner.color.b, corner.color.a},
                                   {corner.u, corner.v}});
        }
        const std::span<const int> indices = list.indicesOf(item);
        op.indices.assign(indices.begin(), indices.end());
        return op;
    }

    std::vector<SDL_Rect> clipsOf(const engine::DrawItem& item) const {
        if (!item.clip) {
            return {SDL_Rect{0, 0, 0, 0}};
        }
        const SDL_Rect r{item.clip->rect.x, item.clip->rect.y, item.clip->rect.width, item.clip->rect.height};
        if (!item.clip->inverted) {
            return {r};
        }
        const int w = surface->w, h = surface->h;
        std::vector<SDL_Rect> outside;
        for (const SDL_Rect& part :
             {SDL_Rect{0, 0, w, r.y}, SDL_Rect{0, r.y + r.h, w, h - (r.y + r.h)}, SDL_Rect{0, r.y, r.x, r.h},
              SDL_Rect{r.x + r.w, r.y, w - (r.x + r.w), r.h}}) {
            if (part.w > 0 && part.h > 0) {
                outside.push_back(part);
            }
        }
        return outside;
    }

    SDL_Surface* surface;
    SDL_Renderer* renderer;
    std::vector<Op> ops;
    std::vector<SDL_Texture*> made;
    std::map<const engine::Texture*, SDL_Texture*> uploaded;
};

void BM_DrawGamePageFrame(benchmark::State& state) {
    PlayedGame& played = game();
    engine::World& world = played.game.world();
    engine::HeadlessBackend& backend = played.game.headless();
    backend.drawFrame(world); // uploads out of the way
    engine::DrawList list;
    collectFrame(world, list, {480, 800});
    PlainSdlReplay replay(list, 480, 800);
    Clock::duration drawn{}, replayed{};
    for (auto _ : state) {
        const auto start = Clock::now();
        backend.drawFrame(world);
        const auto middle = Clock::now();
        replay.draw();
        drawn += middle - start;
        replayed += Clock::now() - middle;
    }
    const double n = static_cast<double>(state.iterations());
    const double ms = std::chrono::duration<double, std::milli>(drawn).count() / n;
    const double boundMs = std::chrono::duration<double, std::milli>(replayed).count() / n;
    state.counters["items"] = static_cast<double>(list.items().size());
    state.counters["plain_sdl_ms"] = boundMs;
    state.counters["x_plain_sdl"] = ms / boundMs;
    reportRatio(state, "ms", ms, ms / (FrameBound * boundMs));
}

std::filesystem::path gameProgram() {
    if (const char* given = std::getenv("ORBTANGLE_EXE")) {
        return given;
    }
    return thisProgram().parent_path().parent_path() / "desktop" / "orbtangle";
}

std::filesystem::path minimalProgram() {
    return thisProgram().parent_path() / "minimal_sdl_frame";
}

// The child's part of the start-up figure.
constexpr std::string_view FirstFrameChild = "--first-menu-frame";

// What the game's windowed start does (desktop/WindowRun.cpp): the window on the empty world, the
// first page's art decoding at its scale while the scene is built, the sound, one frame drawn and
// presented, which it tells on standard output. The frame pacing and the tear-down come after.
int drawFirstMenuFrame(const char* dataDir) {
    HostOptions o;
    o.dataDir = dataDir;
    prepareProcess(o);
    LoggingPresenter presenter;
    GameRuntime runtime(o, presenter, GameRuntime::Scene::Later);
    engine::WindowBackend backend(runtime.world(), {});
    const engine::TexturePrefetch firstPage(scene::firstPageTextures(), backend.outputScale());
    runtime.buildScene();
    engine::SdlAudioOutput audio;
    engine::AudioOutput::install(&audio);
    runtime.world().step();
    const bool menu = backend.ready() && GameStateReader(runtime.world()).pageName() == "MenuPage";
    std::fputs(menu ? "drawn\n" : "", stdout);
    std::fflush(stdout);
    engine::AudioOutput::install(nullptr);
    return menu ? 0 : 1;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// The game and the minimal program take turns, so both see the same machine.
void BM_StartupToFirstMenuFrame(benchmark::State& state) {
    const auto dir = scratch();
    std::vector<double> game, minimal, gameCpu, minimalCpu;
    bool ok = true;
    for (auto _ : state) {
        for (int i = 0; i < StartupRuns; ++i) {
            const ChildRun started =
                runProgram(thisProgram(), {std::string(FirstFrameChild), (dir / "startup").string()});
            const ChildRun bound = runProgram(minimalProgram(), {});
            ok = ok && started.ok && bound.ok;
            ok = ok && started.firstFrameSeconds > 0 && bound.firstFrameSeconds > 0;
            game.push_back(started.firstFrameSeconds * 1000);
            minimal.push_back(bound.firstFrameSeconds * 1000);
            gameCpu.push_back(started.cpuSeconds * 1000);
            minimalCpu.push_back(bound.cpuSeconds * 1000);
        }
        state.SetIterationTime(median(game) / 1000);
    }
    if (!ok) {
        state.SkipWithError("a program did not run");
    }
    const double ms = median(game), boundMs = median(minimal);
    state.counters["minimal_sdl_ms"] = boundMs;
    state.counters["x_minimal_sdl"] = ms / boundMs;
    state.counters["cpu_ms"] = median(gameCpu);
    state.counters["minimal_sdl_cpu_ms"] = median(minimalCpu);
    reportRatio(state, "ms", ms, ms / (StartupBound * boundMs));
}
BENCHMARK(BM_StartupToFirstMenuFrame)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// The game in its window, drawn every frame at the real clock, the bot at play.
void BM_PeakMemoryOfAGameDrawnEveryFrame(benchmark::State& state) {
    const auto dir = scratch();
    ChildRun run, bound;
    for (auto _ : state) {
        run = runProgram(gameProgram(), {"--autoplay", "--frames", std::to_string(WindowedFrames), "--seed",
                                         "2", "--data-dir", (dir / "window").string()});
        bound = runProgram(minimalProgram(), {});
        state.SetIterationTime(run.seconds);
    }
    if (!run.ok || !bound.ok) {
        state.SkipWithError("a program did not run");
    }
    state.counters["minimal_sdl_MB"] = bound.peakMb;
    reportRatio(state, "peak_MB", run.peakMb, run.peakMb / MemoryTargetMb);
}
BENCHMARK(BM_PeakMemoryOfAGameDrawnEveryFrame)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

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
    // Every window here, the children's too, opens on the dummy driver.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (argc == 3 && argv[1] == FirstFrameChild) {
        engine::Heap::keepSlackSmall(); // as the program does first
        return drawFirstMenuFrame(argv[2]);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

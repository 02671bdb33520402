// One frame of the game page while a cascade bursts, falls and searches again: the whole scene
// stepped headless on the virtual clock (no drawing), the page restarted on the same cascade
// whenever it has settled.
#include "core/display/GameStage.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "engine/Random.h"
#include "engine/core/World.h"
#include "engine/io/Prefs.h"
#include "game/MainPage.h"
#include "game/rules/GroupFinder.h"
#include "pages/PageEffectsManager.h"
#include "scene/Art.h"
#include "scene/GameScene.h"
#include "tests/support/ScratchFolder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

using data::GameConfig;
using data::GameData;

namespace {

constexpr double FrameSeconds = 1.0 / 60.0;

// Four 2s burst in row 6; column 1 then drops its split 3s into a second group.
constexpr const char* CascadeBoard = "4 5 1 4 5 1 4\n"
                                     "1 4 5 1 4 5 1\n"
                                     "3 1 4 5 1 4 5\n"
                                     "3 5 1 4 5 1 4\n"
                                     "3 4 5 1 4 5 1\n"
                                     "2 2 2 2 5 1 4\n"
                                     "3 1 4 5 1 4 5\n";

class GamePageScene {
  public:
    GamePageScene() : folder("game-page-bench") {
        prefs = std::make_unique<engine::Prefs>(folder / "prefs.json");
        GameData::resetInstance();
        GameData::usePrefs(prefs.get());
        engine::Random::shared().reseed(1);
        world.clock().useVirtual(FrameSeconds);
        Corvel::Core::Display::GameStage& stage = scene::buildGameScene(world);
        world.step();
        stage.GoToPage(GameConfig::MAIN_INDEX);
        steps(60);
        page = dynamic_cast<game::MainPage*>(pages::PageEffectsManager::of(stage)->CurGameView());
        // A face's picture is read from disk the first time it shows (the bombs, here, at their
        // first appearance): a one-time load, not the work of a frame.
        for (int face = 1; face <= game::rules::TotalFrames; ++face) {
            scene::Art::shared().texture("bubble_" + std::to_string(face));
        }
    }
    ~GamePageScene() { GameData::usePrefs(nullptr); }

    void steps(int count) {
        for (int i = 0; i < count; ++i) {
            world.step();
        }
    }

    // The cascade board, its first group bursting. The level never ends meanwhile: no target
    // is reached and the clock is wound back; a no-move window is waited out first.
    void startCascade() {
        while (page->gamepause) {
            world.step();
        }
        page->arrangeLevel(1, 0, game::rules::LevelTicks);
        const game::rules::Board board = *game::rules::Board::fromText(CascadeBoard);
        for (int no = 1; no <= game::rules::CellCount; ++no) {
            page->setBlock(no, board.face(no));
        }
        page->burstGroupsThrough({game::rules::cellNumber(6, 1)});
    }

    testsupport::ScratchFolder folder;
    std::unique_ptr<engine::Prefs> prefs;
    engine::World world;
    game::MainPage* page = nullptr;
};

void BM_GamePageFrameDuringACascade(benchmark::State& state) {
    GamePageScene scene;
    if (!scene.page) {
        state.SkipWithError("the game page did not open");
        return;
    }
    std::chrono::steady_clock::duration slowest{};
    for (auto _ : state) {
        if (!scene.page->disposeInfo) {
            state.PauseTiming();
            scene.startCascade();
            state.ResumeTiming();
        }
        const auto begun = std::chrono::steady_clock::now();
        scene.world.step();
        slowest = std::max(slowest, std::chrono::steady_clock::now() - begun);
    }
    // The frames that burst, re-stack and search for moves are the heavy ones.
    state.counters["slowest_frame_us"] = std::chrono::duration<double, std::micro>(slowest).count();
    state.counters["score"] = static_cast<double>(scene.page->score());
}
BENCHMARK(BM_GamePageFrameDuringACascade)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

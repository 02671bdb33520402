#include "tools/ReviewSheet.h"

#include "core/display/Stage.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "data/LevelConfig.h"
#include "engine/Log.h"
#include "engine/core/World.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/io/Files.h"
#include "game/MainPage.h"
#include "game/Nomorewin.h"
#include "host/GameRuntime.h"
#include "host/GameStateReader.h"
#include "pages/PageInterface.h"
#include "windows/Popup.h"
#include "windows/WindowsBase.h"

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using data::GameConfig;
using data::GameData;
using data::LevelConfig;

namespace orbtangle {
namespace {

using Corvel::Core::Display::Stage;

// Long enough for a page slide or a window's opening, and for numbers to count up.
constexpr int SettleFrames = 90;
constexpr int SampleScore = 12480;
constexpr const char* SampleToast = "Network is not available!";

// The level map's sample: 20 levels, the first seven played, the eighth the one to play next.
constexpr int SampleLevels = 20;
constexpr int SampleCurrentLevel = 8;
constexpr std::array<int, SampleCurrentLevel - 1> SampleStars{3, 2, 3, 1, 2, 3, 1};
constexpr std::array<int, SampleCurrentLevel - 1> SampleScores{5230, 4410, 6120, 2980, 4870, 7340, 3150};

class Sheet {
  public:
    Sheet(GameRuntime& r, engine::HeadlessBackend& b, std::filesystem::path f)
        : runtime(r), backend(b), folder(std::move(f)), game(r.world()) {}

    void settle() { backend.stepFrames(SettleFrames); }
    // By the virtual clock, whatever its frame rate.
    void settleFor(float seconds) {
        const float until = runtime.world().time() + seconds;
        while (runtime.world().time() < until) {
            backend.step();
        }
    }

    void shoot(const std::string& screen) {
        ++count;
        const std::string number = (count < 10 ? "0" : "") + std::to_string(count) + "-";
        const auto file = folder / (number + screen + ".png");
        backend.drawFrame(runtime.world());
        if (backend.writePicture(file)) {
            engine::Log::write("review sheet: " + file.string());
        } else {
            engine::Log::write("review sheet: could not write " + file.string());
            ok = false;
        }
    }

    void page(int index) {
        if (Stage* stage = Stage::current()) {
            stage->GoToPage(index);
        }
        settle();
        shoot(game.pageName().empty() ? "page" + std::to_string(index) : game.pageName());
    }

    // Opens a window over the game page, pictures it once `wait` has let it open, and lets `close`
    // put the page back.
    void gameWindow(const std::string& screen, const std::function<void(game::MainPage&)>& open,
                    const std::function<void(game::MainPage&)>& close,
                    const std::function<void()>& wait = {}) {
        game::MainPage* main = game.gamePage();
        if (!main) {
            return;
        }
        open(*main);
        if (wait) {
            wait();
        } else {
            settle();
        }
        shoot(screen);
        if ((main = game.gamePage())) {
            close(*main);
        }
        settle();
    }

    bool succeeded() const { return ok; }
    const GameStateReader& stateReader() const { return game; }

  private:
    GameRuntime& runtime;
    engine::HeadlessBackend& backend;
    std::filesystem::path folder;
    GameStateReader game;
    int count = 0;
    bool ok = true;
};

// Without a level list the map would be empty, so the sheet lends it a sample for its own picture
// and gives the game its own records back afterwards; nothing of the sample is saved.
void levelPage(Sheet& sheet) {
    GameData& data = GameData::getInstance();
    const auto stars = data.levelStarAry;
    const auto scores = data.levelScoreAry;
    const std::array<int, 4> position{LevelConfig::total_level, LevelConfig::unlock_level,
                                      LevelConfig::current_level, LevelConfig::before_level};
    LevelConfig::total_level = SampleLevels;
    LevelConfig::unlock_level = SampleCurrentLevel;
    LevelConfig::current_level = SampleCurrentLevel;
    LevelConfig::before_level = -1;
    data.levelStarAry.assign(SampleLevels, 0);
    data.levelScoreAry.assign(SampleLevels, 0);
    std::copy(SampleStars.begin(), SampleStars.end(), data.levelStarAry.begin());
    std::copy(SampleScores.begin(), SampleScores.end(), data.levelScoreAry.begin());
    sheet.page(GameConfig::LEVEL_INDEX);
    data.levelStarAry = stars;
    data.levelScoreAry = scores;
    LevelConfig::total_level = position[0];
    LevelConfig::unlock_level = position[1];
    LevelConfig::current_level = position[2];
    LevelConfig::before_level = position[3];
}

// The newest window's opening animation, from its start.
float openingSeconds() {
    const auto open = windows::WindowsBase::OpenWindows();
    return open.empty() ? 0 : open.back()->WinInDelays() + open.back()->WinInTimes();
}

// Faces given to a few cells of the board: a ready group of four with a bomb in it (row 4), or
// two rows where clearing the lower lets the upper fall into a second pass (rows 7 and 6).
struct Faces {
    std::vector<int> cells;
    int frame;
};
constexpr int Red = 1;
constexpr int Yellow = 2;
constexpr int RedBomb = Red + game::rules::MAX_COLOR;

// Clears the group through `start` as a release would, once the faces are set.
void clearGroupThrough(game::MainPage& page, const std::vector<Faces>& faces, int start) {
    for (const Faces& f : faces) {
        for (int no : f.cells) {
            page.setBlock(no, f.frame);
        }
    }
    page.burstGroupsThrough({start});
}

// What a pass, a blast, a cascade and the last seconds look like, each mid-animation.
void feedback(Sheet& sheet) {
    game::MainPage* main = sheet.stateReader().gamePage();
    if (!main) {
        return;
    }
    clearGroupThrough(*main, {{{4, 11, 25}, Red}, {{18}, RedBomb}}, 4);
    sheet.settleFor(0.12f);
    sheet.shoot("MainPage-blast");
    sheet.settleFor(2);

    clearGroupThrough(*main, {{{1, 8, 15, 22}, Red}, {{2, 9, 16, 23}, Yellow}}, 1);
    sheet.settleFor(1.0f);
    sheet.shoot("MainPage-combo");
    sheet.settleFor(2);

    // The clock at ten seconds; the next beat of the hurry-up turns it warm and swells it.
    main->arrangeLevel(main->level(), main->point(), 10 * game::rules::TicksPerSecond);
    while ((main = sheet.stateReader().gamePage()) && main->gameTimeNum == 10) {
        sheet.settleFor(1.0f / 60);
    }
    sheet.settleFor(0.2f);
    sheet.shoot("MainPage-hurry");
}

void gamePageAndWindows(Sheet& sheet) {
    sheet.page(GameConfig::MAIN_INDEX);
    if (game::MainPage* main = sheet.stateReader().gamePage()) {
        main->setScore(SampleScore);
        sheet.settle();
        sheet.shoot("MainPage-score");
        // The banner as the game page places it.
        main->showNewRecord();
        sheet.settle();
        sheet.shoot("Tip");
    }
    sheet.gameWindow(
        "PausedWin", [](game::MainPage& p) { p.PausedHandle(); },
        [](game::MainPage& p) { p.PausedWin_out("resume"); });
    // The window goes by itself soon after it has opened: it is pictured halfway through its stay.
    sheet.gameWindow(
        "Nomorewin", [](game::MainPage& p) { p.noMoreMove(); }, [](game::MainPage& p) { p.CloseNoMore(); },
        [&sheet] { sheet.settleFor(openingSeconds() + game::Nomorewin::ShowSeconds / 2); });
    sheet.gameWindow(
        "LevelChear", [](game::MainPage& p) { p.passLevel(); },
        [](game::MainPage& p) { p.LevelComplete_Out(); });
    sheet.gameWindow(
        "TimeOutWin", [](game::MainPage& p) { p.levelTimeOut(); },
        [](game::MainPage& p) { p.TimeOutWin_Out("again"); });
    sheet.settle();
    feedback(sheet);
}

// The thank-you prompt, opened by the page as every prompt is, and closed by its own button.
void popup(Sheet& sheet) {
    PageInterface* page = sheet.stateReader().currentPage();
    if (!page) {
        return;
    }
    page->ShowThanksPop();
    windows::Popup* window = page->PopupObj.get();
    if (!window) {
        return;
    }
    sheet.settle();
    sheet.shoot("Popup");
    window->DoButtonHandle("close");
    sheet.settle();
}

void updateView(Sheet& sheet) {
    if (Stage* stage = Stage::current()) {
        stage->ShowloadConfigView();
        // The view is pictured while its download is still under way.
        sheet.shoot("UpdateView");
        sheet.settle();
    }
}

// A host toast, asked for through the bridge as the game asks for one.
void toast(Sheet& sheet) {
    GameData::getInstance().TostMessage(SampleToast);
    sheet.settle();
    sheet.shoot("Toast");
}

} // namespace

bool writeReviewSheet(GameRuntime& runtime, engine::HeadlessBackend& backend,
                      const std::filesystem::path& folder) {
    if (!engine::Files::createFolder(folder)) {
        engine::Log::write("review sheet: no folder " + folder.string());
        return false;
    }
    Sheet sheet(runtime, backend, folder);
    sheet.settle();
    sheet.shoot(sheet.stateReader().pageName());
    for (const int index : {GameConfig::HELP_INDEX, GameConfig::HIGH_INDEX}) {
        sheet.page(index);
    }
    levelPage(sheet);
    gamePageAndWindows(sheet);
    sheet.page(GameConfig::MENU_INDEX);
    popup(sheet);
    updateView(sheet);
    toast(sheet);
    return sheet.succeeded();
}

} // namespace orbtangle

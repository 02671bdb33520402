/*
 * Drives a headless game through its pages, windows, popup and update view and writes a numbered
 * picture of each. One Sheet is passed through all the steps and carries the picture count and the
 * success flag. A step changes the game, usually lets it settle, and then takes the picture. The
 * order matters: the windows need the game page, and the popup is added to whatever page is
 * current.
 */
#include "host/ReviewSheet.h"

#include "core/display/Stage.h"
#include "data/GameConfig.h"
#include "engine/Log.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/io/Files.h"
#include "game/MainPage.h"
#include "host/GameInspector.h"
#include "host/GameRuntime.h"
#include "windows/Popup.h"

#include <functional>
#include <string>
#include <vector>

namespace orbtangle {
namespace {

using Corvel::Core::Display::Stage;

// Long enough for a page slide or a window's opening, and for numbers to count up.
constexpr int SettleFrames = 90;
constexpr int SampleScore = 12480;

// Keeps references to the runtime and the backend, so both must outlive it.
class Sheet {
  public:
    Sheet(GameRuntime& r, engine::HeadlessBackend& b, std::filesystem::path f)
        : runtime(r), backend(b), folder(std::move(f)), game(r.world()) {}

    void settle() { backend.stepFrames(SettleFrames); }

    // Numbers below ten get a leading zero so that the files sort in the order they were taken:
    // count 7 with the screen "Tip" gives "07-Tip.png".
    void shoot(const std::string& screen) {
        ++count;
        const std::string number = (count < 10 ? "0" : "") + std::to_string(count) + "-";
        const auto file = folder / (number + screen + ".png");
        backend.drawFrame(runtime.world());
        if (backend.writePicture(file)) {
            engine::Log::write("review sheet: " + file.string());
        } else {
            engine::Log::write("review sheet: could not write " + file.string());
            // One failed picture fails the whole sheet, but the rest are still taken.
            ok = false;
        }
    }

    // The picture is named after the page that is current once the frames have run; the index
    // stands in the name only when the game reports no page name.
    void page(int index) {
        if (Stage* stage = Stage::current()) {
            stage->GoToPage(index);
        }
        settle();
        shoot(game.pageName().empty() ? "page" + std::to_string(index) : game.pageName());
    }

    // Opens a window over the game page, pictures it and lets `close` put the page back.
    void gameWindow(const std::string& screen, const std::function<void(game::MainPage&)>& open,
                    const std::function<void(game::MainPage&)>& close) {
        // Without a game page the window is skipped: no picture, no number used and no failure.
        game::MainPage* main = game.gamePage();
        if (!main) {
            return;
        }
        open(*main);
        settle();
        shoot(screen);
        // Frames have run since the window opened, so the page is looked up again instead of
        // relying on the earlier pointer.
        if ((main = game.gamePage())) {
            close(*main);
        }
        // Lets the closing finish, so that the next picture does not catch this window on its way
        // out.
        settle();
    }

    bool succeeded() const { return ok; }
    const GameInspector& inspector() const { return game; }

  private:
    GameRuntime& runtime;
    engine::HeadlessBackend& backend;
    std::filesystem::path folder;
    GameInspector game;
    int count = 0;
    bool ok = true;
};

void gamePageAndWindows(Sheet& sheet) {
    sheet.page(GameConfig::MAIN_INDEX);
    if (game::MainPage* main = sheet.inspector().gamePage()) {
        main->setScore(SampleScore);
        sheet.settle();
        sheet.shoot("MainPage-score");
        main->ShowTip("font1", "you highscore " + std::to_string(SampleScore));
        sheet.settle();
        sheet.shoot("Tip");
    }
    sheet.gameWindow(
        "PausedWin", [](game::MainPage& p) { p.PausedHandle(); },
        [](game::MainPage& p) { p.PausedWin_out("resume"); });
    sheet.gameWindow(
        "Nomorewin", [](game::MainPage& p) { p.noMoreMove(); }, [](game::MainPage& p) { p.CloseNoMore(); });
    sheet.gameWindow(
        "LevelChear", [](game::MainPage& p) { p.passLevel(); },
        [](game::MainPage& p) { p.LevelComplete_Out(); });
    sheet.gameWindow(
        "TimeOutWin", [](game::MainPage& p) { p.levelTimeOut(); },
        [](game::MainPage& p) { p.TimeOutWin_Out("again"); });
}

// The stage's popup with a title, a message and a button, as the prompts build it.
void popup(Sheet& sheet) {
    // Any of these lookups can come back null. The sheet then goes on without a popup picture, and
    // that does not count as a failure.
    Stage* stage = Stage::current();
    engine::SceneObject* object = stage ? stage->GetInstantiateObject("PopAd") : nullptr;
    auto* window = object ? object->getComponent<windows::Popup>() : nullptr;
    PageInterface* page = sheet.inspector().currentPage();
    if (!window || !page) {
        return;
    }
    page->addChild(window, true);
    window->Init({{0, 0, "", ""}, {1, 0, "", ""}, {3, 0, "ok", ""}});
    sheet.settle();
    sheet.shoot("Popup");
    // The popup is hidden and settled here because the update view is pictured next, with no
    // settling before its picture.
    window->HideWindow("ok");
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

} // namespace

bool writeReviewSheet(GameRuntime& runtime, engine::HeadlessBackend& backend,
                      const std::filesystem::path& folder) {
    if (!engine::Files::createFolder(folder)) {
        engine::Log::write("review sheet: no folder " + folder.string());
        return false;
    }
    Sheet sheet(runtime, backend, folder);
    // The page the game starts on is pictured as it is, without going to it by index.
    sheet.settle();
    sheet.shoot(sheet.inspector().pageName());
    for (const int index : {GameConfig::HELP_INDEX, GameConfig::HIGH_INDEX, GameConfig::LEVEL_INDEX}) {
        sheet.page(index);
    }
    gamePageAndWindows(sheet);
    // Pictures the menu and also leaves the game page, so that the popup opens over the menu.
    sheet.page(GameConfig::MENU_INDEX);
    popup(sheet);
    updateView(sheet);
    return sheet.succeeded();
}

} // namespace orbtangle

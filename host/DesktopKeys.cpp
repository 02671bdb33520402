/*
 * Turns desktop keys and typed text into the game's own actions. applyDesktopKey offers a key
 * first to an open leaderboard overlay, then holds it back while a page is changing, and only then
 * pauses, switches the sound or presses the main button. Buttons are pressed through their pointer
 * handlers, found by name through GameStateReader. The boolean results tell the caller whether the
 * key was taken, not whether it changed anything.
 */
#include "host/DesktopKeys.h"

#include "core/display/SimpleButton.h"
#include "engine/core/Collider.h"
#include "engine/core/SceneObject.h"
#include "game/MainPage.h"
#include "host/DesktopActivity.h"
#include "host/GameStateReader.h"
#include "pages/FrontPage.h"
#include "windows/WindowsBase.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <string>

namespace orbtangle {
namespace {

// The button that Enter presses, by the class of the top window or, without one, the page.
const std::map<std::string, std::string, std::less<>>& mainButtons() {
    // Keyed by class name, so a renamed class or control must be changed here too. For a class
    // that is not listed, Enter and Space press nothing.
    static const std::map<std::string, std::string, std::less<>> table{
        {"MenuPage", "PlayButton"}, {"HelpPage", "PalyButtom"}, {"HighPage", "PlayButton"},
        {"PausedWin", "Resume"},    {"LevelChear", "Next"},     {"TimeOutWin", "Again"},
    };
    return table;
}

// A press and a release on the control, as a click reaches it; nothing while it is locked,
// hidden or disabled.
bool pressControl(const GameStateReader& game, std::string_view name) {
    // The control is reached through its collider, so one without a collider counts as not
    // pressable. The button must sit on the same scene object.
    const engine::BoxCollider2D* collider = game.controlCollider(name);
    auto* button =
        collider ? collider->sceneObject().getComponent<Corvel::Core::Display::SimpleButton>() : nullptr;
    if (!button || !button->mouseEnabled()) {
        return false;
    }
    button->onPointerDown();
    button->onPointerUp();
    return true;
}

void pressMainButton(const GameStateReader& game) {
    const windows::WindowsBase* top = game.topWindow();
    // A window on top hides the page from this lookup: if its class is not in the table, the
    // page's button below is not pressed instead.
    const std::string owner = top ? GameStateReader::className(*top) : game.pageName();
    if (const auto it = mainButtons().find(owner); it != mainButtons().end()) {
        pressControl(game, it->second);
    }
}

void togglePause(const GameStateReader& game) {
    game::MainPage* page = game.gamePage();
    if (!page) {
        return;
    }
    // With no window open the game is paused; with PausedWin on top its Resume button is pressed,
    // so resuming takes the same path as a click. Under another window the key does nothing.
    const windows::WindowsBase* top = game.topWindow();
    if (!top) {
        page->PausedHandle();
    } else if (GameStateReader::className(*top) == "PausedWin") {
        pressControl(game, "Resume");
    }
}

void switchSound(const GameStateReader& game) {
    // The game page is asked first, then the front page; on other pages there is no sound handler
    // to call.
    if (game::MainPage* page = game.gamePage()) {
        page->SoundHandle();
    } else if (auto* front = dynamic_cast<pages::FrontPage*>(game.currentPage())) {
        front->SoundBtnHandle();
    }
}

// The name box takes the keys while the player types in it; otherwise Escape, Enter and Space
// close the overlay, which takes no other key.
bool answerOnLeaderboard(LeaderboardOverlay& board, DesktopKey key) {
    if (NameField* field = board.editedName()) {
        switch (key) {
        case DesktopKey::Back:
            field->cancel();
            return true;
        case DesktopKey::Confirm:
            field->commit();
            return true;
        case DesktopKey::Erase:
            field->erase();
            return true;
        default:
            // Refused keys, such as P, M and Space, are left to the caller, so that they can
            // arrive as text through typeDesktopText.
            return false;
        }
    }
    if (key == DesktopKey::Back || key == DesktopKey::Confirm || key == DesktopKey::Space) {
        board.close();
    }
    // Pause and Sound are reported as taken though they do nothing here, which keeps them from the
    // game beneath.
    return key != DesktopKey::Erase && key != DesktopKey::FullScreen;
}

std::string lowered(std::string_view name) {
    std::string text(name);
    // The parameter is an unsigned char because tolower is undefined for negative values, which a
    // plain char may hold.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

} // namespace

std::optional<DesktopKey> desktopKeyNamed(std::string_view name) {
    static const std::map<std::string, DesktopKey, std::less<>> names{
        {"escape", DesktopKey::Back},    {"p", DesktopKey::Pause},     {"m", DesktopKey::Sound},
        {"enter", DesktopKey::Confirm},  {"space", DesktopKey::Space}, {"backspace", DesktopKey::Erase},
        {"f11", DesktopKey::FullScreen},
    };
    // The table holds lower-case names only, so "Escape" and "ESCAPE" both find "escape". An
    // unknown name gives an empty result.
    const auto it = names.find(lowered(name));
    return it == names.end() ? std::nullopt : std::optional<DesktopKey>(it->second);
}

bool applyDesktopKey(const GameStateReader& game, DesktopActivity& desktop, DesktopKey key) {
    // This must come first: with the overlay open, Escape has to close it or cancel the name
    // rather than pause the game.
    if (LeaderboardOverlay* board = desktop.leaderboardOverlay()) {
        return answerOnLeaderboard(*board, key);
    }
    // A page that is sliding away or in takes no button either.
    if (game.pageChanging()) {
        // Game keys are swallowed during the change, not kept for later.
        return key != DesktopKey::Erase && key != DesktopKey::FullScreen;
    }
    switch (key) {
    case DesktopKey::Back:
    case DesktopKey::Pause:
        // The key counts as taken even where togglePause finds nothing to pause or resume.
        togglePause(game);
        return true;
    case DesktopKey::Sound:
        switchSound(game);
        return true;
    case DesktopKey::Confirm:
    case DesktopKey::Space:
        pressMainButton(game);
        return true;
    case DesktopKey::Erase:
    case DesktopKey::FullScreen:
        return false;
    }
    return false;
}

bool typeDesktopText(DesktopActivity& desktop, std::string_view text) {
    const LeaderboardOverlay* board = desktop.leaderboardOverlay();
    // Null without an overlay or while no name is being edited; the text is then not used, and
    // false tells the caller so.
    NameField* field = board ? board->editedName() : nullptr;
    if (field) {
        field->type(text);
    }
    return field != nullptr;
}

void pauseForMinimised(const GameStateReader& game) {
    // Without a game page there is nothing to pause, and the call has no effect.
    if (game::MainPage* page = game.gamePage()) {
        page->onApplicationFocus(false);
    }
}

} // namespace orbtangle

#include "host/DesktopKeys.h"

#include "game/MainPage.h"
#include "host/GameStateReader.h"
#include "pages/FrontPage.h"

namespace orbtangle {

std::optional<DesktopKey> desktopKeyFor(SDL_Keycode key) {
    switch (key) {
    case SDLK_ESCAPE:
    case SDLK_p:
        return DesktopKey::Pause;
    case SDLK_m:
        return DesktopKey::Sound;
    default:
        return std::nullopt;
    }
}

std::optional<DesktopKey> desktopKeyNamed(std::string_view name) {
    const SDL_Keycode key = SDL_GetKeyFromName(std::string(name).c_str());
    return key == SDLK_UNKNOWN ? std::nullopt : desktopKeyFor(key);
}

void applyDesktopKey(const GameStateReader& game, DesktopKey key) {
    // A page that is sliding away or in takes no button either.
    if (game.pageChanging()) {
        return;
    }
    if (game::MainPage* page = game.gamePage()) {
        key == DesktopKey::Pause ? page->PausedHandle() : page->SoundHandle();
        return;
    }
    if (auto* page = dynamic_cast<pages::FrontPage*>(game.currentPage()); page && key == DesktopKey::Sound) {
        page->SoundBtnHandle();
    }
}

} // namespace orbtangle

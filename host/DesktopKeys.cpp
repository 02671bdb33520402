#include "host/DesktopKeys.h"

#include "game/MainPage.h"
#include "host/GameStateReader.h"
#include "pages/FrontPage.h"

#include <algorithm>
#include <cctype>

namespace orbtangle {

std::optional<DesktopKey> desktopKeyNamed(std::string_view name) {
    const auto named = [name](std::string_view key) {
        return std::equal(name.begin(), name.end(), key.begin(), key.end(), [](char a, char b) {
            return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        });
    };
    if (named("Escape") || named("P")) {
        return DesktopKey::Pause;
    }
    if (named("M")) {
        return DesktopKey::Sound;
    }
    return std::nullopt;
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

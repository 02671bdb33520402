#pragma once
#include <optional>
#include <string_view>

namespace orbtangle {

class GameStateReader;

// Keys of the desktop: Escape or P pauses like the pause button, M switches the sound like the
// sound button of the page. Both go through the page's own handlers.
enum class DesktopKey { Pause, Sound };

// By the key's name, "Escape", "P" or "M" in any case (drive mode, a browser's key names).
std::optional<DesktopKey> desktopKeyNamed(std::string_view name);

void applyDesktopKey(const GameStateReader& game, DesktopKey key);

} // namespace orbtangle

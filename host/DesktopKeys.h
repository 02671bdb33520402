#pragma once
#include <optional>
#include <string_view>

namespace orbtangle {

class DesktopActivity;
class GameStateReader;

// Keys of the desktop, each going through the game's own handlers and buttons:
// Escape or P pause and resume (Escape first closes the leaderboard), M switches the sound,
// Enter or Space press the main button of the top window or the page (Play, Resume, Next
// Level, Play Again), F11 or Alt+Enter switch full screen (the window's business).
enum class DesktopKey { Back, Pause, Sound, Confirm, FullScreen };

// By the key's name, in any case: "Escape", "P", "M", "Enter", "Space", "F11" (drive mode, a
// browser's key names).
std::optional<DesktopKey> desktopKeyNamed(std::string_view name);

// Everything but FullScreen, which the caller handles.
void applyDesktopKey(const GameStateReader& game, DesktopActivity& desktop, DesktopKey key);

// The window has been minimised, which not every window manager also reports as a loss of
// focus: the game page hears it as one and pauses a game under way.
void pauseForMinimised(const GameStateReader& game);

} // namespace orbtangle

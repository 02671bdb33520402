#pragma once
#include <optional>
#include <string_view>

namespace orbtangle {

class DesktopActivity;
class GameStateReader;

// Keys of the desktop, each going through the game's own handlers and buttons:
// Escape or P pause and resume (Escape first closes the leaderboard), M switches the sound,
// Enter or Space press the main button of the top window or the page (Play, Resume, Next
// Level, Play Again), F11 or Alt+Enter switch full screen (the window's business). While the
// player types a name, Enter keeps it, Escape leaves it, Backspace erases, and the other keys
// are letters.
enum class DesktopKey { Back, Pause, Sound, Confirm, Space, Erase, FullScreen };

// By the key's name, in any case: "Escape", "P", "M", "Enter", "Space", "Backspace", "F11"
// (drive mode, a browser's key names).
std::optional<DesktopKey> desktopKeyNamed(std::string_view name);

// Everything but FullScreen, which the caller handles. True when the key did something of the
// game's (a browser then leaves it alone).
bool applyDesktopKey(const GameStateReader& game, DesktopActivity& desktop, DesktopKey key);

// Text the player typed: it goes into the name box while one is open; true when it did.
bool typeDesktopText(DesktopActivity& desktop, std::string_view text);

// The window has been minimised, which not every window manager also reports as a loss of
// focus: the game page hears it as one and pauses a game under way.
void pauseForMinimised(const GameStateReader& game);

} // namespace orbtangle

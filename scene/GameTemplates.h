#pragma once
#include "engine/core/Template.h"

class PageInterface;
namespace Corvel::Core::Display {
class MovieClip;
}
namespace game {
class LevelChear;
class Nomorewin;
class PausedWin;
class TimeOutWin;
class gelenSatis;
} // namespace game

// The game page and its pieces, laid out on the 480 x 800 design: the heads-up display at the
// top, the board over the tray of the background at (42, 170), the sound switch and the clock
// at the bottom, and the four in-game windows.
namespace scene {

// The game page (page 3).
engine::Template<PageInterface> gamePageTemplate();

// One board cell with its fifteen faces, clipped by the board's mask.
engine::Template<game::gelenSatis> cellTemplate();
// The burst clip: ten frames in two rows of five.
engine::Template<Corvel::Core::Display::MovieClip> burstTemplate();

engine::Template<game::LevelChear> levelChearTemplate();
engine::Template<game::Nomorewin> nomorewinTemplate();
engine::Template<game::PausedWin> pausedWinTemplate();
engine::Template<game::TimeOutWin> timeOutWinTemplate();

} // namespace scene

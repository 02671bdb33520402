#pragma once
#include "engine/core/Math.h"
#include "engine/core/Template.h"

#include <string>

namespace Corvel::Core::Display {
class DisplayObject;
}
namespace Corvel::Core::Window {
class Tip;
}
namespace windows {
class Popup;
class LoadView;
class UpdateView;
} // namespace windows
namespace game {
class GameScoreScript;
class Num;
class NumEffect;
} // namespace game

// Object templates of the windows, views and number displays, built from the art catalog the
// way the scene's designer laid them out. Each call returns a factory; every instantiate() builds
// a fresh object tree.
namespace scene {

// The centre of the 480 x 800 design screen in Flash pixels: where windows and popups open.
inline constexpr engine::Vec2 ScreenCentre{240, 400};

// The one-line banner: "tip_left" / "tip_center" / "tip_right" pieces and the text holder.
engine::Template<Corvel::Core::Window::Tip> tipTemplate();

// The generic popup, at the screen centre, with its five row templates (title, message, centre
// button, bottom button, downloaded image) and their art lists: title 0-2, message 0-1, button
// captions 0-3.
engine::Template<windows::Popup> popupTemplate();

// The spinning busy mark ("spinner").
engine::Template<windows::LoadView> loadViewTemplate();

// The blocking level-file download view ("update_bg", "update_text" and a spinner).
engine::Template<windows::UpdateView> updateViewTemplate();

// One digit sprite of a glyph set: set is "ScoreNum" or "HighNum", digit 0-9.
engine::Template<Corvel::Core::Display::DisplayObject> digitTemplate(const std::string& set, int digit);

// A digit slot carrying both glyph sets.
engine::Template<game::Num> numTemplate();

// The two number tweens a display can carry.
engine::Template<game::NumEffect> countingTweenTemplate(); // a ChangeTweenNum
engine::Template<game::NumEffect> pulsingTweenTemplate();  // a SaleTweenNum

// How a page lays out one of its number displays.
struct ScoreDisplayLayout {
    enum class Effect { None, Counting, Pulsing };

    std::string Name = "ScoreNum"; // glyph set: "ScoreNum" or "HighNum"
    int wei = 1;
    bool showAll = false;
    std::string align = "center";
    float numWidth = 0.5f; // engine units
    float Sale = 1;
    std::string SortName;
    int SortId = 0;
    int currentScore = 0;
    Effect effect = Effect::None;
};

// A GameScoreScript with that layout, not yet initialised (its owner calls init()).
engine::Template<game::GameScoreScript> scoreDisplayTemplate(const ScoreDisplayLayout& layout);

} // namespace scene

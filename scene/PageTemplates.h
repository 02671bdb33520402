#pragma once
#include "engine/core/Template.h"

class PageInterface;

// The page templates of the scene, laid out on the 480 x 800 design. The game page's template is
// in scene/GameTemplates.h.
namespace scene {

engine::Template<PageInterface> menuPageTemplate();
engine::Template<PageInterface> helpPageTemplate();
engine::Template<PageInterface> highPageTemplate();

// The level map (page 2) is in scene/LevelTemplates.h.

} // namespace scene

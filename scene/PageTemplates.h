#pragma once
#include "engine/core/Template.h"
#include "engine/render/Texture.h"

#include <memory>
#include <vector>

class PageInterface;

// The page templates of the scene, laid out on the 480 x 800 design. The game page's template is
// in scene/GameTemplates.h.
namespace scene {

engine::Template<PageInterface> menuPageTemplate();
engine::Template<PageInterface> helpPageTemplate();
engine::Template<PageInterface> highPageTemplate();

// The textures of the first page the game shows, the menu with its captions: a start-up can
// decode them while it builds the rest of the scene.
std::vector<std::shared_ptr<engine::Texture>> firstPageTextures();

// The level map (page 2) is in scene/LevelTemplates.h.

} // namespace scene

#pragma once
#include "engine/core/Template.h"

#include <string>

class PageInterface;

// The page templates of the scene, laid out on the 480 x 800 design.
namespace scene {

engine::Template<PageInterface> menuPageTemplate();
engine::Template<PageInterface> helpPageTemplate();
engine::Template<PageInterface> highPageTemplate();

// The game page (page 3). It is a bare page over the game background until the game page
// exists; its template goes here.
engine::Template<PageInterface> gamePageTemplate();
// The level map (page 2): nothing opens it in this configuration.
engine::Template<PageInterface> levelPageTemplate();

} // namespace scene

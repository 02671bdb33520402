#pragma once
#include "engine/core/Template.h"

class PageInterface;
namespace pages {
class LevelIcon;
class LevelLock;
class LevelSelectThume;
class SelectPointBase;
} // namespace pages

// The level map as the scene's designer laid it out on the 480 x 800 design: the page with its
// title, arrows and buttons, and the templates of its thumbs, path markers, marker and lock.
namespace scene {

// Page 2; nothing opens it in this configuration.
engine::Template<PageInterface> levelPageTemplate();

// An 88-pixel level button: unlocked and locked faces, number, three stars, score strip, lock mark.
engine::Template<pages::LevelSelectThume> levelThumbTemplate();
engine::Template<pages::SelectPointBase> pathMarkerTemplate();
// The you-are-here marker, its tip at its origin, with the spinning glow behind its head.
engine::Template<pages::LevelIcon> youAreHereTemplate();
// The padlock over a map page that is not reached yet, at the page's centre.
engine::Template<pages::LevelLock> pageLockTemplate();

} // namespace scene

#pragma once
#include "engine/core/Template.h"

#include <string>
#include <vector>

class PageInterface;
namespace engine {
class World;
}
namespace Corvel::Core::Display {
class DisplayObject;
class GameStage;
} // namespace Corvel::Core::Display

// The game's scene: what an editor scene would hold. buildGameScene() is all a host calls.
namespace scene {

// Back to front, after the engine's "Default".
const std::vector<std::string>& sortingLayers();

// One entry per page number n at index n - 1: 1 menu, 2 level map, 3 game, 4 high score,
// 6 help; 5 has no page.
std::vector<engine::Template<PageInterface>> pageTemplates();

// The cross-promotion widget, the scene object named "FlowAds" (scene/PromotionTemplates.h); the
// stage reaches it by call name ("Init", "ShowFlowAds", "HideFlowAds").
engine::Template<Corvel::Core::Display::DisplayObject> flowAdsTemplate();

// The camera, with its screen adaptation and the two frame bars.
void buildCamera(engine::World& world);

// Every template field of the stage (update view, empty object, text, tip, popup, drawing,
// pages), its game part on the game data and the bridge, and its page manager.
void setStageTemplates(Corvel::Core::Display::GameStage& stage);

// The sorting layers, the camera, the file loader behind every view, the widget, both sound
// managers and the GameStage with every template set. The program starts when the stage's
// object starts, i.e. in the first frame the world steps.
Corvel::Core::Display::GameStage& buildGameScene(engine::World& world);

} // namespace scene

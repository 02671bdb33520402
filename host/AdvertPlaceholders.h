#pragma once
#include "engine/core/Object.h"

namespace engine {
class SceneObject;
class World;
} // namespace engine

#include <string>
#include <vector>

namespace orbtangle {

// A placeholder on screen, in design pixels.
struct ShownAdvert {
    std::string name;
    float left = 0, top = 0, right = 0, bottom = 0;
};

// Where the game asks for adverts, a layout check (--ads) shows quiet placeholders: a banner in
// the strip under the clock, and for an interstitial a card for a few seconds at the foot of the
// board, which the game has hidden behind a window when it asks. Neither catches the pointer
// nor covers the score, level, pause button, sound button or clock. Switched off (the
// default), the places stay empty.
class AdvertPlaceholders {
  public:
    static constexpr float InterstitialSeconds = 3;

    AdvertPlaceholders(engine::World& world, bool shown);

    void showBanner();
    void hideBanner();
    void showInterstitial();
    bool bannerShown() const;
    std::vector<ShownAdvert> shown() const;

  private:
    // Made on first use, under the camera so that page slides leave it in place; null without
    // a camera.
    engine::SceneObject* banner();
    engine::SceneObject* interstitial();

    engine::World& world;
    bool enabled;
    engine::Ref<engine::SceneObject> bannerObject;
    engine::Ref<engine::SceneObject> interstitialObject;
};

} // namespace orbtangle

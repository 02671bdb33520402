#pragma once
#include "engine/core/Object.h"

namespace engine {
class SceneObject;
class World;
} // namespace engine

namespace orbtangle {

// Where the game asks for adverts, the desktop shows quiet placeholders: a banner in the strip
// under the board, and for an interstitial a card in the strip above it for a few seconds.
// Neither catches the pointer. Switched off, the places stay empty.
class AdvertPlaceholders {
  public:
    static constexpr float InterstitialSeconds = 3;

    AdvertPlaceholders(engine::World& world, bool shown);

    void showBanner();
    void hideBanner();
    void showInterstitial();
    bool bannerShown() const;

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

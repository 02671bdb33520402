#pragma once
#include "core/display/StageServices.h"

#include <cstdint>
#include <functional>

namespace engine {
class SceneObject;
}
namespace net {
class PhoneInterface;
}

namespace platform {

// The stage's game part on the game data and the native bridge: start-up of the data, the
// device id and the bridge, the level-file check, the online configuration, adverts and the
// upload of a waiting best score.
class StageGameData : public Corvel::Core::Display::StageGame {
  public:
    // Makes the native bridge on a fresh scene object for a platform code. Unset (the game), an
    // IphoneInterface on iOS and an AndroidInterface otherwise; tests put their own bridge here.
    using BridgeFactory =
        std::function<net::PhoneInterface&(engine::SceneObject& object, std::int32_t platform)>;
    static inline BridgeFactory bridgeFactory;
    // Every class-wide value as at process start.
    static void reset() { bridgeFactory = {}; }

    void InitData(Corvel::Core::Display::Stage& stage) override;
    bool levelFileUpdateDue() const override;
    void levelFileLoaded(std::int32_t success) override;
    void CheckServiceData(Corvel::Core::Display::Stage& stage) override;
    bool advertDue(Corvel::Core::Events::Event& reply) const override;
    void LevelSelectHandle(Corvel::Core::Display::Stage& stage, std::int32_t LevelNum) override;
    void ShowAd() override;
    void HideAd() override;
    void ShowInterstitial() override;
    void uploadProgressIfWaiting() override;

  private:
    static void readDeviceId();
    static net::PhoneInterface& platformBridge(engine::SceneObject& object);
    static void createBridge(Corvel::Core::Display::Stage& stage);
    static bool onIphone();
};

} // namespace platform

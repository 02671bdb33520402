#pragma once
#include "core/display/DisplayObject.h"
#include "core/utils/ParamTable.h"

#include <cstdint>

namespace Corvel::Core::Events {
class Event;
}

// What the stage needs from the game above the framework. The framework declares each piece;
// the game fills it in: the page manager is a PageNavigator, the sound managers are
// SoundPlayers, and the scene installs the StageGame and the factories on the stage it builds.
namespace Corvel::Core::Display {

class Stage;

// The page manager as the stage forwards page changes to it.
class PageNavigator {
  public:
    virtual ~PageNavigator() = default;
    virtual void GoToPage(std::int32_t Page_id, const Utils::ParamTable& Para) = 0;
    virtual void BackToPage(std::int32_t Page_id, const Utils::ParamTable& Para) = 0;
    virtual void ChangeSceneComplete(const Utils::ParamTable& Para) = 0;
};

// A sound or music manager as pages and windows reach it through the stage.
class SoundPlayer : public DisplayObject {
  public:
    virtual void PlaySound(int SoundId, float v, float wait, float delay) = 0;
    virtual void Mute() = 0;
    virtual void UnMute() = 0;
};

// The game's part of the stage's start-up, its level-file check, its adverts and its leaving:
// game data, the device id and the native bridge, which the framework does not know.
class StageGame {
  public:
    virtual ~StageGame() = default;

    // The first steps of Init: game data for this screen, the device id and, once per process,
    // the native bridge and the saved data.
    virtual void InitData(Stage& stage) = 0;
    // The level-file download is switched on and the server announces a newer file.
    virtual bool levelFileUpdateDue() const = 0;
    // The level-file download has ended (1: the new file is in place).
    virtual void levelFileLoaded(std::int32_t success) = 0;
    // The start-up delay is over: engine data, then the online configuration, whose completion
    // reaches the stage's UpdateTernOnlineComplete.
    virtual void CheckServiceData(Stage& stage) = 0;
    // True when the online configuration's reply calls for the advert view.
    virtual bool advertDue(Events::Event& reply) const = 0;
    virtual void LevelSelectHandle(Stage& stage, std::int32_t LevelNum) = 0;
    virtual void ShowAd() = 0;
    virtual void HideAd() = 0;
    virtual void ShowInterstitial() = 0;
    // The game goes to the background or ends: a best score waiting for the server is sent.
    virtual void uploadProgressIfWaiting() = 0;
};

} // namespace Corvel::Core::Display

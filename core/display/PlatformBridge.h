#pragma once
#include "core/display/DisplayObject.h"
#include "data/PhoneBridge.h"

#include <string>

namespace Corvel::Core::Display {

// What the stage creates at start-up as the native bridge: a display object (added to the
// stage) that is also the game data's PhoneBridge. Every operation does nothing here; the
// platform classes override the ones they make host calls for.
class PlatformBridge : public DisplayObject, public PhoneBridge {
  public:
    virtual void init() {}
    // Hands the device id to the host (leaderboard type "Tern").
    virtual void SubPhoneUUID(const std::string& /*uuid*/) {}
    // The online-configuration request; the answer comes as "Event_UpdateComplete" on the bridge.
    virtual void UpdateOnlineConfig() {}
    virtual void ShowFeedBack() {}
    virtual void ShowFaceBook() {}

    void SubmitScoreAuto(int /*leaderId*/) override {}
    void ShowLeaderBoard() override {}
    void ShowMoreGame() override {}
    void HideAd() override {}
    void ShowAd() override {}
    void ShowInterstitial() override {}
    void TostMessage(const std::string& /*msg*/) override {}
    void ShowWindows(const std::string& /*title*/, const std::string& /*content*/) override {}
    void OpenStoreApp(const std::string& /*appId*/) override {}
    void GetNetWorkState() override {}
    void RequestGameData() override {}
    void SaveLeveStarAndScore(int /*score*/, const std::string& /*stardata*/,
                              const std::string& /*scoredata*/) override {}
};

// Stands in for the native bridge until the platform classes are installed: it reaches no host
// and only logs what it was asked, so start-up and the pages run the same with or without one.
class LoggingBridge : public PlatformBridge {
  public:
    void init() override;
    void SubPhoneUUID(const std::string& uuid) override;
    void UpdateOnlineConfig() override;
    void ShowFeedBack() override;
    void ShowFaceBook() override;
    void SubmitScoreAuto(int leaderId) override;
    void ShowLeaderBoard() override;
    void ShowMoreGame() override;
    void HideAd() override;
    void ShowAd() override;
    void ShowInterstitial() override;
    void TostMessage(const std::string& msg) override;
    void ShowWindows(const std::string& title, const std::string& content) override;
    void OpenStoreApp(const std::string& appId) override;
    void GetNetWorkState() override;
    void RequestGameData() override;
    void SaveLeveStarAndScore(int score, const std::string& stardata, const std::string& scoredata) override;

  private:
    static void note(const std::string& what);
};

} // namespace Corvel::Core::Display

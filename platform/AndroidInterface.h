#pragma once
#include "net/PhoneInterface.h"

#include <string>
#include <string_view>

namespace engine {
class HostActivity;
}

namespace platform {

// The bridge to the Android host: every request is one call of the activity's "onEvent" with an
// action name and one argument; the host answers with messages to the scene object named
// "AndroidManager". In the debug mode no call reaches the host.
class AndroidInterface : public net::PhoneInterface {
  public:
    static constexpr std::string_view ManagerName = "AndroidManager";

    // Names the scene object "AndroidManager" and, outside the debug mode, takes the host activity.
    void init() override;

    void ShowMoreGame() override;
    void OpenStoreApp(const std::string& url) override;
    void TostMessage(const std::string& msg) override;
    void ShowFeedBack() override;
    void ShowFaceBook() override;
    void ShowTwitter() override;
    void ShowShare() override;
    void ShowWindows(const std::string& title, const std::string& content) override;
    void GetNetWorkState() override;
    void SubPhoneUUID(const std::string& uuid);
    void ShowLeaderBoard() override;
    using PhoneInterface::SubmitScoreAuto;
    // Hands the board's best score to the leaderboard once per new best, and marks it for upload.
    void SubmitScoreAuto(int index) override;
    void SaveStarData(const std::string& data) override;
    void SaveScoreData(const std::string& data) override;
    void ReadLoaclData();
    void ShowInterstitial() override;
    void HideAd() override;
    void ShowAd() override;

    // --- callbacks from the host --------------------------------------------------------------
    void CallBackNetState(const std::string& State);
    void LeaderBoardScoreCallback(const std::string& score) override;
    void LoadScoreDataCallBack(const std::string& ScoreStr);
    void LoadStarDataCallBack(const std::string& StarStr);
    void BackUmengData(const std::string& Value);
    void BackUserNameData(const std::string& Value);

    void onStart() override;
    // Answers the host's callbacks by name, each with one string.
    bool call(std::string_view name, const engine::Value& arg) override;

  private:
    // What an operation does, given its action, argument and debug trace (empty: none).
    void request(const std::string& action, const std::string& argument, std::string_view trace);
    // The same for actions that need a leaderboard; without one the trace is written in every build.
    void requestWithBoard(const std::string& action, const std::string& argument, std::string_view trace);
    void invokeHost(const std::string& action, const std::string& argument);
    // The activity, obtained again when the host has replaced or dropped it.
    engine::HostActivity* hostActivity();

    engine::HostActivity* activity = nullptr;
};

} // namespace platform

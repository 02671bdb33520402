#pragma once
#include "engine/core/Object.h"
#include "net/PhoneInterface.h"
#include "platform/GameCenter.h"

#include <string>

namespace platform {

// The iOS bridge: no call reaches a host on this platform. It keeps the leaderboard component
// and marks new bests for upload.
class IphoneInterface : public net::PhoneInterface {
  public:
    // Creates the leaderboard component, under the bridge, when there is a board.
    void init() override;
    using PhoneInterface::SubmitScoreAuto;
    void SubmitScoreAuto(int index) override;
    void SaveScoreData(const std::string& data) override;
    void SaveStarData(const std::string& data) override;
    void ShowMoreGame() override;
    void OpenStoreApp(const std::string& appleId) override;
    void ShowFeedBack() override;
    void ShowFaceBook() override;

    engine::Ref<GameCenter> GameCenterObj;
};

} // namespace platform

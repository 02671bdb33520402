#pragma once
#include "data/RankedGames.h"

#include <string>

namespace data {

// What the game data reaches through GameData's GameInterface: the native bridge to the host
// (AndroidInterface, IphoneInterface) and the game-server client they share (PhoneInterface).
// The bridge is created by the stage once the platform is known, so each operation here is the
// chosen platform's own; the game data still decides by GameConfig::Platform whether to call.
class PhoneBridge {
  public:
    virtual ~PhoneBridge() = default;

    // --- the host -----------------------------------------------------------------------------
    // Hands board `leaderId`'s best score to the leaderboard (and marks it for upload when new).
    virtual void SubmitScoreAuto(int leaderId) = 0;
    virtual void ShowLeaderBoard() = 0;
    virtual void ShowMoreGame() = 0;
    virtual void HideAd() = 0;
    virtual void ShowAd() = 0;
    virtual void ShowInterstitial() = 0;
    virtual void TostMessage(const std::string& msg) = 0;
    virtual void ShowWindows(const std::string& title, const std::string& content) = 0;
    virtual void OpenStoreApp(const std::string& appId) = 0;
    // Lets the host report the network state through its callback.
    virtual void GetNetWorkState() = 0;

    // --- the game server ----------------------------------------------------------------------
    // The progress request: registers the device and restores saved progress.
    virtual void RequestGameData() = 0;
    // The progress upload: best score, gems and both level record strings.
    virtual void SaveLeveStarAndScore(int score, const std::string& stardata,
                                      const std::string& scoredata) = 0;
    // Asks for a signed seed (the day's challenge with `daily`); the answer goes to the game data:
    // GameBaseData::seedArrived, or seedRefused when none comes.
    virtual void RequestSeed(bool daily) = 0;
    // Sends a ranked game's replay for the server to play again and rank.
    virtual void SubmitRankedGame(const FinishedGame& game) = 0;
};

} // namespace data

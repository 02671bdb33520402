/*
 * Keeps one replaceable game state for the process and fills it with this game's configuration.
 * getInstance creates the object on demand, and its constructor and destructor register and
 * release it as the display settings. InitAry installs the boards, then the services and the
 * screen mode, then the limits that depend on that mode, and hands over to the base class last.
 */
#include "data/GameData.h"

#include "core/display/ScreenAdaptation.h"
#include "data/Constant.h"
#include "data/GameConfig.h"
#include "data/LevelConfig.h"
#include "data/publicMethods.h"

#include <cstddef>
#include <memory>

namespace data {

namespace {

// A function-local static is built on first use, so the slot is ready even for a call made during
// static initialisation.
std::unique_ptr<GameData>& instanceSlot() {
    static std::unique_ptr<GameData> instance;
    return instance;
}

} // namespace

GameData::GameData() {
    DisplaySettings::use(this);
}

GameData::~GameData() {
    DisplaySettings::release(this);
}

bool GameData::portrait() const {
    return ScreenMode == Constant::PORTRAIR;
}

void GameData::recordScreenFit(bool showMainAd, bool wideScreen) {
    ShowMainAd = showMainAd;
    // ShowMainAd follows the latest call, while AdaptionMain stays true once a wide screen has
    // been reported.
    if (wideScreen) {
        AdaptionMain = true;
    }
}

GameData& GameData::getInstance() {
    auto& instance = instanceSlot();
    if (!instance) {
        instance.reset(new GameData());
    }
    return *instance;
}

void GameData::resetInstance() {
    // The new object is constructed before the old one is destroyed, so the old one's release
    // comes after the new one's use. References taken from getInstance earlier dangle from here
    // on.
    instanceSlot().reset(new GameData());
    GameConfig::reset();
    LevelConfig::reset();
}

void GameData::usePrefs(engine::Prefs* store) {
    publicMethods::usePrefs(store);
}

void GameData::InitAry(engine::Vec2 screenPixels) {
    installBoards(1);
    leaderboardID = {"com.Pomewick.Orbtangle.leader"};
    UmengId = "";
    ScreenMode = Constant::PORTRAIR;
    GameConfig::Platform = Constant::ANDROID;
    GameConfig::SaveServiceType = Constant::SAVE_HIGHMODE;
    ScreenAlign = Constant::SCREENALIGNLEFT;
    installScreenLimits();
    needloadWeb_Config = false;
    LeaderBoardType = "google";
    ServerHost = Constant::GameServerHost;
    ConfigFilePath = "GameConfig/Larkhollow/";
    ImagesFilePath = "GameConfig/Larkhollow/";
    config_json_name = "levels.txt";
    appId = 53;
    GameBaseData::InitAry(screenPixels);
}

void GameData::installBoards(int count) {
    LeaderNum = count;
    if (LeaderNum <= 1) {
        HighscoreType = {0};
        levelMode_Index = 0;
        scoreMode_Index = 0;
    } else if (LeaderNum == 2) {
        HighscoreType = {0, 1};
        levelMode_Index = 0;
        scoreMode_Index = 1;
    } else {
        HighscoreType.clear();
    }
    // Even a count of 0 gets one entry, which keeps index 0, set for both modes above, inside the
    // vectors.
    const auto boards = static_cast<std::size_t>(LeaderNum > 0 ? LeaderNum : 1);
    HIGHSCORE.assign(boards, 0);
    SubmitHighScore.assign(boards, 0);
    CanSubmitToServer.assign(boards, false);
}

void GameData::installScreenLimits() const {
    using Corvel::Core::Display::ScreenAdaptation;
    if (ScreenMode == Constant::PORTRAIR) {
        ScreenAdaptation::min_width = 480;
        ScreenAdaptation::min_height = 800;
        ScreenAdaptation::min_main_ad_width = 480;
        ScreenAdaptation::min_main_ad_height = 800;
        // Short side over long side in either orientation: 480 to 800 here, 480 to 640 in the
        // other branch.
        ScreenAdaptation::maxRatio = ScreenAdaptation::min_width / ScreenAdaptation::min_height;
        ScreenAdaptation::MainAdShowRatio =
            ScreenAdaptation::min_main_ad_width / ScreenAdaptation::min_main_ad_height;
    } else {
        ScreenAdaptation::min_width = 640;
        ScreenAdaptation::min_height = 480;
        ScreenAdaptation::min_main_ad_width = 800;
        ScreenAdaptation::min_main_ad_height = 480;
        ScreenAdaptation::maxRatio = ScreenAdaptation::min_height / ScreenAdaptation::min_width;
        ScreenAdaptation::MainAdShowRatio =
            ScreenAdaptation::min_main_ad_height / ScreenAdaptation::min_main_ad_width;
    }
}

} // namespace data

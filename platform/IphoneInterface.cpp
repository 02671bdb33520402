#include "platform/IphoneInterface.h"

#include "core/display/Stage.h"
#include "data/GameData.h"
#include "engine/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

#include <algorithm>

using data::GameData;

namespace platform {

namespace {

using Corvel::Core::Display::Stage;

GameData& game() {
    return GameData::getInstance();
}

} // namespace

// Interstitials and banners stay with the base: the stage forwards such requests to the game
// data only on other platforms, and on iOS the game data forwards them back here.

void IphoneInterface::init() {
    if (GameCenterObj || game().LeaderNum <= 0) {
        return;
    }
    Stage* home = stage() ? stage() : Stage::current();
    engine::SceneObject& holder = home ? home->GetObject() : world().create("GameObject");
    holder.setParent(&sceneObject(), false);
    GameCenterObj = &holder.addComponent<GameCenter>();
}

void IphoneInterface::SubmitScoreAuto(int index) {
    // Without the leaderboard component nothing is submitted, so nothing is marked either.
    if (GameCenterObj) {
        markNewBest(index);
    }
}

void IphoneInterface::SaveScoreData(const std::string& data) {
    engine::Log::write(data);
}

void IphoneInterface::SaveStarData(const std::string& data) {
    engine::Log::write(data);
}

void IphoneInterface::ShowMoreGame() {
    Stage::Trace("ShowMoreGame", true);
}

void IphoneInterface::OpenStoreApp(const std::string& appleId) {
    Stage::Trace("OpenStoreApp===" + appleId, true);
}

void IphoneInterface::ShowFeedBack() {
    Stage::Trace("openWebUrl==FeedBackUrl", true);
}

void IphoneInterface::ShowFaceBook() {
    Stage::Trace("openWebUrl==FaceBookUrl", true);
}

} // namespace platform

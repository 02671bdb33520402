/*
 * Connects the stage to the shared GameData singleton and to the native phone bridge. InitData
 * hands the screen size to the data, reads the device id and, on its first run, makes the bridge
 * and registers it in the game data, where CheckServiceData later looks it up. levelFileUpdateDue
 * and levelFileLoaded work as a pair: the second records the version that turns the first false.
 * The advert calls go on to the game data on platforms other than iOS and do nothing there.
 */
#include "platform/StageGameData.h"

#include "core/display/Stage.h"
#include "core/events/EventData.h"
#include "data/Constant.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "data/publicMethods.h"
#include "engine/core/World.h"
#include "engine/io/Device.h"
#include "net/PhoneInterface.h"
#include "platform/AndroidInterface.h"
#include "platform/IphoneInterface.h"

using data::Constant;
using data::GameConfig;
using data::GameData;
using data::publicMethods;
using net::PhoneInterface;

namespace platform {

using Corvel::Core::Display::Stage;
namespace Events = Corvel::Core::Events;

void StageGameData::InitData(Stage& stage) {
    GameData& data = GameData::getInstance();
    data.InitAry(stage.world().screenSize());
    readDeviceId();
    // The flag lives in the game data, not in the stage, so a second stage refreshes the screen
    // size and device id but makes no second bridge.
    if (!data.Init) {
        data.Init = true;
        createBridge(stage);
        data.InitGameData();
    }
}

bool StageGameData::onIphone() {
    return GameConfig::Platform == Constant::IPHONE;
}

void StageGameData::readDeviceId() {
    GameData& data = GameData::getInstance();
    if (!onIphone()) {
        data.Phone_UUID = engine::Device::uniqueId();
    }
    // Comes after the platform read so that the debug id wins everywhere; without debug, iOS keeps
    // whatever Phone_UUID already held.
    if (GameData::IsDebug) {
        data.Phone_UUID = "tern461";
    }
}

PhoneInterface& StageGameData::platformBridge(engine::SceneObject& object) {
    if (bridgeFactory) {
        return bridgeFactory(object, GameConfig::Platform);
    }
    if (onIphone()) {
        return object.addComponent<IphoneInterface>();
    }
    return object.addComponent<AndroidInterface>();
}

void StageGameData::createBridge(Stage& stage) {
    GameData& data = GameData::getInstance();
    PhoneInterface& bridge = platformBridge(stage.GetObject());
    data.setGameInterface(&bridge);
    stage.addChild(&bridge, true);
    bridge.init();
    if (onIphone() || data.LeaderBoardType != "Tern") {
        return;
    }
    // A bridge from the factory need not be an AndroidInterface; the cast then gives null and the
    // id is not passed on.
    if (auto* android = dynamic_cast<AndroidInterface*>(&bridge)) {
        android->SubPhoneUUID(data.Phone_UUID);
    }
}

bool StageGameData::levelFileUpdateDue() const {
    const GameData& data = GameData::getInstance();
    // Local version 0 is due whatever the web version is; otherwise local 3 against web 5 is due,
    // and 5 against 5 is not.
    return data.needloadWeb_Config &&
           (data.local_config_version == 0 || data.local_config_version < data.web_config_version);
}

void StageGameData::levelFileLoaded(std::int32_t success) {
    GameData& data = GameData::getInstance();
    if (success == 1) {
        data.local_config_version = data.web_config_version;
        publicMethods::SaveIntPrefs("local_config_version", data.local_config_version);
    }
}

void StageGameData::CheckServiceData(Stage& stage) {
    GameData& data = GameData::getInstance();
    data.RequestEngineData();
    if (!data.needUpdateOnline) {
        return;
    }
    auto* bridge = dynamic_cast<PhoneInterface*>(data.GameInterface());
    if (!bridge) {
        return;
    }
    // The listener goes on before the request, so a completion that arrives during the call still
    // reaches the stage.
    bridge->addEventListener(
        PhoneInterface::Event_UpdateComplete,
        Events::DataEventHandlerFunction::bind(&stage, &Stage::UpdateTernOnlineComplete));
    bridge->UpdateOnlineConfig();
}

bool StageGameData::advertDue(Events::Event& reply) const {
    const GameData& data = GameData::getInstance();
    const Events::EventData result = Events::EventData::from(reply.data());
    return result.str_data == "success" && data.IAd_Show == 1 && data.IAd_Unit.size() > 10;
}

void StageGameData::LevelSelectHandle(Stage& stage, std::int32_t LevelNum) {
    if (auto* effects = stage.Sound.get()) {
        effects->PlaySound(GameConfig::ButtonClip, 1, 0, 0);
    }
    stage.GoToPage(GameConfig::MAIN_INDEX, Corvel::Core::Utils::paramTable({{"LevelNum", LevelNum}}));
}

void StageGameData::ShowAd() {
    if (!onIphone()) {
        GameData::getInstance().ShowAd();
    }
}

void StageGameData::HideAd() {
    if (!onIphone()) {
        GameData::getInstance().HideAd();
    }
}

void StageGameData::ShowInterstitial() {
    if (!onIphone()) {
        GameData::getInstance().ShowInterstitial();
    }
}

void StageGameData::uploadProgressIfWaiting() {
    GameData& data = GameData::getInstance();
    const auto board = static_cast<std::size_t>(data.levelMode_Index);
    // A negative levelMode_Index turns into a huge unsigned value in the cast above, so this one
    // bound check rejects both ends before the element is read.
    const bool newBestWaiting = board < data.CanSubmitToServer.size() && data.CanSubmitToServer[board];
    if (GameConfig::GEMCHANGE || newBestWaiting) {
        data.SaveDataToServer();
    }
}

} // namespace platform

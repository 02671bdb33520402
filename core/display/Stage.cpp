#include "core/display/Stage.h"

#include "core/display/Graphics.h"
#include "core/events/EventData.h"
#include "core/events/TimerEvent.h"
#include "core/fonts/ImageText.h"
#include "core/utils/Timer.h"
#include "core/window/Tip.h"
#include "data/Constant.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "data/publicMethods.h"
#include "engine/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/io/Device.h"
#include "net/PhoneInterface.h"
#include "pages/PageEffectsManager.h"
#include "pages/PageInterface.h"
#include "platform/AndroidInterface.h"
#include "platform/IphoneInterface.h"
#include "sound/SoundManage.h"
#include "windows/Popup.h"
#include "windows/UpdateView.h"

namespace Corvel::Core::Display {

namespace {

engine::Ref<Stage>& currentStage() {
    static engine::Ref<Stage> stage;
    return stage;
}

// The scene object of a fresh copy of a template, or null when the template is unset.
template <class T> engine::SceneObject* copyOf(const engine::Template<T>& link, engine::World& world) {
    if (!link) {
        return nullptr;
    }
    return &link.instantiate(world).sceneObject();
}

constexpr float StartupContactDelay = 0.3f;

} // namespace

Stage::Stage() {
    setStage(this);
    currentStage() = this;
}

Stage::~Stage() = default;

Stage* Stage::current() {
    return currentStage().get();
}

// --- start-up ------------------------------------------------------------------------------

void Stage::Init() {
    GameData& data = GameData::getInstance();
    data.InitAry(world().screenSize());
    readDeviceId();
    if (!data.Init) {
        data.Init = true;
        createBridge();
        data.InitGameData();
    }
    attachFlowAds();
    pageManager = std::make_unique<pages::PageEffectsManager>(*this);
    startDelayTimer();
    if (levelFileUpdateDue()) {
        ShowloadConfigView();
    }
}

bool Stage::onIphone() {
    return GameConfig::Platform == Constant::IPHONE;
}

void Stage::readDeviceId() {
    GameData& data = GameData::getInstance();
    if (!onIphone()) {
        data.Phone_UUID = engine::Device::uniqueId();
    }
    if (GameData::IsDebug) {
        data.Phone_UUID = "tern461";
    }
}

PhoneInterface& Stage::platformBridge(engine::SceneObject& object) {
    if (bridgeFactory) {
        return bridgeFactory(object, GameConfig::Platform);
    }
    if (onIphone()) {
        return object.addComponent<IphoneInterface>();
    }
    return object.addComponent<AndroidInterface>();
}

void Stage::createBridge() {
    GameData& data = GameData::getInstance();
    PhoneInterface& bridge = platformBridge(GetObject());
    data.setGameInterface(&bridge);
    addChild(&bridge, true);
    bridge.init();
    if (onIphone() || data.LeaderBoardType != "Tern") {
        return;
    }
    if (auto* android = dynamic_cast<AndroidInterface*>(&bridge)) {
        android->SubPhoneUUID(data.Phone_UUID);
    }
}

void Stage::attachFlowAds() {
    engine::SceneObject* object = world().find("FlowAds");
    DisplayObject* widget = object ? object->getComponent<DisplayObject>() : nullptr;
    if (!widget) {
        engine::Log::write("stage: the scene has no FlowAds object");
        return;
    }
    _flowAds = widget;
    addChild(widget, true);
    widget->call("Init", {});
}

void Stage::startDelayTimer() {
    auto& timer = GetObject().addComponent<Utils::Timer>();
    DelayTimer = &timer;
    addChild(&timer, true);
    timer.init(Utils::Timer::TIMER_LOOP_TIMES, StartupContactDelay, 1);
    timer.addEventListener(Events::TimerEvent::TIMER_COMPLETE,
                           Events::EventHandlerFunction::bind(this, &Stage::CheckServiceData));
    timer.start();
}

bool Stage::levelFileUpdateDue() const {
    const GameData& data = GameData::getInstance();
    return data.needloadWeb_Config &&
           (data.local_config_version == 0 || data.local_config_version < data.web_config_version);
}

void Stage::ShowloadConfigView() {
    if (!updateView_link) {
        engine::Log::write("stage: no update view template");
        return;
    }
    windows::UpdateView& view = updateView_link.instantiate(world());
    updateView_object = &view;
    addChild(&view, false);
    view.init();
}

void Stage::loadConfigCompleted(std::int32_t success) {
    GameData& data = GameData::getInstance();
    if (success == 1) {
        data.local_config_version = data.web_config_version;
        publicMethods::SaveIntPrefs("local_config_version", data.local_config_version);
    }
    if (auto* view = updateView_object.get()) {
        view->Dispose();
    }
    updateView_object = nullptr;
}

void Stage::CheckServiceData() {
    if (auto* timer = DelayTimer.get()) {
        timer->Dispose();
    }
    DelayTimer = nullptr;
    GameData& data = GameData::getInstance();
    data.RequestEngineData();
    if (!data.needUpdateOnline) {
        return;
    }
    auto* bridge = dynamic_cast<PhoneInterface*>(data.GameInterface());
    if (!bridge) {
        return;
    }
    bridge->addEventListener(PhoneInterface::Event_UpdateComplete,
                             Events::DataEventHandlerFunction::bind(this, &Stage::UpdateTernOnlineComplete));
    bridge->UpdateOnlineConfig();
}

void Stage::UpdateTernOnlineComplete(Events::Event& C_data) {
    const GameData& data = GameData::getInstance();
    const Events::EventData reply = Events::EventData::from(C_data.data());
    if (reply.str_data != "success" || data.IAd_Show != 1 || data.IAd_Unit.size() <= 10) {
        return;
    }
    if (auto* timer = UpdateEventTimer.get()) {
        timer->Dispose();
    }
    UpdateEventTimer = nullptr;
    CreateAd();
}

// --- templates -----------------------------------------------------------------------------

engine::SceneObject& Stage::GetObject() {
    if (emptyObject_link) {
        return emptyObject_link.instantiate(world());
    }
    return world().create("GameObject");
}

engine::SceneObject* Stage::GetInstantiateObject(std::string_view Type) {
    if (Type == "Object") {
        return &GetObject();
    }
    if (Type == "Font") {
        return copyOf(ImageText_link, world());
    }
    if (Type == "Tip") {
        return copyOf(Tip_link, world());
    }
    if (Type == "PopAd") {
        return copyOf(PopAd_link, world());
    }
    if (Type == "Graphics") {
        return copyOf(Graphics_link, world());
    }
    return nullptr;
}

const engine::Template<PageInterface>* Stage::getPageTemplate(int ID) const {
    if (ID < 0 || ID >= static_cast<int>(Pages.size()) || !Pages[static_cast<std::size_t>(ID)]) {
        return nullptr;
    }
    return &Pages[static_cast<std::size_t>(ID)];
}

// --- pages ---------------------------------------------------------------------------------

void Stage::GoToPage(std::int32_t Page_id, const Utils::ParamTable& Para) {
    if (pageManager) {
        pageManager->GoToPage(Page_id, Para);
    }
}

void Stage::BackToPage(std::int32_t Page_id, const Utils::ParamTable& Para) {
    if (pageManager) {
        pageManager->BackToPage(Page_id, Para);
    }
}

void Stage::ChangeSceneComplete(const Utils::ParamTable& Para) {
    if (pageManager) {
        pageManager->ChangeSceneComplete(Para);
    }
}

void Stage::LevelSelectHandle(std::int32_t LevelNum) {
    if (auto* effects = Sound.get()) {
        effects->PlaySound(GameConfig::ButtonClip, 1, 0, 0);
    }
    GoToPage(GameConfig::MAIN_INDEX, Utils::paramTable({{"LevelNum", LevelNum}}));
}

// --- adverts -------------------------------------------------------------------------------

void Stage::ShowAd() {
    if (!onIphone()) {
        GameData::getInstance().ShowAd();
    }
}

void Stage::HideAd() {
    if (!onIphone()) {
        GameData::getInstance().HideAd();
    }
}

void Stage::ShowInterstitial() {
    if (!onIphone()) {
        GameData::getInstance().ShowInterstitial();
    }
}

// --- the rest ------------------------------------------------------------------------------

void Stage::Trace(std::string_view msg, bool debugPrint) {
    if (GameData::IsDebug == debugPrint) {
        engine::Log::write(msg);
    }
}

void Stage::Dispose() {
    if (deleted()) {
        return;
    }
    clearEvents();
    DisplayObjectContainer::Dispose();
}

bool Stage::call(std::string_view name, const engine::Value& arg) {
    if (name == "ChangeSceneComplete") {
        ChangeSceneComplete(arg);
        return true;
    }
    if (name == "loadConfigCompleted") {
        loadConfigCompleted(arg.asInt());
        return true;
    }
    return DisplayObjectContainer::call(name, arg);
}

void Stage::onApplicationFocus(bool focused) {
    if (!focused) {
        uploadProgressIfWaiting();
    }
}

void Stage::onApplicationQuit() {
    uploadProgressIfWaiting();
}

void Stage::uploadProgressIfWaiting() {
    GameData& data = GameData::getInstance();
    const auto board = static_cast<std::size_t>(data.levelMode_Index);
    const bool newBestWaiting = board < data.CanSubmitToServer.size() && data.CanSubmitToServer[board];
    if (GameConfig::GEMCHANGE || newBestWaiting) {
        data.SaveDataToServer();
    }
}

} // namespace Corvel::Core::Display

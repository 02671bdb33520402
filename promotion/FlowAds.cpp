/*
 * Runs a small promotional widget through its states: hidden, loading, ready and retired. On start
 * it hides itself and, if CanShow agrees, loads the icon named in the game data; the completion
 * handler fills in icon and text and sets loadAds. Nothing appears at that point: the next
 * ShowFlowAds call places and reveals the widget. Two members carry the state, Http (a load was
 * started) and loadAds (ready to show), while a saved preference for each app id remembers
 * retirement across runs. Other code can drive the widget by method name through call.
 */
#include "promotion/FlowAds.h"

#include "core/display/DisplayObjectContainer.h"
#include "core/display/SimpleButton.h"
#include "core/display/Stage.h"
#include "core/display/anim/AnimScale.h"
#include "core/events/MouseEvent.h"
#include "core/fonts/MoveImageTxt.h"
#include "core/utils/ParamTable.h"
#include "data/Constant.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "data/publicMethods.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "net/PhoneInterface.h"
#include "net/UHttp.h"
#include "sound/SoundManage.h"

#include <string>

using data::Constant;
using data::GameConfig;
using data::GameData;
using data::publicMethods;
using net::PhoneInterface;
using net::UHttp;

namespace promotion {

using Corvel::Core::Events::EventHandlerFunction;
using Corvel::Core::Events::MouseEvent;
using Corvel::Core::Utils::paramTable;

namespace {

// Flash pixels per engine unit of the design.
constexpr float PixelsPerUnit = 100;
constexpr std::string_view WidgetLayer = "FlowAd";

// Saved as 1 once the player opened the app from the widget: it is never promoted again.
std::string retiredKey(const std::string& appId) {
    // The id is part of the key, so retiring one app leaves a later one free to show: id "123" is
    // stored under "123_flowtui".
    return appId + "_flowtui";
}

PhoneInterface* bridge() {
    return dynamic_cast<PhoneInterface*>(GameData::getInstance().GameInterface());
}

} // namespace

void FlowAds::onStart() {
    DisplayObject::onStart();
    if (auto* holder = appInfo.get()) {
        // The mask is measured in engine units: 120 by 25 Flash pixels become 1.2 by 0.25.
        holder->mask().size = {TextShowWidth / PixelsPerUnit, TextShowHeight / PixelsPerUnit};
    }
    ShowApp(false);
    CheckImage();
}

bool FlowAds::CanShow() const {
    const GameData& data = GameData::getInstance();
    // An app with no saved preference reads as 0 and so counts as not retired.
    return !data.flowtujian_icon.empty() && !data.flowtui_appleId.empty() &&
           publicMethods::ReadIntPrefs(retiredKey(data.flowtui_appleId), 0) != 1 && data.NetAvailable != 0;
}

void FlowAds::CheckImage() {
    if (!CanShow()) {
        return;
    }
    // The widget starts before the stage has taken it in, so its loader object is its own child.
    auto& loader = world().create("Http", &sceneObject()).addComponent<UHttp>();
    // Must be set before Read: showIcon takes the texture through Http, and ShowFlowAds treats a
    // set Http as a load already started.
    Http = &loader;
    // Both listeners are attached before Read, so a load that finishes at once is not missed.
    loader.addEventListener(UHttp::EVENT_HTTP_LOCDCOMPLTE,
                            EventHandlerFunction::bind(this, &FlowAds::loadCompletedHandle));
    loader.addEventListener(UHttp::EVENT_HTTP_ERROR,
                            EventHandlerFunction::bind(this, &FlowAds::loadErrorHandle));
    // The loader refuses names that would leave its cache folder, so a server-given name is safe.
    loader.Read(GameData::getInstance().flowtujian_icon + ".png", UHttp::image, true, false,
                Constant::ImageServiceHost + Constant::image_Path);
}

void FlowAds::loadCompletedHandle() {
    showIcon();
    if (auto* icon = ImageAnim.get()) {
        icon->Init(paramTable({{"isLoop", true}, {"ScaleBig", 0.08f}, {"ScaleSmall", 0.12f}}));
    }
    buildAppInfoText();
    // Set last, once icon and text are in place, because ShowFlowAds and HideFlowAds act on the
    // widget only when this is true.
    loadAds = true;
}

// A failed load keeps its loader, so the widget neither shows nor tries again in this process.
void FlowAds::loadErrorHandle() {}

void FlowAds::showIcon() {
    auto* icon = ImageAnim.get();
    auto* loader = Http.get();
    auto* renderer = icon ? icon->sceneObject().getComponent<engine::SpriteRenderer>() : nullptr;
    if (!renderer || !loader) {
        return;
    }
    renderer->sortingLayerName = std::string(WidgetLayer);
    renderer->mainMaterial().mainTexture = loader->GetTexture();
}

// Adds a new text without looking for an earlier one, so a caller that rebuilds has to remove the
// old text first, as UpdateFlowInfo does.
void FlowAds::buildAppInfoText() {
    const std::string& info = GameData::getInstance().flowAppInfo;
    auto* holder = appInfo.get();
    if (info.empty() || !holder || !Fonts_link) {
        return;
    }
    auto& text = Fonts_link.instantiate(world());
    // Being a child of the masked holder is what clips the line to the text window.
    holder->addChild(&text, true);
    text.Init("font1", info,
              paramTable({{"fontWidth", 17.0f},
                          {"sortLayer", std::string(WidgetLayer)},
                          {"sortId", 1},
                          {"scale", 0.7f},
                          {"textshowwidth", TextShowWidth}}));
    appInfoText = &text;
}

void FlowAds::UpdateFlowInfo() {
    auto* holder = appInfo.get();
    if (auto* shown = appInfoText.get(); shown && holder) {
        holder->removeChild(shown, true);
    }
    // Cleared before the rebuild, which returns early when flowAppInfo is empty; the reference
    // then stays null instead of pointing at the removed text.
    appInfoText = nullptr;
    buildAppInfoText();
}

void FlowAds::ShowFlowAds(float xx, float yy) {
    if (loadAds) {
        if (GameData::getInstance().NetAvailable != 0) {
            SetFlashPostion(xx, yy);
            ShowApp(true);
        }
        return;
    }
    // While a load is running, or after one has failed, Http is set and the call does nothing. The
    // same holds after a press, which clears loadAds but keeps the loader, so the widget stays
    // away for the rest of the process.
    if (!Http) {
        CheckImage();
    }
}

void FlowAds::HideFlowAds() {
    if (loadAds) {
        ShowApp(false);
    }
}

// Switches only what is visible and pressable; loadAds is left alone, so a hidden widget can be
// shown again without a new load.
void FlowAds::ShowApp(bool Show) {
    if (auto* holder = appInfo.get()) {
        holder->setVisible(Show);
    }
    auto* icon = ImageAnim.get();
    if (Show) {
        armButton(true);
        if (icon) {
            icon->RunAnim(false);
            icon->setVisible(true);
        }
        return;
    }
    if (icon) {
        icon->StopAnim();
        icon->setVisible(false);
    }
    armButton(false);
}

void FlowAds::armButton(bool armed) {
    auto* button = Btn.get();
    if (!button) {
        return;
    }
    const auto handler = EventHandlerFunction::bind(this, &FlowAds::PressFlowAdsHandle);
    // Showing twice in a row (a page, then a window over it) keeps a single listener.
    button->removeEventListener(MouseEvent::MOUSE_UP, handler);
    if (armed) {
        button->setVisible(true);
        button->addEventListener(MouseEvent::MOUSE_UP, handler);
    } else {
        button->setVisible(false);
    }
}

void FlowAds::PressFlowAdsHandle() {
    auto* stageNow = stage();
    if (auto* effects = stageNow ? stageNow->Sound.get() : nullptr) {
        effects->PlaySound(GameConfig::ButtonClip, 1, 0, 0);
    }
    // A copy, so the store page, the saved key and the statistics all use the same id even if the
    // game data changes during these calls.
    const std::string appId = GameData::getInstance().flowtui_appleId;
    PhoneInterface* host = bridge();
    if (host) {
        host->OpenStoreApp(appId);
    }
    if (loadAds) {
        ShowApp(false);
    }
    loadAds = false;
    publicMethods::SaveIntPrefs(retiredKey(appId), 1);
    if (host) {
        host->SubmitTuiStatistics(appId, Constant::FlowTuiType);
    }
}

bool FlowAds::call(std::string_view name, const engine::Value& arg) {
    if (name == "Init") {
        Init();
        return true;
    }
    if (name == "ShowFlowAds") {
        auto at = arg.list();
        if (at && at->size() >= 2) {
            ShowFlowAds((*at)[0].asFloat(), (*at)[1].asFloat());
        }
        // A list with fewer than two values is ignored but still reported as handled, so the name
        // does not go on to the base class.
        return true;
    }
    if (name == "HideFlowAds") {
        HideFlowAds();
        return true;
    }
    if (name == "ShowApp") {
        ShowApp(arg.asBool());
        return true;
    }
    return DisplayObject::call(name, arg);
}

} // namespace promotion

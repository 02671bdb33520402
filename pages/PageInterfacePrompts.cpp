// The rating prompt, its thank-you note and the recommended-app prompt of every page.
#include "core/display/Stage.h"
#include "core/events/EventHandlerFunction.h"
#include "data/Constant.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "data/publicMethods.h"
#include "engine/Log.h"
#include "engine/core/SceneObject.h"
#include "net/PhoneInterface.h"
#include "net/UHttp.h"
#include "pages/PageInterface.h"
#include "windows/Popup.h"

#include <string>
#include <vector>

using data::Constant;
using data::GameConfig;
using data::GameData;
using data::publicMethods;
using net::PhoneInterface;
using net::UHttp;

using Corvel::Core::Events::EventHandlerFunction;
using windows::poppara;

namespace {

// Row kinds of a popup.
constexpr std::int32_t TitleRow = 0;
constexpr std::int32_t MessageRow = 1;
constexpr std::int32_t CentreButtonRow = 2;
constexpr std::int32_t BottomButtonRow = 3;
constexpr std::int32_t ImageRow = 4;

// An unforced prompt shows tuijian_Rate times in 10.
bool passesDraw() {
    return publicMethods::getRandom(0, 10) < GameData::getInstance().tuijian_Rate;
}

// Asking takes the slot: the time stamp is saved whenever the answer is yes. A stamp later than
// now (the coarse clock restarts every year) does not block the prompt.
bool takeSlot(std::string_view key, std::int32_t interval) {
    if (GameData::getInstance().NetAvailable == 0) {
        return false;
    }
    if (!publicMethods::intervalPassed(publicMethods::ReadIntPrefs(key, 0), interval)) {
        return false;
    }
    publicMethods::SaveIntPrefs(key, publicMethods::GetTimes());
    return true;
}

// Saved as 1 once the player opened the recommended app: it is never recommended again.
std::string viewedKey(const std::string& appId) {
    return appId + "_tui";
}

PhoneInterface* bridge() {
    return dynamic_cast<PhoneInterface*>(GameData::getInstance().GameInterface());
}

void markRated() {
    GameData::getInstance().Rated = 1;
    publicMethods::SaveIntPrefs("Rated", 1);
}

} // namespace

// --- the rating prompt -----------------------------------------------------------------------

bool PageInterface::EnablePopRate() {
    return takeSlot("LastPopRateTimes", Constant::PopRateTime);
}

void PageInterface::ShowPopUpRate(bool Show) {
    if (GameConfig::Platform != Constant::IPHONE || PopupObj) {
        return;
    }
    if (!Show && !passesDraw()) {
        return;
    }
    const GameData& data = GameData::getInstance();
    if (data.RateAppId.empty() || data.Rated == 1 || !EnablePopRate()) {
        return;
    }
    openPrompt({{TitleRow, 0, "", ""},
                {MessageRow, 0, "", ""},
                {CentreButtonRow, 0, "like", ""},
                {CentreButtonRow, 1, "nolike", ""},
                {BottomButtonRow, 2, "close", ""}});
}

void PageInterface::ShowThanksPop() {
    if (PopupObj) {
        return;
    }
    openPrompt({{TitleRow, 0, "", ""}, {MessageRow, 1, "", ""}, {BottomButtonRow, 2, "close", ""}});
}

void PageInterface::PopUpCloseHandle(const std::string& ButtonName) {
    if (auto* popup = PopupObj.get()) {
        popup->Dispose();
    }
    PopupObj = nullptr;
    if (ButtonName == "like") {
        markRated();
        if (auto* host = bridge()) {
            host->OpenRatePage();
        }
    } else if (ButtonName == "nolike") {
        markRated();
        ShowThanksPop();
    } else if (ButtonName == "view") {
        viewTuijianApp();
    }
}

void PageInterface::openPrompt(const std::vector<poppara>& rows) {
    auto* stageNow = stage();
    engine::SceneObject* copy = stageNow ? stageNow->GetInstantiateObject("PopAd") : nullptr;
    auto* popup = copy ? copy->getComponent<windows::Popup>() : nullptr;
    if (!popup) {
        engine::Log::write("page: the scene has no PopAd template");
        return;
    }
    PopupObj = popup;
    addChild(popup, true);
    popup->Init(rows);
}

bool PageInterface::callPrompt(std::string_view name, const engine::Value& arg) {
    if (name == "PopUpCloseHandle") {
        PopUpCloseHandle(arg.asString());
        return true;
    }
    return false;
}

// --- the recommended app ---------------------------------------------------------------------

bool PageInterface::enableTuijian() {
    const GameData& data = GameData::getInstance();
    if (data.tujian_icon.empty() || data.tujian_appId.empty()) {
        return false;
    }
    return publicMethods::ReadIntPrefs(viewedKey(data.tujian_appId), 0) != 1;
}

bool PageInterface::EnablePopTui() {
    return takeSlot("LastPopTuiTimes", Constant::PopTuiTime);
}

void PageInterface::showTuijianApp(bool Show) {
    if (!enableTuijian()) {
        return;
    }
    const GameData& data = GameData::getInstance();
    // The prompt shows the icon, so it waits until the icon is in the cache.
    if (!UHttp::CheckLocalFile(data.tujian_icon + ".png")) {
        DownLoadTuijianIcon(data.tujian_icon);
        return;
    }
    if (GameData::IsDebug) {
        engine::Log::write("showTuijianApp============" + data.RateAppId +
                           "====" + std::to_string(data.Rated) + "===" + std::to_string(data.tuijian_Rate));
    }
    if (PopupObj) {
        return;
    }
    if (!Show && !passesDraw()) {
        return;
    }
    if (!EnablePopTui()) {
        return;
    }
    openPrompt({{TitleRow, 2, "", ""},
                {ImageRow, 0, "", ""},
                {CentreButtonRow, 3, "view", ""},
                {BottomButtonRow, 2, "close", ""}});
}

void PageInterface::viewTuijianApp() {
    const std::string appId = GameData::getInstance().tujian_appId;
    publicMethods::SaveIntPrefs(viewedKey(appId), 1);
    if (auto* host = bridge()) {
        host->OpenStoreApp(appId);
        host->SubmitStatistics(appId, Constant::WinsTuiType);
    }
}

void PageInterface::DownLoadTuijianIcon(const std::string& IconName) {
    auto* stageNow = stage();
    if (DownLoadHttp || !stageNow) {
        return;
    }
    engine::SceneObject& object = stageNow->GetObject();
    object.setParent(&sceneObject(), false);
    auto& loader = object.addComponent<UHttp>();
    DownLoadHttp = &loader;
    loader.addEventListener(UHttp::EVENT_HTTP_LOCDCOMPLTE,
                            EventHandlerFunction::bind(this, &PageInterface::DownLoadCompletedHandle));
    loader.addEventListener(UHttp::EVENT_HTTP_ERROR,
                            EventHandlerFunction::bind(this, &PageInterface::DownloadErrorHandle));
    // The loader refuses names that would leave its cache folder, so a server-given name is safe.
    loader.Read(IconName + ".png", UHttp::image, true, false,
                Constant::ImageServiceHost + Constant::image_Path);
}

// The loader has cached the icon; the prompt itself waits for a later page show.
void PageInterface::DownLoadCompletedHandle() {
    releaseDownload();
}

// Tried again on a later page show.
void PageInterface::DownloadErrorHandle() {
    releaseDownload();
}

void PageInterface::releaseDownload() {
    if (auto* loader = DownLoadHttp.get()) {
        loader->Dispose();
    }
    DownLoadHttp = nullptr;
}

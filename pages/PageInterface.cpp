/*
 * Carries a page through its life: it becomes its own root, is registered as the current page when
 * shown, and is withdrawn on disposal. Messages enter by name through call(), which tries the
 * prompts, then the page hooks, then the base class. The sound switches live in GameData and are
 * pushed from there to the stage's managers. The sound, tip, feedback and ad helpers do nothing
 * when the stage or host bridge they need is absent.
 */
#include "pages/PageInterface.h"

#include "core/display/ScreenAdaptation.h"
#include "core/display/Stage.h"
#include "core/fonts/ImageText.h"
#include "data/Constant.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "data/publicMethods.h"
#include "engine/Log.h"
#include "engine/core/SceneObject.h"
#include "net/PhoneInterface.h"
#include "sound/MusicManage.h"
#include "sound/SoundManage.h"
#include "windows/Tip.h"
#include "windows/WindowsBase.h"

using data::Constant;
using data::GameConfig;
using data::GameData;
using data::publicMethods;
using net::PhoneInterface;

using Corvel::Core::Display::DisplayObjectContainer;
using Corvel::Core::Display::ScreenAdaptation;
using Corvel::Core::Fonts::ImageText;
using Corvel::Core::Utils::ParamTable;

namespace {

// Used whole when ShowTip gets no table. A caller's table replaces it without merging, so keys
// left out there are not filled in from here.
ParamTable defaultTipLayout() {
    return Corvel::Core::Utils::paramTable({{"offY", -15.0f},
                                            {"fontWidth", 24.0f},
                                            {"sortLayer", "win"},
                                            {"sortId", 21},
                                            {"scale", 0.9f},
                                            {"rowWidth", 1000.0f},
                                            {"align", ImageText::alignCenter}});
}

// Works for both the music and the sound manager, which need only share UnMute and Mute; a null
// manager is skipped.
template <class Manager> void applySwitch(Manager* manager, bool on) {
    if (!manager) {
        return;
    }
    if (on) {
        manager->UnMute();
    } else {
        manager->Mute();
    }
}

} // namespace

void PageInterface::OnInit(std::int32_t pageIndex) {
    SetRoot(this);
    PAGE_INDEX = pageIndex;
}

void PageInterface::OnShow(const ParamTable& /*Para*/) {
    ScreenAdaptation::curPage = this;
}

void PageInterface::Dispose() {
    // Once the page is deleted, a repeated call must not clear curPage, which may already point to
    // a newer page.
    if (deleted()) {
        return;
    }
    ScreenAdaptation::canDraw = false;
    // Cleared before the base tears the page down, so the adaptation keeps no pointer to it.
    ScreenAdaptation::curPage = nullptr;
    AdapteInterface::Dispose();
}

bool PageInterface::call(std::string_view name, const engine::Value& arg) {
    if (callPrompt(name, arg)) {
        return true;
    }
    if (name == "OnInit") {
        OnInit(arg.asInt());
        return true;
    }
    if (name == "OnShow") {
        OnShow(arg);
        return true;
    }
    if (name == "GLdraw") {
        GLdraw();
        return true;
    }
    return AdapteInterface::call(name, arg);
}

void PageInterface::MusicSelectHandle() {
    if (auto* stageNow = stage()) {
        applySwitch(stageNow->Music.get(), GameData::getInstance().music);
    }
}

void PageInterface::SoundSelectHandle() {
    if (auto* stageNow = stage()) {
        applySwitch(stageNow->Sound.get(), GameData::getInstance().sound);
    }
}

void PageInterface::flipSoundSwitch() {
    GameData& data = GameData::getInstance();
    data.sound = !data.sound;
    // Music copies the new sound value instead of being flipped itself, which brings unequal
    // switches back together: sound on with music off becomes both off. The handlers below only
    // read these flags, so both are set first.
    data.music = data.sound;
    SoundSelectHandle();
    MusicSelectHandle();
}

void PageInterface::playButtonSound() const {
    auto* stageNow = stage();
    if (auto* effects = stageNow ? stageNow->Sound.get() : nullptr) {
        effects->PlaySound(GameConfig::ButtonClip, 1, 0, 0);
    }
}

void PageInterface::FeedBackHandle() {
    playButtonSound();
    // The cast gives null when there is no interface or it is not a PhoneInterface; the button
    // then only clicks.
    if (auto* bridge = dynamic_cast<PhoneInterface*>(GameData::getInstance().GameInterface())) {
        bridge->ShowFeedBack();
    }
}

void PageInterface::FaceBookHandle() {
    playButtonSound();
    if (auto* bridge = dynamic_cast<PhoneInterface*>(GameData::getInstance().GameInterface())) {
        bridge->ShowFaceBook();
    }
}

DisplayObjectContainer& PageInterface::tipContainer() {
    if (auto* existing = TipContainer.get()) {
        return *existing;
    }
    // The stage is used without a test here, so a caller must check it first, as ShowTip does.
    engine::SceneObject& object = stage()->GetObject();
    auto& holder = object.addComponent<DisplayObjectContainer>();
    addChild(&holder, true);
    // addChild numbers the object; the holder keeps the name it is known by.
    object.setName("TipContainer");
    TipContainer = &holder;
    return holder;
}

void PageInterface::ShowTip(const std::string& fontName, const std::string& text,
                            const ParamTable& fontPara) {
    auto* stageNow = stage();
    if (!stageNow) {
        return;
    }
    DisplayObjectContainer& holder = tipContainer();
    // An open tip window refuses the new tip; nothing is queued. The holder already exists by then
    // and stays for the next call.
    if (windows::WindowsBase::ContainWindow(windows::WindowsBase::TipWindow_Id)) {
        engine::Log::write("error=ShowTip===");
        return;
    }
    engine::SceneObject* copy = stageNow->GetInstantiateObject("Tip");
    auto* tip = copy ? copy->getComponent<Corvel::Core::Window::Tip>() : nullptr;
    if (!tip) {
        engine::Log::write("error=ShowTip===");
        return;
    }
    holder.addChild(tip, true);
    if (GameData::getInstance().ScreenMode == Constant::LANDSCAPE) {
        // An absolute position, so repeated tips do not push the holder further.
        holder.setY(-100);
    }
    tip->Init(fontName, text, fontPara.isTable() ? fontPara : defaultTipLayout());
}

void PageInterface::offerPrompt() {
    // Draws 4 to 9 pick the recommendation, 0 to 3 the rating. Passing false leaves each prompt
    // its own draw and limits, so an offer may show nothing.
    if (publicMethods::getRandom(0, 10) > 3) {
        showTuijianApp(false);
    } else {
        ShowPopUpRate(false);
    }
}

void PageInterface::showFlowAds(float x, float y) const {
    auto* stageNow = stage();
    if (auto* widget = stageNow ? stageNow->FlowAdsObject() : nullptr) {
        // call() takes a single argument, so both coordinates travel in one list, x first.
        widget->call("ShowFlowAds", engine::Value(engine::List{x, y}));
    }
}

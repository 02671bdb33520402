#pragma once
#include "core/display/DisplayObjectContainer.h"
#include "core/events/Event.h"
#include "core/utils/ParamTable.h"
#include "engine/core/Template.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class SceneObject;
}
class PageInterface;
class PhoneInterface;
namespace pages {
class PageEffectsManager;
}
namespace windows {
class Popup;
class UpdateView;
} // namespace windows
class MusicManage;
class SoundManage;
namespace Corvel::Core::Fonts {
class ImageText;
}
namespace Corvel::Core::Window {
class Tip;
}
namespace Corvel::Core::Utils {
class Timer;
}

namespace Corvel::Core::Display {

class Graphics;

// The root of the display tree, the factory of scene objects made from the scene's templates,
// the owner of the page manager and the entry point of the program (Init, run by GameStage).
class Stage : public DisplayObjectContainer {
  public:
    Stage();
    ~Stage() override;

    // The stage created last, while it exists.
    static Stage* current();

    // --- set in the scene ------------------------------------------------------------------
    engine::Template<windows::UpdateView> updateView_link;
    engine::Template<engine::SceneObject> emptyObject_link;
    engine::Template<Fonts::ImageText> ImageText_link;
    engine::Template<Window::Tip> Tip_link;
    engine::Template<windows::Popup> PopAd_link;
    engine::Template<Graphics> Graphics_link;
    // The template of page number n is at index n - 1; numbers without a page stay unset.
    std::vector<engine::Template<PageInterface>> Pages;
    engine::Ref<MusicManage> Music;
    engine::Ref<SoundManage> Sound;

    // Makes the native bridge on a fresh scene object for a platform code. Unset (the game), the
    // stage makes an IphoneInterface on iOS and an AndroidInterface otherwise; tests put their
    // own bridge here.
    using BridgeFactory = std::function<PhoneInterface&(engine::SceneObject& object, std::int32_t platform)>;
    static inline BridgeFactory bridgeFactory;

    // --- filled at run time ----------------------------------------------------------------
    std::unique_ptr<pages::PageEffectsManager> pageManager;
    // The scene's cross-promotion widget (the object named "FlowAds"); reached by name.
    DisplayObject* FlowAdsObject() const { return _flowAds.get(); }
    engine::Ref<Utils::Timer> DelayTimer;
    // Reserved; nothing creates it.
    engine::Ref<Utils::Timer> UpdateEventTimer;
    engine::Ref<windows::UpdateView> updateView_object;

    // --- start-up ----------------------------------------------------------------------------
    // Game data, device id, the bridge and the saved data (once per process), the widget, the
    // page manager with the menu, the 0.3 s server-contact delay and, when due, the update view.
    void Init();
    void CheckServiceData();
    void UpdateTernOnlineComplete(Events::Event& C_data);
    void ShowloadConfigView();
    void loadConfigCompleted(std::int32_t success);
    // The level-file download is switched on and the server announces a newer file.
    bool levelFileUpdateDue() const;

    // --- the scene's templates ---------------------------------------------------------------
    // A fresh empty scene object, not yet in the display tree.
    engine::SceneObject& GetObject();
    // A fresh copy of the template named "Object", "Font", "Tip", "PopAd" or "Graphics"; null
    // for any other name (or an unset template). The caller adds it to a container.
    engine::SceneObject* GetInstantiateObject(std::string_view Type);
    // Pages[ID]; null outside the list or for a number without a page.
    const engine::Template<PageInterface>* getPageTemplate(int ID) const;

    // --- pages (ignored until the page manager exists) ---------------------------------------
    void GoToPage(std::int32_t Page_id, const Utils::ParamTable& Para = {});
    void BackToPage(std::int32_t Page_id, const Utils::ParamTable& Para = {});
    // Completion of a page slide; the slide's tween calls it by this name.
    void ChangeSceneComplete(const Utils::ParamTable& Para);
    void LevelSelectHandle(std::int32_t LevelNum);

    // --- adverts -------------------------------------------------------------------------------
    void ShowAd();
    void HideAd();
    void ShowInterstitial();
    // An empty hook: nothing creates an advert view.
    void CreateAd() {}

    // Writes `msg` only when the build's debug switch equals `debugPrint`.
    static void Trace(std::string_view msg, bool debugPrint);

    void Dispose() override;
    // Answers "ChangeSceneComplete" (with the page parameters) and "loadConfigCompleted".
    bool call(std::string_view name, const engine::Value& arg) override;
    void onApplicationFocus(bool focused) override;
    void onApplicationQuit() override;

  private:
    void readDeviceId();
    static PhoneInterface& platformBridge(engine::SceneObject& object);
    void createBridge();
    void attachFlowAds();
    void startDelayTimer();
    void uploadProgressIfWaiting();
    static bool onIphone();

    engine::Ref<DisplayObject> _flowAds;
};

} // namespace Corvel::Core::Display

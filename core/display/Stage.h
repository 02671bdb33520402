#pragma once
#include "core/display/DisplayObjectContainer.h"
#include "core/display/StageServices.h"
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
namespace Corvel::Core::Fonts {
class ImageText;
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
    bool isStage() const override { return true; }

    // The stage created last, while it exists.
    static Stage* current();

    // --- set in the scene ------------------------------------------------------------------
    // The update view's template; its copy is started by the name "init".
    engine::Template<DisplayObject> updateView_link;
    engine::Template<engine::SceneObject> emptyObject_link;
    engine::Template<Fonts::ImageText> ImageText_link;
    engine::Template<DisplayObject> Tip_link;
    engine::Template<DisplayObject> PopAd_link;
    engine::Template<Graphics> Graphics_link;
    // The template of page number n is at index n - 1; numbers without a page stay unset.
    std::vector<engine::Template<DisplayObject>> Pages;
    engine::Ref<SoundPlayer> Music;
    engine::Ref<SoundPlayer> Sound;
    // The game's part of start-up, adverts and leaving; without it those steps do nothing.
    std::unique_ptr<StageGame> game;
    // Builds the page manager during Init; without it the stage has no pages.
    std::function<std::unique_ptr<PageNavigator>(Stage& stage)> makePageManager;

    // --- filled at run time ----------------------------------------------------------------
    std::unique_ptr<PageNavigator> pageManager;
    // The scene's cross-promotion widget (the object named "FlowAds"); reached by name.
    DisplayObject* FlowAdsObject() const { return _flowAds.get(); }
    engine::Ref<Utils::Timer> DelayTimer;
    // Reserved; nothing creates it.
    engine::Ref<Utils::Timer> UpdateEventTimer;
    engine::Ref<DisplayObject> updateView_object;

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
    // A fresh copy of the "Font" template in `holder`, laid out in face `fontName`; null without a
    // holder or a text template. `beforeLayout` runs between the adding and the layout (a scale).
    Fonts::ImageText* addCaption(DisplayObjectContainer* holder, const std::string& fontName,
                                 std::string_view text, const Utils::ParamTable& Para,
                                 const std::function<void(Fonts::ImageText&)>& beforeLayout = {});
    // Pages[ID]; null outside the list or for a number without a page.
    const engine::Template<DisplayObject>* getPageTemplate(int ID) const;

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
    void attachFlowAds();
    void startDelayTimer();
    void uploadProgressIfWaiting();

    engine::Ref<DisplayObject> _flowAds;
};

} // namespace Corvel::Core::Display

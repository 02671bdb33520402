#pragma once
#include "core/display/StageServices.h"
#include "core/utils/ParamTable.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <string_view>

class PageInterface;
namespace Corvel::Core::Display {
class ScreenAdaptation;
class Stage;
} // namespace Corvel::Core::Display

namespace pages {

// Keeps exactly one page on the stage. A change builds the next page from its template (OnInit),
// slides the camera one screen over to it while the old page stays alive, then disposes the old
// page, puts the new one at the origin with the camera back in place, and shows it (OnShow).
class PageEffectsManager : public Corvel::Core::Display::PageNavigator {
  public:
    // Fits the camera to the screen and shows the menu at once.
    explicit PageEffectsManager(Corvel::Core::Display::Stage& stage);
    // The stage's page manager, when it has one.
    static PageEffectsManager* of(const Corvel::Core::Display::Stage& stage);

    // Forward ("Come") and backward ("Back") changes. A request while a slide is running, or
    // for a page number without a template, is dropped: either would lose the page being left.
    void GoToPage(std::int32_t Page_id, const Corvel::Core::Utils::ParamTable& Para = {}) override;
    void BackToPage(std::int32_t Page_id, const Corvel::Core::Utils::ParamTable& Para = {}) override;
    // move true starts a slide, false completes the change at once.
    void ChangeScene(bool move, std::string_view MoveDirect, const Corvel::Core::Utils::ParamTable& Para);
    // End of a slide (the stage's method of the same name forwards here).
    void ChangeSceneComplete(const Corvel::Core::Utils::ParamTable& Para) override;

    PageInterface* CurGameView() const { return curGameView.get(); }
    PageInterface* PreGameView() const { return preGameView.get(); }
    Corvel::Core::Display::ScreenAdaptation* CameraObject() const { return cameraObject.get(); }
    std::int32_t GAME_STATE = 0;
    std::int32_t GAME_BEFORE_STATE = 0;
    bool sliding() const { return slideRunning; }

    // Slide lengths and distances (engine units: the design size of 480 x 800 pixels).
    static constexpr float PortraitSlideTime = 0.5f;
    static constexpr float LandscapeSlideTime = 0.6f;
    static constexpr float PortraitSlideDistance = 4.8f;
    static constexpr float LandscapeSlideDistance = 8.0f;
    static constexpr float CameraDepth = -10.0f;

  private:
    void changePage(std::int32_t Page_id, std::string_view direction,
                    const Corvel::Core::Utils::ParamTable& Para);
    void MoveScene(std::string_view direct, const Corvel::Core::Utils::ParamTable& Para);
    bool buildCurrentPage();
    void slideTo(std::string_view direct, const Corvel::Core::Utils::ParamTable& Para);
    void ChearBeforeScene();
    void InitCurentScene(const Corvel::Core::Utils::ParamTable& Para);
    void snapCameraBack();
    static bool landscape();
    // Page hooks run by name; a failure inside one does not stop the change.
    static void callHook(PageInterface* page, std::string_view hook, const engine::Value& arg = {});

    Corvel::Core::Display::Stage& stage;
    engine::Ref<PageInterface> curGameView;
    engine::Ref<PageInterface> preGameView;
    engine::Ref<Corvel::Core::Display::ScreenAdaptation> cameraObject;
    bool slideRunning = false;
};

} // namespace pages

/*
 * Runs page changes with three pieces of shared state: curGameView, preGameView and slideRunning.
 * GoToPage and BackToPage both enter changePage, which turns the current page into the previous
 * one and has MoveScene build its successor and slide the camera to it. When the tween ends,
 * ChangeSceneComplete calls ChangeScene with move false, which disposes the old page, recentres
 * the new one and the camera, and runs OnShow. With no page to leave on a forward change, or no
 * camera to move, that last step follows directly.
 */
#include "pages/PageEffectsManager.h"

#include "core/display/ScreenAdaptation.h"
#include "core/display/Stage.h"
#include "core/utils/CoordinateSystem.h"
#include "core/utils/ReflectionHolder.h"
#include "data/Constant.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "engine/Log.h"
#include "engine/core/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "pages/PageInterface.h"

#include <exception>
#include <optional>
#include <string>

using data::Constant;
using data::GameConfig;
using data::GameData;

using Corvel::Core::Display::ScreenAdaptation;
using Corvel::Core::Utils::CoordinateSystem;
using Corvel::Core::Utils::ParamTable;

namespace pages {

namespace {

// The main camera is tried first; the search through all live components is the fallback. A null
// result is allowed, and pages then change without a slide.
ScreenAdaptation* findScreenAdaptation(engine::World& world) {
    if (auto* camera = world.mainCamera()) {
        if (auto* adaptation = camera->sceneObject().getComponent<ScreenAdaptation>()) {
            return adaptation;
        }
    }
    for (auto* component : world.liveComponents()) {
        if (auto* adaptation = dynamic_cast<ScreenAdaptation*>(component)) {
            return adaptation;
        }
    }
    return nullptr;
}

// Forward slides go right (down in landscape), backward ones left (up).
std::optional<float> directionSign(std::string_view direct) {
    if (direct == "Come") {
        return 1.0f;
    }
    if (direct == "Back") {
        return -1.0f;
    }
    return std::nullopt;
}

// Anything that is not a table becomes an empty one, so OnShow gets a table after a page change
// even when the caller passed no parameters.
ParamTable orEmpty(const ParamTable& Para) {
    return Para.isTable() ? Para : Corvel::Core::Utils::paramTable();
}

} // namespace

PageEffectsManager* PageEffectsManager::of(const Corvel::Core::Display::Stage& stage) {
    return dynamic_cast<PageEffectsManager*>(stage.pageManager.get());
}

PageEffectsManager::PageEffectsManager(Corvel::Core::Display::Stage& host) : stage(host) {
    // The state and the camera must be set before ChangeScene at the end, which builds the page
    // numbered GAME_STATE. As there is no previous page yet, the menu appears without a slide.
    GAME_STATE = GameConfig::MENU_INDEX;
    cameraObject = findScreenAdaptation(stage.world());
    if (auto* adaptation = cameraObject.get()) {
        adaptation->Adaptation();
    } else {
        engine::Log::write("pages: the camera has no ScreenAdaptation");
    }
    ChangeScene(true, "Come", Corvel::Core::Utils::paramTable());
}

void PageEffectsManager::GoToPage(std::int32_t Page_id, const ParamTable& Para) {
    changePage(Page_id, "Come", Para);
}

void PageEffectsManager::BackToPage(std::int32_t Page_id, const ParamTable& Para) {
    changePage(Page_id, "Back", Para);
}

void PageEffectsManager::changePage(std::int32_t Page_id, std::string_view direction,
                                    const ParamTable& Para) {
    if (slideRunning) {
        engine::Log::write("pages: page " + std::to_string(Page_id) + " asked for during a change; ignored");
        return;
    }
    // Page numbers start at 1 and templates at 0, so page 1 uses template 0. The check comes
    // before any state changes, so a refused request leaves the current page in place.
    if (!stage.getPageTemplate(Page_id - 1)) {
        engine::Log::write("pages: no template for page " + std::to_string(Page_id));
        return;
    }
    // The current page moves to preGameView first and curGameView is then emptied, because
    // MoveScene builds a page only when there is no current one. GAME_STATE has to hold the new
    // number by then, as buildCurrentPage reads it.
    preGameView = curGameView;
    curGameView = nullptr;
    GAME_BEFORE_STATE = GAME_STATE;
    GAME_STATE = Page_id;
    ChangeScene(true, direction, orEmpty(Para));
}

void PageEffectsManager::ChangeScene(bool move, std::string_view MoveDirect, const ParamTable& Para) {
    if (move) {
        MoveScene(MoveDirect, Para);
        return;
    }
    // The flag is cleared first so that the new page's OnShow can already ask for another change.
    // Page and camera go back to the origin together, which keeps the page in view, and both are
    // in place before OnShow runs.
    slideRunning = false;
    ChearBeforeScene();
    if (auto* page = curGameView.get()) {
        page->SetFlashPostion(0, 0);
    }
    snapCameraBack();
    InitCurentScene(Para);
}

void PageEffectsManager::ChangeSceneComplete(const ParamTable& Para) {
    ChangeScene(false, "Come", Para);
}

void PageEffectsManager::MoveScene(std::string_view direct, const ParamTable& Para) {
    if (!curGameView && !buildCurrentPage()) {
        return;
    }
    // With no page to leave there is nothing to slide away from, so the change completes at once.
    if (direct == "Come" && !preGameView) {
        ChangeScene(false, "Come", Para);
        return;
    }
    slideTo(direct, Para);
}

bool PageEffectsManager::buildCurrentPage() {
    const auto* pageTemplate = stage.getPageTemplate(GAME_STATE - 1);
    if (!pageTemplate) {
        engine::Log::write("pages: no template for page " + std::to_string(GAME_STATE));
        return false;
    }
    Corvel::Core::Display::DisplayObject& built = pageTemplate->instantiate(stage.world());
    PageInterface* made = built.asPage();
    if (!made) {
        engine::Log::write("pages: the template of page " + std::to_string(GAME_STATE) + " makes no page");
        // An object that is not a page is destroyed here, or it would stay in the world with
        // nothing holding it.
        built.sceneObject().destroy();
        return false;
    }
    PageInterface& page = *made;
    stage.addChild(&page, true);
    // Set before OnInit runs, so CurGameView() already gives the new page inside that hook.
    // callHook catches a standard exception from OnInit, and the page then stays current.
    curGameView = &page;
    callHook(&page, "OnInit", GAME_STATE);
    return true;
}

void PageEffectsManager::slideTo(std::string_view direct, const ParamTable& Para) {
    const std::optional<float> towards = directionSign(direct);
    if (!towards) {
        return;
    }
    const float sign = *towards;
    const bool wide = landscape();
    PageInterface* page = curGameView.get();
    ScreenAdaptation* camera = cameraObject.get();
    // Without a camera no tween would run and report its end, so the change is completed directly.
    if (!page || !camera) {
        ChangeScene(false, direct, Para);
        return;
    }
    // The page waits one screen away (right, or below in landscape); the camera goes to it with
    // the tween's default ease, out-exponential.
    if (wide) {
        page->SetFlashPostion(0, sign * CoordinateSystem::Flash_Clip_height);
    } else {
        page->SetFlashPostion(sign * CoordinateSystem::Flash_Clip_width, 0);
    }
    // In portrait, "Come" puts the page at plus one clip width and moves the camera to x 4.8;
    // "Back" negates both. In landscape the signs differ: the page goes to plus one clip height in
    // Flash coordinates, where y grows downwards, and the camera to engine y -8. The completion is
    // addressed to the stage's scene object, and Para travels with it to reach OnShow.
    engine::Value args = engine::params(
        {{wide ? "y" : "x", wide ? -sign * LandscapeSlideDistance : sign * PortraitSlideDistance},
         {"time", wide ? LandscapeSlideTime : PortraitSlideTime},
         {"oncomplete", "ChangeSceneComplete"},
         {"oncompletetarget", engine::Value(&stage.sceneObject())},
         {"oncompleteparams", Para}});
    // Set before the tween starts, so its completion cannot come first and leave the flag
    // standing, which would block later changes.
    slideRunning = true;
    engine::Tween::moveTo(camera->sceneObject(), args);
}

void PageEffectsManager::ChearBeforeScene() {
    PageInterface* leaving = preGameView.get();
    if (!leaving) {
        preGameView = nullptr;
        return;
    }
    // The widget is hidden only when a page is really being left, so showing the first page does
    // not touch it.
    if (auto* widget = stage.FlowAdsObject()) {
        widget->call("HideFlowAds", {});
    }
    callHook(leaving, "Dispose");
    preGameView = nullptr;
}

void PageEffectsManager::InitCurentScene(const ParamTable& Para) {
    callHook(curGameView.get(), "OnShow", Para);
}

void PageEffectsManager::snapCameraBack() {
    ScreenAdaptation* camera = cameraObject.get();
    if (!camera) {
        return;
    }
    engine::SceneObject& object = camera->sceneObject();
    const engine::Vec3 at = object.worldPosition();
    // Resets just the axis the slide used: a portrait slide that ended at x 4.8 returns to 0 and
    // keeps its y, while landscape keeps x and zeroes y. The depth is set again in both cases.
    object.setWorldPosition(landscape() ? engine::Vec3{at.x, 0, CameraDepth}
                                        : engine::Vec3{0, at.y, CameraDepth});
}

bool PageEffectsManager::landscape() {
    return GameData::getInstance().ScreenMode == Constant::LANDSCAPE;
}

void PageEffectsManager::callHook(PageInterface* page, std::string_view hook, const engine::Value& arg) {
    if (!page) {
        return;
    }
    // Exceptions derived from std::exception are logged and dropped, so a failing Dispose still
    // lets the next page be placed and shown. Other thrown types pass through.
    try {
        Corvel::Core::Utils::ReflectionHolder::doReflection("", page, page->PageName, hook, arg);
    } catch (const std::exception& failure) {
        engine::Log::write("pages: " + std::string(hook) + " of " + page->PageName +
                           " failed: " + failure.what());
    }
}

} // namespace pages

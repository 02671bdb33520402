/*
 * Fits the scene's camera to the device by comparing the screen's ratio with the design's and
 * cropping the design when the screen is squarer. Adaptation records the ratio flags first, then
 * hands over to the landscape or portrait fit; these write the class-wide clip values and pass the
 * visible size to CoordinateSystem. Separately, onStart installs a post-render hook that calls the
 * current page's GLdraw by name and lends it the pen through activePen.
 */
#include "core/display/ScreenAdaptation.h"

#include "core/display/DisplaySettings.h"
#include "core/utils/CoordinateSystem.h"
#include "core/utils/ReflectionHolder.h"
#include "engine/Log.h"
#include "engine/core/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/PostRenderHook.h"

#include <cmath>
#include <string>

namespace Corvel::Core::Display {

using Utils::CoordinateSystem;

namespace {

engine::ImmediateDraw* activePen = nullptr;

// The pen is only valid while the hook runs, so it is handed out for the page's call alone.
class PenScope {
  public:
    explicit PenScope(engine::ImmediateDraw& pen) { activePen = &pen; }
    ~PenScope() { activePen = nullptr; }
    PenScope(const PenScope&) = delete;
    PenScope& operator=(const PenScope&) = delete;
};

bool isPortrait() {
    return DisplaySettings::current().portrait();
}

} // namespace

void ScreenAdaptation::Adaptation() {
    engine::Camera* camera = sceneObject().getComponent<engine::Camera>();
    if (!camera) {
        return;
    }
    const engine::Vec2 screen = world().screenSize();
    const bool portrait = isPortrait();
    const float designRatio = width / height;
    // Portrait divides width by height and landscape the reverse, so a larger value means a
    // squarer screen: in portrait, 720 by 1280 gives 0.5625 and 768 by 1024 gives 0.75.
    const float screenRatio = portrait ? screen.x / screen.y : screen.y / screen.x;
    const float limitRatio = portrait ? designRatio : height / width;
    recordScreenRatio(screenRatio);
    // A 480 by 800 portrait design has the limit 0.6, so a 0.5625 screen only gets the design's
    // aspect; the clip values and CoordinateSystem stay as they were.
    if (limitRatio >= screenRatio) {
        camera->aspect = designRatio;
        return;
    }
    if (portrait) {
        fitPortrait(*camera, screen);
    } else {
        fitLandscape(*camera, screen);
    }
}

void ScreenAdaptation::recordScreenRatio(float screenRatio) {
    DisplaySettings& settings = DisplaySettings::current();
    const bool showMainAd = screenRatio <= MainAdShowRatio;
    // A ratio between the two limits, such as 0.7 with the start values 0.65 and 0.72, sets
    // neither flag.
    settings.recordScreenFit(showMainAd, screenRatio > AdaptionMainRatio);
    if (settings.debug()) {
        engine::Log::write(std::string("=======ShowMainAd====") + (showMainAd ? "true" : "false"));
    }
}

// The screen is relatively too tall: the design's width is cut on both sides.
void ScreenAdaptation::fitLandscape(engine::Camera& camera, engine::Vec2 screen) const {
    const float screenRatio = screen.y / screen.x;
    // Beyond maxRatio the visible width stops shrinking and stays at height / maxRatio.
    const float clipW = screenRatio > maxRatio ? height / maxRatio : height * screen.x / screen.y;
    camera.orthographicSize = height / 100 / 2;
    camera.aspect = clipW / height;
    clip_engine_width = (width - clipW) / 2 / 100;
    clip_flash_width = clip_engine_width * 100;
    CoordinateSystem::Reinit(std::trunc(clipW), height);
}

// The screen is relatively too wide: the design is cut at the bottom, its top rows stay in view.
void ScreenAdaptation::fitPortrait(engine::Camera& camera, engine::Vec2 screen) const {
    const float screenRatio = screen.x / screen.y;
    // For a 480 by 800 design and maxRatio 0.75, a 768 by 1024 screen gives clipH 640: the
    // orthographic size is 3.2, and 0.8 units or 80 pixels are clipped per half. Squarer screens
    // also stay at 640.
    const float clipH = screenRatio > maxRatio ? width / maxRatio : width * screen.y / screen.x;
    camera.orthographicSize = clipH / 100 / 2;
    camera.aspect = width / clipH;
    clip_engine_height = (height - clipH) / 2 / 100;
    clip_flash_height = clip_engine_height * 100;
    CoordinateSystem::Reinit(width, clipH);
    MoveBy(camera.sceneObject(), 0, clip_engine_height);
    if (Kuang_Top) {
        MoveBy(*Kuang_Top, 0, -clip_engine_height);
    }
    if (Kuang_Buttom) {
        MoveBy(*Kuang_Buttom, 0, clip_engine_height);
    }
}

engine::ImmediateDraw* ScreenAdaptation::lineDraw() {
    return activePen;
}

void ScreenAdaptation::onStart() {
    AdapteInterface::onStart();
    sceneObject().addComponent<engine::PostRenderHook>().draw = &drawCurrentPage;
}

void ScreenAdaptation::drawCurrentPage(engine::ImmediateDraw& pen) {
    if (!canDraw || !curPage) {
        return;
    }
    PenScope scope(pen);
    Utils::ReflectionHolder::doReflection("", curPage.get(), "", "GLdraw");
}

} // namespace Corvel::Core::Display

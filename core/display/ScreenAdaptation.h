#pragma once
#include "core/display/AdapteInterface.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
class ImmediateDraw;
class SceneObject;
} // namespace engine

namespace Corvel::Core::Display {

// Sits on the camera's scene object: fits the camera to the device screen once at start-up,
// records how much of the design area is cut off, and runs the post-render step that lets the
// current page draw lines over the frame.
class ScreenAdaptation : public AdapteInterface {
  public:
    // Class-wide; the game data installs the start-up values before the adaptation runs.
    static inline float min_width = 480;
    static inline float min_height = 800;
    static inline float min_main_ad_width = 480;
    static inline float min_main_ad_height = 480;
    // Design size in pixels.
    static inline float width = 480;
    static inline float height = 800;
    // Largest screen ratio shown without cropping to the limit.
    static inline float maxRatio = 0.75f;
    static inline float MainAdShowRatio = 0.65f;
    static inline float AdaptionMainRatio = 0.72f;
    // Half of the design area cut off, horizontally (landscape) or vertically (portrait).
    static inline float clip_engine_width = 0;
    static inline float clip_engine_height = 0;
    static inline float clip_flash_width = 0;
    static inline float clip_flash_height = 0;
    // The page shown now; pages set it when shown and clear it when disposed.
    static inline engine::Ref<AdapteInterface> curPage;
    // Enables the post-render step.
    static inline bool canDraw = false;

    // Frame bars of the scene, shown outside the design area; either may be unset.
    engine::Ref<engine::SceneObject> Kuang_Top;
    engine::Ref<engine::SceneObject> Kuang_Buttom;

    // Fits the camera of this scene object to the screen.
    void Adaptation() override;
    void init() { Adaptation(); }

    // While the current page's "GLdraw" runs, the pen it draws its lines with; null otherwise.
    static engine::ImmediateDraw* lineDraw();

    // Installs the post-render step next to this component.
    void onStart() override;

  private:
    static void recordScreenRatio(float screenRatio);
    void fitLandscape(engine::Camera& camera, engine::Vec2 screen) const;
    void fitPortrait(engine::Camera& camera, engine::Vec2 screen) const;
    static void drawCurrentPage(engine::ImmediateDraw& pen);
};

} // namespace Corvel::Core::Display
